// A row of widgets: the shown children side by side, centred on the row's anchor point, and
// arranged again after whatever a frame changed (a child shown or hidden, a size, the screen).
#include <gtest/gtest.h>

#include <vector>

#include "UiTestSupport.h"
#include "engine/ui/RowLayout.h"

namespace eng::uitest {
namespace {

struct RowLayoutTest : UiFixture {
    RectLayout* rowLayout = nullptr;
    RowLayout* row = nullptr;
    std::vector<RectLayout*> items;

    // A row stretched over the canvas' width, 100 high; children of the given widths with
    // a picture each, centred pivots.
    void MakeRow(std::vector<float> widths, float spacing) {
        Object* o = rt.CreateObject("Row", canvasObject);
        rowLayout = o->AddComponent<RectLayout>();
        rowLayout->SetAnchors({0, 0.5f}, {1, 0.5f});
        rowLayout->SetSizeDelta({0, 100});
        row = o->AddComponent<RowLayout>();
        row->SetSpacing(spacing);
        for (float w : widths) {
            Object* child = rt.CreateObject("Item", o);
            auto* l = child->AddComponent<RectLayout>();
            l->SetSizeDelta({w, 40});
            child->AddComponent<Image>();
            items.push_back(l);
        }
        Frame();
    }
    void ExpectXs(std::vector<float> want, const char* when) {
        ASSERT_EQ(want.size(), items.size());
        for (size_t i = 0; i < items.size(); ++i)
            EXPECT_FLOAT_EQ(items[i]->AnchoredPosition().x, want[i]) << when << ", item " << i;
    }
};

TEST_F(RowLayoutTest, ShownChildrenCloseUpAndStayCentred) {
    MakeRow({100, 200, 50}, 10);
    // 370 wide from -185: centres at -135, 25, 160.
    ExpectXs({-135, 25, 160}, "all shown");
    items[1]->GetObject()->SetActive(false);
    Frame();
    // 160 wide from -80; the hidden one keeps its place.
    EXPECT_FLOAT_EQ(items[0]->AnchoredPosition().x, -30);
    EXPECT_FLOAT_EQ(items[2]->AnchoredPosition().x, 55);
    items[1]->GetObject()->SetActive(true);
    items[0]->GetObject()->GetComponent<Image>()->SetEnabled(false);
    Frame();
    // A child that draws nothing takes no place: 260 wide from -130.
    EXPECT_FLOAT_EQ(items[1]->AnchoredPosition().x, -30);
    EXPECT_FLOAT_EQ(items[2]->AnchoredPosition().x, 105);
    items[0]->GetObject()->GetComponent<Image>()->SetEnabled(true);
    Frame();
    ExpectXs({-135, 25, 160}, "shown again");
}

TEST_F(RowLayoutTest, ArrangedAgainAfterASizeOrAnOffsetChanged) {
    MakeRow({100, 200, 50}, 10);
    items[0]->SetSizeDelta({300, 40});  // 570 wide from -285
    Frame();
    ExpectXs({-135, 125, 260}, "a wider first item");
    row->SetSpacing(0);  // 550 wide from -275
    Frame();
    ExpectXs({-125, 125, 250}, "no spacing");
    // Moved away by code or through its transform: back in its place at the next frame.
    items[2]->SetAnchoredPosition({0, 5});
    Frame();
    EXPECT_FLOAT_EQ(items[2]->AnchoredPosition().x, 250);
    EXPECT_FLOAT_EQ(items[2]->AnchoredPosition().y, 5) << "heights are the child's own";
    items[1]->GetObject()->Translate({40, 0});
    Frame();
    ExpectXs({-125, 125, 250}, "after a transform move");
}

TEST_F(RowLayoutTest, ChildrenThatStretchFollowTheRowsWidth) {
    // Each item a quarter of the row wide, spacing 0: the row of four fills the middle.
    MakeRow({}, 0);
    for (int i = 0; i < 2; ++i) {
        Object* child = rt.CreateObject("Stretch", rowLayout->GetObject());
        auto* l = child->AddComponent<RectLayout>();
        l->SetAnchors({0.375f, 0}, {0.625f, 1});
        l->SetSizeDelta({0, 0});
        items.push_back(l);
    }
    Frame();
    ExpectXs({-160, 160}, "a 1280 wide row");
    rowLayout->SetSizeDelta({-640, 100});  // the row 640 wide: items 160 wide
    Frame();
    ExpectXs({-80, 80}, "a narrower row");
    rt.MutableSettings().screenSize = {1920, 720};  // the row 1280 wide again
    Frame();
    ExpectXs({-160, 160}, "a wider screen");
    canvas->SetScaleFactor(2);  // 960 layout units across, the row 320
    Frame();
    ExpectXs({-40, 40}, "a larger scale");
}

TEST_F(RowLayoutTest, AChildAddedOrRemovedJoinsOrLeavesTheRow) {
    MakeRow({100, 100}, 0);
    ExpectXs({-50, 50}, "two");
    Object* extra = rt.CreateObject("Extra", rowLayout->GetObject());
    extra->AddComponent<RectLayout>()->SetSizeDelta({100, 40});
    Frame();
    ExpectXs({-100, 0}, "three");
    EXPECT_FLOAT_EQ(extra->GetComponent<RectLayout>()->AnchoredPosition().x, 100);
    rt.Remove(items[0]->GetObject());
    Frame();  // removed at the frame's end
    Frame();
    items.erase(items.begin());
    ExpectXs({-50}, "the first removed");
    EXPECT_FLOAT_EQ(extra->GetComponent<RectLayout>()->AnchoredPosition().x, 50);
}

TEST_F(RowLayoutTest, WhatTheArrangementWasKeptUnderIsReadAfresh) {
    MakeRow({100, 200, 50}, 10);
    Object* rowObject = rowLayout->GetObject();
    // Under an inactive row a child's switch changes nothing in the tree's structure, but an
    // arrangement asked for then still sees it.
    rowObject->SetActive(false);
    row->Arrange();
    items[1]->GetObject()->SetActive(false);
    row->Arrange();
    EXPECT_FLOAT_EQ(items[0]->AnchoredPosition().x, -30);
    EXPECT_FLOAT_EQ(items[2]->AnchoredPosition().x, 55);
    items[1]->GetObject()->SetActive(true);
    rowObject->SetActive(true);
    Frame();
    ExpectXs({-135, 25, 160}, "all shown again");
    // A switched-off picture removed: the child takes its place again.
    auto* image = items[0]->GetObject()->GetComponent<Image>();
    image->SetEnabled(false);
    Frame();
    EXPECT_FLOAT_EQ(items[1]->AnchoredPosition().x, -30);
    rt.RemoveComponent(image);
    Frame();  // removed at the frame's end
    Frame();
    ExpectXs({-135, 25, 160}, "the picture removed");
    // A layout given to a child that had none: it joins the row.
    Object* bare = rt.CreateObject("Bare", rowObject);
    Frame();
    ExpectXs({-135, 25, 160}, "a child without a layout");
    bare->AddComponent<RectLayout>()->SetSizeDelta({30, 40});
    Frame();
    ExpectXs({-155, 5, 140}, "the bare child laid out");
    EXPECT_FLOAT_EQ(bare->GetComponent<RectLayout>()->AnchoredPosition().x, 190);
    // Its pivot is a field like the others: the row follows a change of it.
    items[2]->SetPivot({0, 0.5f});
    Frame();
    EXPECT_FLOAT_EQ(items[2]->AnchoredPosition().x, 115);
}

}  // namespace
}  // namespace eng::uitest
