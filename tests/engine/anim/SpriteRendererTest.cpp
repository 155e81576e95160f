// Sprite renderer data: world size and bounds under scale, flips, pivot and rotation, and its
// fields and the animator's filled from scene data.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimTestSupport.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Register.h"
#include "engine/base/Runtime.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Register.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

using namespace eng;

namespace {

// One row of the bounds table. The scales, the flip flag and the rotation in degrees go in; bounds
// holds the expected world rectangle with x and y at its lower left corner. drawnFlipX is the flip
// left after the flag and the sign of the scale are combined, so it can differ from flipX.
struct BoundsCase {
    const char* what;
    Vec2 pivot;
    Vec2 scale;
    Vec2 parentScale;
    bool flipX;
    float rotation;
    Rect bounds;
    bool drawnFlipX;
};

class SpriteRendererBounds : public ::testing::TestWithParam<BoundsCase> {};

// Each row puts the same 2 x 1 sprite at world position (3, 4). The parent is scaled before
// SetPosition, and the position is a world one, so a parent scale changes the size but does not
// move the pivot away from (3, 4).
TEST_P(SpriteRendererBounds, FollowPositionScaleFlipsPivotAndRotation) {
    const BoundsCase& c = GetParam();
    Runtime rt;
    Sprite sprite;  // 128 x 64 pixels at 64 per unit: 2 x 1 units
    sprite.texture = "sprites/x.png";
    sprite.rect = {0, 0, 128, 64};
    sprite.pivot = c.pivot;
    Object* parent = rt.CreateObject("parent");
    parent->SetLocalScale(c.parentScale);
    Object* o = rt.CreateObject("o", parent);
    o->SetPosition(Vec3(3, 4, 0));
    o->SetLocalScale(c.scale);
    o->SetLocalRotation(c.rotation);
    auto* r = o->AddComponent<SpriteRenderer>();
    r->SetSprite(&sprite);
    r->SetFlipX(c.flipX);
    Rect b = r->WorldBounds();
    // The edges are compared with a small tolerance, since float arithmetic under scale and
    // rotation need not land exactly on the table's numbers.
    EXPECT_NEAR(b.x, c.bounds.x, 1e-4);
    EXPECT_NEAR(b.y, c.bounds.y, 1e-4);
    EXPECT_NEAR(b.width, c.bounds.width, 1e-4);
    EXPECT_NEAR(b.height, c.bounds.height, 1e-4);
    EXPECT_EQ(r->DrawnFlipX(), c.drawnFlipX);
    EXPECT_FALSE(r->DrawnFlipY());
}

// The pivot is a fraction of the sprite and stays at (3, 4). "scaled" is 4 x 3 around it, so it
// starts at x = 3 - 2 = 1 and y = 4 - 1.5 = 2.5. With the pivot in the corner, a flip mirrors the
// sprite about that corner and the span 3..5 becomes 1..3; a flag and a negative scale together
// cancel out. Turned by 90 degrees counterclockwise, the sprite becomes 1 wide and 2 high, and
// reaches left from x = 3 to x = 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteRendererBounds,
    ::testing::Values(
        BoundsCase{"centred", {0.5f, 0.5f}, {1, 1}, {1, 1}, false, 0, {2, 3.5f, 2, 1}, false},
        BoundsCase{"scaled", {0.5f, 0.5f}, {2, 3}, {1, 1}, false, 0, {1, 2.5f, 4, 3}, false},
        BoundsCase{"parentScaled", {0.5f, 0.5f}, {1, 1}, {2, 2}, false, 0, {1, 3, 4, 2}, false},
        BoundsCase{"cornerPivot", {0, 0}, {1, 1}, {1, 1}, false, 0, {3, 4, 2, 1}, false},
        BoundsCase{"flipX", {0, 0}, {1, 1}, {1, 1}, true, 0, {1, 4, 2, 1}, true},
        BoundsCase{"negativeScale", {0, 0}, {-1, 1}, {1, 1}, false, 0, {1, 4, 2, 1}, true},
        BoundsCase{"bothFlipsCancel", {0, 0}, {-1, 1}, {1, 1}, true, 0, {3, 4, 2, 1}, false},
        BoundsCase{"rotated", {0, 0}, {1, 1}, {1, 1}, false, 90, {2, 4, 1, 2}, false}),
    [](const auto& info) { return std::string(info.param.what); });

// A renderer with no sprite still answers: its rectangle has zero size but sits at the object's
// position, not at the origin.
TEST(SpriteRenderer, WithoutASpriteBoundsAreEmptyAtThePosition) {
    Runtime rt;
    Object* o = rt.CreateObject("o");
    o->SetPosition(Vec3(1, 2, 0));
    auto* r = o->AddComponent<SpriteRenderer>();
    EXPECT_EQ(r->WorldBounds(), (Rect{1, 2, 0, 0}));
    EXPECT_EQ(r->WorldSize(), Vec2());
}

// The scene names f1.png for the renderer, yet the sprite found afterwards is f0.png, because the
// animator's default state has already written its first frame over it. Both Register calls come
// before BuildScene, which has to look up the component types by name.
TEST(SpriteRenderer, SceneDataFillsRendererAndAnimatorFields) {
    test::AnimAssets files;
    Runtime rt;
    AssetStore assets(files.Root());
    RegisterRender(TypeRegistry::Get(), assets);
    RegisterAnim(TypeRegistry::Get(), assets);
    rt.AddSystem(std::make_unique<AnimationSystem>());
    SceneLoader loader(rt, assets);
    auto scene = nlohmann::json::parse(R"({"objects": [{
        "name": "Hero",
        "components": [
            {"type": "SpriteRenderer", "sprite": "sprites/f1.png", "color": [1, 0, 0, 0.5],
             "flipX": true, "sortingOrder": 3},
            {"type": "Animator", "controller": "anim/controllers/hero.json", "speed": 0.5,
             "updateMode": "UnscaledTime"}
        ]}]})");
    std::string error;
    ASSERT_TRUE(loader.BuildScene(scene, "scenes/test.json", error)) << error;
    Object* hero = rt.FindObject("Hero");
    ASSERT_TRUE(hero);
    auto* r = hero->GetComponent<SpriteRenderer>();
    auto* a = hero->GetComponent<Animator>();
    ASSERT_TRUE(r && a);
    EXPECT_EQ(r->GetColor(), (Color{1, 0, 0, 0.5f}));
    EXPECT_TRUE(r->FlipX());
    EXPECT_EQ(r->SortingOrder(), 3);
    EXPECT_FLOAT_EQ(a->Speed(), 0.5f);
    EXPECT_EQ(a->UpdateMode(), AnimatorUpdateMode::UnscaledTime);
    EXPECT_EQ(a->CurrentStateName(), "Idle") << "the default state starts when enabled";
    // Comparing pointers works because the store hands out the same object for a path it has
    // already loaded.
    EXPECT_EQ(r->GetSprite(), assets.Load<Sprite>("sprites/f0.png", error))
        << "the animator shows its first frame at once";

    // A fault inside a controller file must fail the whole scene build, and the message must carry
    // the controller's path and the faulty key, not just the scene's name.
    auto broken = nlohmann::json::parse(R"({"objects": [{"name": "Bad", "components": [
        {"type": "Animator", "controller": "anim/broken/ctrl_default.json"}]}]})");
    EXPECT_FALSE(loader.BuildScene(broken, "scenes/bad.json", error));
    EXPECT_NE(error.find("anim/broken/ctrl_default.json: defaultState: no state named \"Run\""),
              std::string::npos)
        << error;
}

}  // namespace
