/*
 * Checks the camera's mapping between world units and a logical screen whose y grows upward from
 * the bottom edge, and which camera counts as the main one. Each test builds its own Runtime,
 * whose reference resolution sets the screen size. The orthographic size is half the visible
 * height, so scale and view follow from it and that resolution.
 */
#include <gtest/gtest.h>

#include "engine/base/Object.h"
#include "engine/base/Runtime.h"
#include "engine/render/Camera.h"

namespace {
using namespace eng;

TEST(CameraTest, MapsWorldToTheLogicalScreen) {
    Runtime rt;  // reference resolution 1280 x 720
    Object* o = rt.CreateObject("Main Camera");
    auto* cam = o->AddComponent<Camera>();
    cam->SetOrthographicSize(5);
    o->SetPosition(Vec3{10, 2, -10});

    // 720 pixels over twice the size of 5 give 72 pixels per unit; the view's y is its bottom
    // edge, 2 - 5 = -3.
    EXPECT_FLOAT_EQ(cam->PixelsPerUnit(), 72);
    EXPECT_FLOAT_EQ(cam->Aspect(), 1280.0f / 720.0f);
    Rect view = cam->ViewRect();
    EXPECT_FLOAT_EQ(view.height, 10);
    EXPECT_FLOAT_EQ(view.width, 10 * 1280.0f / 720.0f);
    EXPECT_FLOAT_EQ(view.x + view.width / 2, 10);
    EXPECT_FLOAT_EQ(view.y, -3);

    struct Case {
        Vec2 world, screen;
    } cases[] = {
        {{10, 2}, {640, 360}},
        {{11, 3}, {712, 432}},
        {{10, -3}, {640, 0}},
        {{10 - 640 / 72.0f, 7}, {0, 720}},
    };
    // Both directions are checked: (11, 3) lies one unit right of and above the camera, so it
    // lands at 640 + 72, 360 + 72, and must map back.
    for (auto& c : cases) {
        Vec2 s = cam->WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-3) << c.world.x << ", " << c.world.y;
        EXPECT_NEAR(s.y, c.screen.y, 1e-3) << c.world.x << ", " << c.world.y;
        Vec2 w = cam->ScreenToWorldPoint(c.screen);
        EXPECT_NEAR(w.x, c.world.x, 1e-4);
        EXPECT_NEAR(w.y, c.world.y, 1e-4);
    }

    // Half the visible height follows the size.
    cam->SetOrthographicSize(2.5f);
    EXPECT_FLOAT_EQ(cam->PixelsPerUnit(), 144);
    EXPECT_FLOAT_EQ(cam->ViewRect().height, 5);
}

TEST(CameraTest, ReferenceResolutionSetsTheScreen) {
    ProjectSettings settings;
    settings.referenceResolution = {160, 90};
    Runtime rt(settings);
    auto* cam = rt.CreateObject("cam")->AddComponent<Camera>();
    cam->SetOrthographicSize(4.5f);
    EXPECT_EQ(Camera::ScreenSize(), (Vec2{160, 90}));
    EXPECT_FLOAT_EQ(cam->PixelsPerUnit(), 10);
    EXPECT_FLOAT_EQ(cam->ViewRect().width, 16);
}

TEST(CameraTest, MainIsTheFirstEnabledCamera) {
    Runtime rt;
    EXPECT_EQ(Camera::Main(), nullptr);
    auto* first = rt.CreateObject("a")->AddComponent<Camera>();
    auto* second = rt.CreateObject("b")->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), first);
    // Enabling again puts a camera behind those already enabled, so creation order alone does not
    // decide.
    first->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), second);
    first->SetEnabled(true);  // enabled again, now after the second
    EXPECT_EQ(Camera::Main(), second);
    second->GetObject()->SetActive(false);
    EXPECT_EQ(Camera::Main(), first);
    // The second camera still exists, but its inactive object keeps it from being chosen, leaving
    // none.
    rt.RemoveImmediate(first->GetObject());
    EXPECT_EQ(Camera::Main(), nullptr);
}

}  // namespace
