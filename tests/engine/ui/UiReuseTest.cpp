// What the interface keeps from one frame to the next (the widgets found below the canvases,
// their rectangles and groups, the canvases' order) must follow every change that matters,
// whether or not anything else in the tree changed at the same time.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerArea.h"
#include "engine/ui/WidgetGroup.h"

namespace eng::uitest {
namespace {

struct ReuseFixture : UiFixture {
    /// The name of the object the pointer would land on, or "" when none.
    std::string HitAt(Vec2 p) {
        Graphic* g = ui->Raycast(p);
        return g ? g->GetObject()->Name() : "";
    }
};

TEST_F(ReuseFixture, HitTestsFollowChangesThatLeaveTheTreeAlone) {
    using Change = std::function<void(Image * back, Image * front)>;
    struct Case {
        const char* name;
        Change prepare, change;
        Vec2 probe;
        std::string before, after;
    };
    // Front lies over back at (100..200, 100..200); back spans (100..500, 100..200).
    const Change none = [](Image*, Image*) {};
    const Case cases[] = {
        {"front moved through its transform",
         none,
         [](Image*, Image* f) {
             f->GetObject()->SetLocalPosition({300, 0, 0});
         },
         {450, 150},
         "Back",
         "Front"},
        {"front's parent scaled",
         none,
         [](Image* b, Image*) {
             b->GetObject()->SetLocalScale({2, 1});
         },
         {250, 150},
         "Back",
         "Front"},
        {"front grown about its centre, its transform staying put",
         [](Image*, Image* f) {
             f->Layout()->SetPivot({0.5f, 0.5f});
             f->Layout()->SetAnchoredPosition({50, 50});
         },
         [](Image*, Image* f) {
             const Vec3 at = f->GetObject()->LocalPosition();
             f->Layout()->SetSizeDelta({300, 100});
             EXPECT_EQ(f->GetObject()->LocalPosition(), at);
         },
         {270, 150},
         "Back",
         "Front"},
        {"back widened, front stretching with it",
         [](Image*, Image* f) {
             f->Layout()->SetAnchors({0, 0}, {1, 1});
             f->Layout()->SetSizeDelta({0, 0});
         },
         [](Image* b, Image*) {
             b->Layout()->SetSizeDelta({600, 100});
         },
         {650, 150},
         "",
         "Front"},
        {"front's group stops blocking input",
         none,
         [](Image*, Image* f) {
             f->GetObject()->GetComponent<WidgetGroup>()->SetBlocksInput(false);
         },
         {150, 150},
         "Front",
         "Back"},
        {"front no longer a raycast target",
         none,
         [](Image*, Image* f) { f->SetRaycastTarget(false); },
         {150, 150},
         "Front",
         "Back"},
        {"front switched off",
         none,
         [](Image*, Image* f) { f->GetObject()->SetActive(false); },
         {150, 150},
         "Front",
         "Back"},
        {"front's picture switched off",
         none,
         [](Image*, Image* f) { f->SetEnabled(false); },
         {150, 150},
         "Front",
         "Back"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object* old = canvasObject->Find("Back");
        if (old) rt.RemoveImmediate(old);
        Image* back = Panel("Back", {100, 100, 400, 100});
        Image* front = Panel("Front", {0, 0, 100, 100}, back->GetObject());
        front->GetObject()->AddComponent<WidgetGroup>();
        c.prepare(back, front);
        Frame();
        EXPECT_EQ(HitAt(c.probe), c.before);
        // Something elsewhere changes the tree's structure in some of the frames.
        for (bool elsewhere : {false, true}) {
            if (elsewhere) rt.CreateObject("Elsewhere");
            EXPECT_EQ(HitAt(c.probe), c.before) << "kept across frames";
            Frame();
        }
        c.change(back, front);
        EXPECT_EQ(HitAt(c.probe), c.after) << "asked at once";
        Frame();
        EXPECT_EQ(HitAt(c.probe), c.after) << "after a frame";
    }
}

TEST_F(ReuseFixture, TreeChangesAreSeenEvenWhenTheSameObjectsComeBack) {
    Image* a = Panel("A", {100, 100, 100, 100});
    Image* b = Panel("B", {100, 100, 100, 100});
    EXPECT_EQ(HitAt({150, 150}), "B") << "later siblings lie above";
    // The same objects in another order, where they were on the screen.
    a->GetObject()->SetParent(nullptr);
    a->GetObject()->SetParent(canvasObject);
    EXPECT_EQ(HitAt({150, 150}), "A");
    b->GetObject()->SetParent(nullptr);
    b->GetObject()->SetParent(canvasObject);
    EXPECT_EQ(HitAt({150, 150}), "B");
    // Moved below the other: the same set of objects, another tree. The transform keeps its
    // place on the screen, which the layout takes as a move: its offset from the canvas'
    // centre is now its offset from B's corner.
    EXPECT_EQ(HitAt({790, 510}), "");
    a->GetObject()->SetParent(b->GetObject());
    EXPECT_EQ(HitAt({790, 510}), "A");
    EXPECT_EQ(HitAt({150, 150}), "B");
    // A widget gets its picture later.
    Object* plain = Widget("Plain", {600, 100, 100, 100})->GetObject();
    EXPECT_EQ(HitAt({650, 150}), "");
    plain->AddComponent<Image>();
    EXPECT_EQ(HitAt({650, 150}), "Plain");
    // Off and on again between two looks: the same tree as before.
    plain->SetActive(false);
    plain->SetActive(true);
    EXPECT_EQ(HitAt({650, 150}), "Plain");
}

TEST_F(ReuseFixture, CanvasOrderFollowsASortOrderChangedBetweenFrames) {
    Object* overlay = rt.CreateObject("Overlay");
    auto* top = overlay->AddComponent<Canvas>();
    top->SetSortOrder(1);
    Panel("Under", {100, 100, 100, 100});
    Widget("Over", {100, 100, 100, 100}, overlay)->GetObject()->AddComponent<Image>();
    Frame();
    EXPECT_EQ(HitAt({150, 150}), "Over");
    top->SetSortOrder(-1);
    EXPECT_EQ(HitAt({150, 150}), "Under");
    std::vector<std::string> order;
    ui->ForEachDrawable([&](const Drawable& d) { order.push_back(d.widget->GetObject()->Name()); });
    EXPECT_EQ(order, (std::vector<std::string>{"Over", "Under"}));
}

TEST_F(ReuseFixture, AWidgetMovedInAFrameThatChangedOtherThingsIsPlacedFromItsNewPlace) {
    RectLayout* parent = Widget("Parent", {100, 100, 300, 300});
    RectLayout* child = Widget("Child", {10, 10, 50, 50}, parent->GetObject());
    Frame();
    // Moved through the transform while something unrelated is created: the walk's tree is
    // the same, and the move is still taken into the offset.
    child->GetObject()->SetLocalPosition({50, 50, 0});
    rt.CreateObject("Elsewhere");
    Frame();
    EXPECT_EQ(child->AnchoredPosition(), (Vec2{50, 50}));
    EXPECT_EQ(child->ScreenRect(), (Rect{150, 150, 50, 50}));
    // Then the parent's pivot goes to its centre, which takes the corner's old place: the
    // child keeps its offset from the parent's corner.
    parent->SetPivot({0.5f, 0.5f});
    Frame();
    EXPECT_EQ(child->ScreenRect(), (Rect{0, 0, 50, 50}));
    EXPECT_EQ(child->AnchoredPosition(), (Vec2{50, 50}));
}

TEST_F(ReuseFixture, AMoveIsTakenIntoTheOffsetAndTheWidgetPlacedByItsRule) {
    // Under the canvas' centre: the offset and the place differ by 640 and 360, so the place
    // the rule gives after the move need not be the very float the move wrote.
    RectLayout* w = Widget("Moved", {100.3f, 0.7f, 50, 50});
    Frame();
    const Vec2 moved{0.1f, 0.2f};
    w->GetObject()->SetLocalPosition({moved, 0});
    const Vec2 offset = w->AnchoredPosition();
    const Vec2 placed = Vec2{-640, -360} + offset;
    ASSERT_FALSE(placed == moved) << "pick values whose sum rounds";
    Frame();
    EXPECT_EQ(w->GetObject()->LocalPosition().xy(), placed);
    EXPECT_EQ(w->AnchoredPosition(), offset);
}

TEST_F(ReuseFixture, AWiderScreenWidensWhatStretchesWithIt) {
    // The canvas' corner at the screen's: nothing moves when the screen widens, the stretched
    // widget only grows.
    canvasObject->GetComponent<RectLayout>()->SetPivot({0, 0});
    RectLayout* band = Widget("Band", {0, 0, 0, 0});
    band->SetAnchors({0, 0}, {1, 1});
    band->GetObject()->AddComponent<Image>();
    Frame();
    EXPECT_EQ(HitAt({1500, 100}), "");
    rt.MutableSettings().screenSize = {1680, 720};
    Frame();
    EXPECT_EQ(HitAt({1500, 100}), "Band");
    EXPECT_EQ(band->ScreenRect(), (Rect{0, 0, 1680, 720}));
}

TEST_F(ReuseFixture, AHeldFingerOverTheSameWidgetsEntersOnceAndLeavesWhenTheyGo) {
    Image* panel = Panel("Area", {100, 100, 200, 200});
    auto* area = panel->GetObject()->AddComponent<PointerArea>();
    int enters = 0, exits = 0;
    area->onPointerEnter.Add([&](const PointerData&) { ++enters; });
    area->onPointerExit.Add([&](const PointerData&) { ++exits; });
    Down({150, 150}, 3);
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 0);
    const Vec3 at = panel->GetObject()->LocalPosition();
    panel->GetObject()->SetLocalPosition(at + Vec3{500, 0, 0});
    Frame();
    EXPECT_EQ(exits, 1) << "the widget went from under the held finger";
    panel->GetObject()->SetLocalPosition(at);
    Frame();
    EXPECT_EQ(enters, 2);
    Up({150, 150}, 3);
    EXPECT_EQ(exits, 2);
}

}  // namespace
}  // namespace eng::uitest
