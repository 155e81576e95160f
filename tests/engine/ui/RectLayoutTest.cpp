// Anchored layout: rectangles on screen through the parents, the pivot's world position, and
// changes of size and offset at run time.
#include <gtest/gtest.h>

#include "UiTestSupport.h"

namespace eng::uitest {
namespace {

void ExpectRect(const Rect& r, Rect want) {
    EXPECT_FLOAT_EQ(r.x, want.x);
    EXPECT_FLOAT_EQ(r.y, want.y);
    EXPECT_FLOAT_EQ(r.width, want.width);
    EXPECT_FLOAT_EQ(r.height, want.height);
}

struct LayoutCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    Rect screen;
    Vec2 world;
};

using RectLayoutTest = UiFixture;

TEST_F(RectLayoutTest, RootCanvasCoversTheLogicalScreen) {
    auto* layout = canvasObject->GetComponent<RectLayout>();
    ASSERT_NE(layout, nullptr) << "a canvas brings its own layout rectangle";
    ExpectRect(layout->ScreenRect(), {0, 0, 1280, 720});
    EXPECT_EQ(layout->WorldPosition(), (Vec2{640, 360}));
}

TEST_F(RectLayoutTest, AnchorsPivotsAndOffsetsOnTheCanvas) {
    const LayoutCase cases[] = {
        {"stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1280, 720}, {640, 360}},
        {"stretch with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -40},
         {10, 20, 1260, 680},
         {640, 360}},
        {"top right corner",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -10},
         {100, 50},
         {1170, 660, 100, 50},
         {1270, 710}},
        {"bottom left, centred pivot",
         {0, 0},
         {0, 0},
         {0.5f, 0.5f},
         {50, 50},
         {100, 100},
         {0, 0, 100, 100},
         {50, 50}},
        {"centre, upper left pivot",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 1},
         {0, 0},
         {200, 100},
         {640, 260, 200, 100},
         {640, 360}},
        {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {0, 80}, {0, 10, 1280, 80}, {640, 10}},
        {"middle half, offset from its corner",
         {0.25f, 0.25f},
         {0.75f, 0.75f},
         {0, 0},
         {10, 0},
         {0, 0},
         {330, 180, 640, 360},
         {330, 180}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Object* o = rt.CreateObject(c.name, canvasObject);
        auto* l = o->AddComponent<RectLayout>();
        l->SetAnchors(c.anchorMin, c.anchorMax);
        l->SetPivot(c.pivot);
        l->SetSizeDelta(c.sizeDelta);
        l->SetAnchoredPosition(c.position);
        ExpectRect(l->ScreenRect(), c.screen);
        EXPECT_EQ(l->WorldPosition(), c.world);
        EXPECT_EQ(o->Position().xy(), c.world) << "the transform is the pivot's screen position";
        EXPECT_EQ(l->Size(), (Vec2{c.screen.width, c.screen.height}));
    }
}

TEST_F(RectLayoutTest, NestedWidgetsFollowTheirParentsSizeAndPlace) {
    RectLayout* panel = Widget("Panel", {100, 100, 400, 200});
    Object* corner = rt.CreateObject("Corner", panel->GetObject());
    auto* c = corner->AddComponent<RectLayout>();
    c->SetAnchors({1, 1}, {1, 1});
    c->SetPivot({1, 1});
    c->SetSizeDelta({50, 50});
    Object* inner = rt.CreateObject("Inner", corner);
    auto* in = inner->AddComponent<RectLayout>();
    in->SetAnchors({0, 0}, {1, 1});
    in->SetSizeDelta({-10, -10});

    ExpectRect(c->ScreenRect(), {450, 250, 50, 50});
    ExpectRect(in->ScreenRect(), {455, 255, 40, 40});

    // Growing the panel at run time carries the corner with it, and the stretched child too.
    panel->SetSizeDelta({600, 300});
    ExpectRect(c->ScreenRect(), {650, 350, 50, 50});
    ExpectRect(in->ScreenRect(), {655, 355, 40, 40});
    EXPECT_EQ(inner->Position().xy(), (Vec2{675, 375}));

    // Moving the panel by its offset moves the whole subtree.
    panel->SetAnchoredPosition({0, 0});
    ExpectRect(in->ScreenRect(), {555, 255, 40, 40});

    // A size set on a stretched widget becomes the sizeDelta that gives it.
    in->SetSize({20, 30});
    EXPECT_EQ(in->SizeDelta(), (Vec2{-30, -20}));
    ExpectRect(in->ScreenRect(), {565, 260, 20, 30});
}

TEST_F(RectLayoutTest, TheInterfaceWalkSeesSizesChangedBetweenFrames) {
    // The walk remembers sizes while it runs; a change made between walks must show in the
    // next one, down through a stretched child.
    Image* panel = Panel("Panel", {100, 100, 200, 100});
    Object* fill = rt.CreateObject("Fill", panel->GetObject());
    auto* layout = fill->AddComponent<RectLayout>();
    layout->SetAnchors({0, 0}, {1, 1});
    layout->SetSizeDelta({0, 0});
    fill->AddComponent<Image>();
    rt.Frame(1 / 60.f);
    EXPECT_EQ(ui->Raycast({350, 150}), nullptr);

    panel->Layout()->SetSizeDelta({600, 100});
    rt.Frame(1 / 60.f);
    ASSERT_NE(ui->Raycast({350, 150}), nullptr);
    EXPECT_EQ(ui->Raycast({350, 150})->GetObject(), fill);
    ExpectRect(layout->ScreenRect(), {100, 100, 600, 100});
}

TEST_F(RectLayoutTest, MovingTheTransformMovesTheOffsetAndLaterLayoutKeepsIt) {
    RectLayout* strip = Widget("Strip", {100, 100, 200, 50});
    RectLayout* board = Widget("Board", {10, 0, 40, 40}, strip->GetObject());
    // Pointer movement in pixels is added to world positions directly.
    strip->GetObject()->SetPosition(Vec3{160, 100, 0});
    EXPECT_EQ(strip->AnchoredPosition(), (Vec2{160, 100}));
    EXPECT_EQ(board->WorldPosition(), (Vec2{170, 100}));
    // A later change of size places the strip where the transform left it.
    strip->SetSizeDelta({300, 50});
    EXPECT_EQ(strip->WorldPosition(), (Vec2{160, 100}));
    ExpectRect(board->ScreenRect(), {170, 100, 40, 40});
    // And a later offset overrides the move.
    strip->SetAnchoredPosition({0, 0});
    EXPECT_EQ(strip->WorldPosition(), (Vec2{0, 0}));
}

TEST_F(RectLayoutTest, ScaleFactorMapsLayoutUnitsToPixels) {
    canvas->SetScaleFactor(2);
    auto* root = canvasObject->GetComponent<RectLayout>();
    EXPECT_EQ(root->Size(), (Vec2{640, 360}));
    ExpectRect(root->ScreenRect(), {0, 0, 1280, 720});
    RectLayout* w = Widget("W", {10, 10, 100, 50});
    ExpectRect(w->ScreenRect(), {20, 20, 200, 100});
}

TEST_F(RectLayoutTest, ObjectScaleScalesTheScreenRectangleAboutThePivot) {
    Object* o = rt.CreateObject("Pulse", canvasObject);
    auto* l = o->AddComponent<RectLayout>();  // centred, 100 x 100
    o->SetLocalScale({1.5f, 0.5f});
    ExpectRect(l->ScreenRect(), {565, 335, 150, 50});
}

TEST_F(RectLayoutTest, AFrameWithoutPointersStillPlacesAWidgetMovedUnderAnotherParent) {
    RectLayout* strip = Widget("Strip", {100, 100, 200, 50});
    RectLayout* board = Widget("Board", {10, 0, 40, 40});
    board->GetObject()->SetParent(strip->GetObject(), false);
    ASSERT_TRUE(Input::PointerEvents().empty());
    rt.Frame(1 / 60.f);
    ExpectRect(board->ScreenRect(), {110, 100, 40, 40});
    EXPECT_FLOAT_EQ(board->GetObject()->Position().x, 110);
}

TEST_F(RectLayoutTest, FramesWithoutPointersPlaceWhatTheScreenOrACanvasMoveChanged) {
    // A widget hung from the top right corner, and one under a panel hidden meanwhile.
    RectLayout* corner = Widget("Corner", {0, 0, 40, 40});
    corner->SetAnchors({1, 1}, {1, 1});
    corner->SetPivot({1, 1});
    Object* hidden = rt.CreateObject("Hidden", canvasObject);
    auto* hiddenLayout = hidden->AddComponent<RectLayout>();
    hiddenLayout->SetAnchors({0, 0}, {1, 1});
    hiddenLayout->SetSizeDelta({0, 0});
    RectLayout* inside = Widget("Inside", {0, 0, 40, 40}, hidden);
    inside->SetAnchors({1, 0}, {1, 0});
    inside->SetPivot({1, 0});
    ASSERT_TRUE(Input::PointerEvents().empty());
    rt.Frame(1 / 60.f);
    rt.Frame(1 / 60.f);
    ExpectRect(corner->ScreenRect(), {1240, 680, 40, 40});
    hidden->SetActive(false);
    rt.Frame(1 / 60.f);

    // A wider screen: the corner follows at the next frame, and the hidden widget once shown.
    rt.MutableSettings().screenSize = {1680, 720};
    rt.Frame(1 / 60.f);
    ExpectRect(corner->ScreenRect(), {1640, 680, 40, 40});
    hidden->SetActive(true);
    rt.Frame(1 / 60.f);
    ExpectRect(inside->ScreenRect(), {1640, 0, 40, 40});

    // The canvas moved by its transform goes back over the screen, its widgets with it.
    canvasObject->SetPosition(Vec3{10, 10, 0});
    rt.Frame(1 / 60.f);
    ExpectRect(corner->ScreenRect(), {1640, 680, 40, 40});
}

}  // namespace
}  // namespace eng::uitest
