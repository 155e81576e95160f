// Widget groups: opacity multiplied down the tree, interactable and blocking needed all the way
// up, and the drawing walk that carries them to every child.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetGroup.h"

namespace eng::uitest {
namespace {

using WidgetGroupTest = UiFixture;

// The leaf carries no group of its own, so what Effective reports for it comes wholly from the two
// groups above it. Both groups are reused by all the cases.
TEST_F(WidgetGroupTest, GroupsCombineDownTheHierarchy) {
    struct G {
        float alpha;
        bool interactable, blocks, ignoreParents;
    };
    struct Case {
        const char* name;
        G outer, inner;
        // Expected values in the order alpha, interactable, blocksInput.
        GroupState leaf;
    } cases[] = {
        {"both open", {1, true, true, false}, {1, true, true, false}, {1, true, true}},
        {"alphas multiply",
         {0.5f, true, true, false},
         {0.4f, true, true, false},
         {0.2f, true, true}},
        {"outer not interactable",
         {1, false, true, false},
         {1, true, true, false},
         {1, false, true}},
        {"inner passes input", {1, true, true, false}, {1, true, false, false}, {1, true, false}},
        {"hidden panel", {0, false, false, false}, {1, true, true, false}, {0, false, false}},
        {"inner ignores the hidden outer",
         {0, false, false, false},
         {0.5f, true, true, true},
         {0.5f, true, true}},
    };
    RectLayout* outer = Widget("Outer", {0, 0, 100, 100});
    RectLayout* inner = Widget("Inner", {0, 0, 50, 50}, outer->GetObject());
    RectLayout* leaf = Widget("Leaf", {0, 0, 10, 10}, inner->GetObject());
    auto* go = outer->GetObject()->AddComponent<WidgetGroup>();
    auto* gi = inner->GetObject()->AddComponent<WidgetGroup>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All four settings of both groups are written for each case, so nothing set by the case
        // before can leak into the next.
        for (auto [g, v] : {std::pair{go, c.outer}, std::pair{gi, c.inner}}) {
            g->SetAlpha(v.alpha);
            g->SetInteractable(v.interactable);
            g->SetBlocksInput(v.blocks);
            g->SetIgnoreParentGroups(v.ignoreParents);
        }
        GroupState s = WidgetGroup::Effective(leaf->GetObject());
        // The alpha is a product, 0.5 * 0.4 = 0.2 in the second case, so it is compared with a
        // tolerance for rounding.
        EXPECT_FLOAT_EQ(s.alpha, c.leaf.alpha);
        EXPECT_EQ(s.interactable, c.leaf.interactable);
        EXPECT_EQ(s.blocksInput, c.leaf.blocksInput);
    }
    // A disabled group counts for nothing.
    go->SetAlpha(0.5f);
    gi->SetAlpha(0.5f);
    // The last case left this flag on. It has to go off, or an inner group that still counted
    // would also give 0.5 and the check would prove nothing. With it off, a counted inner group
    // would give 0.5 * 0.5 = 0.25.
    gi->SetIgnoreParentGroups(false);
    gi->SetEnabled(false);
    EXPECT_FLOAT_EQ(WidgetGroup::Effective(leaf->GetObject()).alpha, 0.5f);
}

// Names and alphas are collected side by side in the order of the walk, so the two lists checked
// at the end match entry by entry.
TEST_F(WidgetGroupTest, DrawingWalkGoesByCanvasOrderThenTreeOrderWithGroupAlpha) {
    // A second canvas with a higher order is drawn later, whatever its creation order.
    Object* overlayObject = rt.CreateObject("Overlay");
    overlayObject->AddComponent<Canvas>()->SetSortOrder(5);
    Panel("Loading", {0, 0, 1280, 720}, overlayObject);

    Image* panel = Panel("Panel", {100, 100, 400, 300});
    panel->GetObject()->AddComponent<WidgetGroup>()->SetAlpha(0.5f);
    Image* icon = Panel("Icon", {10, 10, 50, 50}, panel->GetObject());
    Object* labelObject = Widget("Label", {70, 10, 200, 40}, panel->GetObject())->GetObject();
    auto* label = labelObject->AddComponent<Text>();
    label->SetText("57");
    // Sub has a group but no picture: it never shows up in the walk itself, yet its 0.5 multiplies
    // Panel's 0.5 into the 0.25 expected for Deep.
    auto* sub = Widget("Sub", {0, 200, 100, 100}, panel->GetObject())->GetObject();
    sub->AddComponent<WidgetGroup>()->SetAlpha(0.5f);
    Panel("Deep", {0, 0, 10, 10}, sub);
    // This and the next two widgets must stay out of the walk, each for another reason: its object
    // is inactive, its image is disabled, or its group's alpha is 0.
    Panel("Hidden", {0, 0, 10, 10}, panel->GetObject())->GetObject()->SetActive(false);
    Panel("NotDrawn", {0, 0, 10, 10}, panel->GetObject())->SetEnabled(false);
    Object* faded = Panel("Faded", {0, 0, 10, 10}, panel->GetObject())->GetObject();
    faded->AddComponent<WidgetGroup>()->SetAlpha(0);
    // The tint's own alpha of 0.8 must reach the callback in the colour only; the drawable's
    // separate alpha stays at the group's 0.5.
    icon->SetColor({1, 0, 0, 0.8f});

    std::vector<std::string> order;
    std::vector<float> alphas;
    ui->ForEachDrawable([&](const Drawable& d) {
        order.push_back(d.widget->GetObject()->Name());
        alphas.push_back(d.alpha);
        if (d.widget == icon) {
            EXPECT_EQ(d.kind, WidgetKind::Image);
            EXPECT_EQ(d.image, icon);
            EXPECT_EQ(d.color, (Color{1, 0, 0, 0.8f})) << "the tint, group alpha apart";
            // Rectangles arrive in screen coordinates: Panel's corner at (100, 100) plus Icon's
            // offset (10, 10) gives (110, 110).
            EXPECT_EQ(d.rect, (Rect{110, 110, 50, 50}));
            EXPECT_EQ(d.canvas, canvas);
        }
        if (d.widget == label) {
            EXPECT_EQ(d.kind, WidgetKind::Text);
            EXPECT_EQ(d.text, label);
            EXPECT_EQ(d.drawRect, (Rect{170, 110, 200, 40}));
        }
    });
    EXPECT_EQ(order, (std::vector<std::string>{"Panel", "Icon", "Label", "Deep", "Loading"}));
    // Exact comparison works here because 0.5, 0.25 and 1 are powers of two and their products do
    // not round.
    EXPECT_EQ(alphas, (std::vector<float>{0.5f, 0.5f, 0.5f, 0.25f, 1}));

    // Dropping the overlay below the main canvas draws it first.
    overlayObject->GetComponent<Canvas>()->SetSortOrder(-1);
    // The callback appends, so the old names are dropped first. No frame runs after the new sort
    // order is set: the next walk must already follow it.
    order.clear();
    ui->ForEachDrawable([&](const Drawable& d) { order.push_back(d.widget->GetObject()->Name()); });
    EXPECT_EQ(order.front(), "Loading");
}

// The drawn colour is the image's own colour times the button's colour for its state, channel by
// channel. The image's own colour must come out of it all unchanged.
TEST_F(WidgetGroupTest, ButtonStateTintsItsImageOnTopOfTheColourCodeChose) {
    Image* image = Panel("Hero", {100, 100, 100, 100});
    image->SetColor({1, 1, 1, 0.5f});  // the game marks the active hero half transparent
    auto* button = image->GetObject()->AddComponent<Button>();
    // The colours are given for the normal, pressed and disabled states, in that order.
    button->SetColors(Color::White(), {0.5f, 0.5f, 0.5f, 1}, {1, 1, 1, 0.2f});
    // Returns the colour of the last drawable in the walk, which is the button's image only as
    // long as the scene holds no other picture.
    auto drawn = [&] {
        Color c;
        ui->ForEachDrawable([&](const Drawable& d) { c = d.color; });
        return c;
    };
    Frame();
    EXPECT_EQ(drawn(), (Color{1, 1, 1, 0.5f}));
    Down({150, 150});
    EXPECT_EQ(button->CurrentState(), Button::State::Pressed);
    // White at alpha 0.5 times grey 0.5 at alpha 1: each colour channel is halved and the alpha
    // stays 0.5.
    EXPECT_EQ(drawn(), (Color{0.5f, 0.5f, 0.5f, 0.5f}));
    Move({400, 400});
    EXPECT_EQ(button->CurrentState(), Button::State::Normal) << "held, but no longer over it";
    // Coming back with the same press still held is enough to show it pressed; no second Down is
    // sent.
    Move({150, 150});
    EXPECT_EQ(button->CurrentState(), Button::State::Pressed);
    Up({150, 150});
    EXPECT_EQ(drawn(), (Color{1, 1, 1, 0.5f}));
    // No frame follows, so the walk must find the group's change by itself. The alpha is 0.5 * 0.2
    // = 0.1.
    image->GetObject()->AddComponent<WidgetGroup>()->SetInteractable(false);
    EXPECT_EQ(drawn(), (Color{1, 1, 1, 0.1f})) << "disabled through its group";
    EXPECT_EQ(image->GetColor(), (Color{1, 1, 1, 0.5f})) << "the chosen colour is kept";
}

// Groups must be followed past the canvas up to the root of the tree, for the button's state as
// well as for its drawn colour.
TEST_F(WidgetGroupTest, AGroupAboveTheCanvasObjectDisablesItsButtons) {
    // The canvas hangs below a plain object whose group switches the whole interface off.
    Object* holder = rt.CreateObject("Holder");
    canvasObject->SetParent(holder);
    auto* group = holder->AddComponent<WidgetGroup>();
    Image* image = Panel("Play", {100, 100, 100, 100});
    auto* button = image->GetObject()->AddComponent<Button>();
    button->SetColors(Color::White(), {0.5f, 0.5f, 0.5f, 1}, {1, 1, 1, 0.2f});
    auto drawn = [&] {
        Color c;
        ui->ForEachDrawable([&](const Drawable& d) { c = d.color; });
        return c;
    };
    Frame();
    EXPECT_EQ(drawn(), Color::White());
    group->SetInteractable(false);
    Frame();
    EXPECT_EQ(button->CurrentState(), Button::State::Disabled);
    EXPECT_EQ(drawn(), (Color{1, 1, 1, 0.2f}));
    // Unlike the switch to disabled above, this one is looked at without a frame between: the
    // drawn colour may not lag behind the group.
    group->SetInteractable(true);
    EXPECT_EQ(drawn(), Color::White());
}

}  // namespace
}  // namespace eng::uitest
