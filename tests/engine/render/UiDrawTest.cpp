/*
 * Draws canvases of images, sliders and texts onto a 160 x 90 screen and reads pixels back to
 * check place, tint, cropping and stacking. The first fixture makes one canvas and helpers that
 * hang widgets under it; the second builds on it with a font and a way to measure drawn text. A
 * test sets up widgets, takes a picture with Shot() and probes it. A picture shows only the state
 * it was taken in, so each change to a widget needs a new Shot() before the next probe.
 */
#include <gtest/gtest.h>

#include "engine/base/Object.h"
#include "engine/render/RenderTestSupport.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetGroup.h"

namespace {
using namespace eng;
using namespace rendertest;

class UiDrawTest : public DrawFixture {
protected:
    UiDrawTest() {
        files.Solid("white.png", 8, 8, kWhite);
        // Columns 0 to 4 are red and 5 to 9 blue, so a cropped picture can be told from a squeezed
        // one.
        files.Png("halves.png", 10, 10, [](int x, int) { return x < 5 ? kRed : kBlue; });
        canvas = rt.CreateObject("Canvas")->AddComponent<Canvas>();
    }
    /// A widget under parent covering the screen rectangle (x, y, w, h) when parent is the
    /// canvas.
    Object* Widget(const std::string& name, Rect r, Object* parent = nullptr) {
        // Without a parent the widget goes under the fixture's canvas; with one, its position
        // counts from that parent's lower left corner.
        Object* o = rt.CreateObject(name, parent ? parent : canvas->GetObject());
        auto* layout = o->AddComponent<RectLayout>();
        // Both anchors and the pivot sit at the lower left, so the size delta is the plain size
        // and the anchored position is the corner itself. Other anchors would make the numbers in
        // the tests mean something else.
        layout->SetAnchors({0, 0}, {0, 0});
        layout->SetPivot({0, 0});
        layout->SetSizeDelta({r.width, r.height});
        layout->SetAnchoredPosition({r.x, r.y});
        return o;
    }
    // A null sprite leaves the image without a picture, and it then shows as a plain rectangle of
    // its colour.
    Image* ImageAt(const std::string& name, Rect r, const char* sprite, Color c = Color::White(),
                   Object* parent = nullptr) {
        auto* image = Widget(name, r, parent)->AddComponent<Image>();
        if (sprite) image->SetSprite(LoadSprite(sprite));
        image->SetColor(c);
        return image;
    }
    Canvas* canvas;
};

TEST_F(UiDrawTest, ImagesAreTintedAndDrawnOverTheWorld) {
    // A world sprite under the interface.
    files.Solid("red.png", 10, 10, kRed);
    Object* o = rt.CreateObject("world");
    o->AddComponent<SpriteRenderer>()->SetSprite(LoadSprite("red.png"));
    ImageAt("tinted", {75, 40, 10, 10}, "white.png", {0, 1, 0, 1});  // over the sprite
    ImageAt("plain", {10, 10, 20, 10}, nullptr, {0, 0, 1, 1});       // no sprite: the tint
    auto shot = Shot();
    EXPECT_TRUE(Near(PixelAt(shot.get(), 80, 45), kGreen));
    EXPECT_TRUE(Near(PixelAt(shot.get(), 10, 10), kBlue));  // interface origin: bottom left
    // The rectangle covers x 10 to 29 and y 10 to 19: this is its last pixel, and the two probes
    // after it are the first ones outside, to the right and above.
    EXPECT_TRUE(Near(PixelAt(shot.get(), 29, 19), kBlue));
    EXPECT_TRUE(Near(PixelAt(shot.get(), 30, 15), kBlack));
    EXPECT_TRUE(Near(PixelAt(shot.get(), 15, 20), kBlack));
}

TEST_F(UiDrawTest, FillAmountCropsTheImage) {
    struct Case {
        FillMethod method;
        int origin;
        float amount;
        // Which quarter columns (left to right) or rows (bottom to top) are drawn.
        bool drawn[4];
    } cases[] = {
        {FillMethod::Horizontal, 0, 0.5f, {true, true, false, false}},
        {FillMethod::Horizontal, 1, 0.5f, {false, false, true, true}},
        {FillMethod::Horizontal, 0, 0.75f, {true, true, true, false}},
        {FillMethod::Vertical, 0, 0.25f, {true, false, false, false}},
        {FillMethod::Vertical, 1, 0.5f, {false, false, true, true}},
        {FillMethod::Horizontal, 0, 0, {false, false, false, false}},
        {FillMethod::None, 0, 0.1f, {true, true, true, true}},
    };
    // 40 pixels each way from (40, 20), so a quarter is 10 pixels. One image serves all the cases,
    // which is why each case sets method, origin and amount anew.
    Image* image = ImageAt("bar", {40, 20, 40, 40}, "white.png");
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << int(c.method) << " origin " << c.origin << " amount " << c.amount);
        image->SetFillMethod(c.method);
        image->SetFillOrigin(c.origin);
        image->SetFillAmount(c.amount);
        auto shot = Shot();
        for (int i = 0; i < 4; ++i) {
            bool vertical = c.method == FillMethod::Vertical;
            // Probes the middle of each quarter: x 45, 55, 65, 75 at y 40, or y 25, 35, 45, 55 at
            // x 60. For amount 0.75 from origin 0 the bar ends at x 70, so 65 is white and 75
            // black.
            int x = vertical ? 60 : 45 + 10 * i, y = vertical ? 25 + 10 * i : 40;
            EXPECT_TRUE(Near(PixelAt(shot.get(), x, y), c.drawn[i] ? kWhite : kBlack)) << i;
        }
    }
    // The fill crops the picture rather than squeezing it: half of a red | blue image is red.
    image->SetSprite(LoadSprite("halves.png"));
    image->SetFillMethod(FillMethod::Horizontal);
    image->SetFillOrigin(0);
    image->SetFillAmount(0.5f);
    auto shot = Shot();
    // The whole picture would be red for x 40 to 59 and blue from 60. Cropped at 60, it is still
    // red at 57, where a squeezed one would have turned blue at 50.
    EXPECT_TRUE(Near(PixelAt(shot.get(), 42, 40), kRed));
    EXPECT_TRUE(Near(PixelAt(shot.get(), 57, 40), kRed));
    EXPECT_TRUE(Near(PixelAt(shot.get(), 62, 40), kBlack));
}

TEST_F(UiDrawTest, ABorderedImageKeepsItsCornersAndRimsAtTheirOwnSize) {
    // 12 x 12: red corners of 3 px, blue rims, a green centre.
    files.Png("panel.png", 12, 12, [](int x, int y) {
        // Pixels 0 to 2 and 9 to 11 are rim. In the rim both ways is a corner, one way only a
        // side, neither the centre.
        bool rimX = x < 3 || x >= 9, rimY = y < 3 || y >= 9;
        return rimX && rimY ? kRed : rimX || rimY ? kBlue : kGreen;
    });
    Image* panel = ImageAt("panel", {20, 10, 120, 40}, "panel.png");
    // Matches the 3 pixel rim of the picture; this is what divides it into corners, rims and
    // centre.
    panel->SetBorder({3, 3, 3, 3});
    auto shot = Shot();
    // Each corner is 3 x 3 screen pixels, not stretched ten times along x.
    for (auto [x, y] : {std::pair{20, 10}, {22, 12}, {137, 12}, {139, 49}, {20, 47}})
        EXPECT_TRUE(Near(PixelAt(shot.get(), x, y), kRed)) << x << ", " << y;
    // The rims stay 3 pixels thick along the long sides and the short ones.
    for (auto [x, y] : {std::pair{23, 10}, {80, 12}, {136, 49}, {20, 13}, {22, 30}, {139, 46}})
        EXPECT_TRUE(Near(PixelAt(shot.get(), x, y), kBlue)) << x << ", " << y;
    // The panel covers x 20 to 139 and y 10 to 49, so its centre is x 23 to 136 and y 13 to 46.
    // The first and last probes are opposite corners of that centre.
    for (auto [x, y] : {std::pair{23, 13}, {80, 30}, {136, 46}})
        EXPECT_TRUE(Near(PixelAt(shot.get(), x, y), kGreen)) << x << ", " << y;
    // The canvas' scale scales the corners with everything else.
    canvas->SetScaleFactor(2);
    // At scale 2 the panel starts at (40, 20) and its corners are 6 pixels: (45, 25) is the last
    // red pixel, x 46 is already past the corner, and y 26 past the rim.
    shot = Shot();
    EXPECT_TRUE(Near(PixelAt(shot.get(), 45, 25), kRed));
    EXPECT_TRUE(Near(PixelAt(shot.get(), 46, 22), kBlue));
    EXPECT_TRUE(Near(PixelAt(shot.get(), 46, 26), kGreen));
}

TEST_F(UiDrawTest, GroupOpacityReachesEveryChildAndCanvasesStackByOrder) {
    Object* panel = Widget("panel", {0, 0, 160, 90});
    panel->AddComponent<WidgetGroup>()->SetAlpha(0.5f);
    // Has no group of its own, so the panel's opacity must pass through it to reach the image
    // below.
    Object* inner = Widget("inner", {0, 0, 160, 90}, panel);
    ImageAt("a", {10, 10, 10, 10}, "white.png", Color::White(), panel);
    ImageAt("b", {30, 10, 10, 10}, "white.png", {1, 1, 1, 0.5f}, inner);  // 0.5 x 0.5
    auto shot = Shot();
    // White at half opacity over black is 0.5 x 255, about 128; the other image gets 0.25 x 255,
    // about 64.
    EXPECT_TRUE(Near(PixelAt(shot.get(), 15, 15), {128, 128, 128, 255}));
    EXPECT_TRUE(Near(PixelAt(shot.get(), 35, 15), {64, 64, 64, 255}));
    panel->GetComponent<WidgetGroup>()->SetAlpha(0);
    shot = Shot();
    EXPECT_TRUE(Near(PixelAt(shot.get(), 15, 15), kBlack));

    // A second canvas with a higher order lies on top although it was made later... and one
    // with a lower order lies below although made last.
    auto* top = rt.CreateObject("Top")->AddComponent<Canvas>();
    top->SetSortOrder(5);
    canvas->SetSortOrder(2);
    ImageAt("red", {100, 40, 20, 20}, nullptr, {1, 0, 0, 1}, top->GetObject());
    ImageAt("green", {100, 40, 20, 20}, nullptr, {0, 1, 0, 1});
    auto* low = rt.CreateObject("Low")->AddComponent<Canvas>();
    low->SetSortOrder(-1);
    ImageAt("blue", {105, 45, 30, 30}, nullptr, {0, 0, 1, 1}, low->GetObject());
    shot = Shot();
    // This point lies in all three rectangles, so red shows only if the canvas of order 5 is drawn
    // last. The next point lies in the blue one alone.
    EXPECT_TRUE(Near(PixelAt(shot.get(), 110, 50), kRed));
    EXPECT_TRUE(Near(PixelAt(shot.get(), 130, 70), kBlue));
}

TEST_F(UiDrawTest, SliderFillFollowsTheValue) {
    Object* bar = Widget("slider", {20, 40, 100, 10});
    // Starts with no size, so whatever is seen of it was laid out by the slider.
    Object* fill = Widget("fill", {0, 0, 0, 0}, bar);
    auto* image = fill->AddComponent<Image>();
    image->SetColor({0, 1, 0, 1});
    auto* slider = bar->AddComponent<Slider>();
    slider->SetFillRect(fill->GetComponent<RectLayout>());
    slider->SetValue(0.25f);
    auto shot = Shot();
    // The bar runs from x 20 to 119, so a quarter of it ends at 45: 43 is inside the fill and 47
    // outside.
    EXPECT_TRUE(Near(PixelAt(shot.get(), 22, 45), kGreen));
    EXPECT_TRUE(Near(PixelAt(shot.get(), 43, 45), kGreen));
    EXPECT_TRUE(Near(PixelAt(shot.get(), 47, 45), kBlack));
    slider->SetValue(1);
    shot = Shot();
    EXPECT_TRUE(Near(PixelAt(shot.get(), 118, 45), kGreen));
}

class TextDrawTest : public UiDrawTest {
protected:
    TextDrawTest() {
        // The shipped font, copied into the test's assets folder.
        auto data = AssetStore(RUNNER_SOURCE_ASSETS).ReadFile("fonts/DejaVuSans.ttf", error);
        EXPECT_TRUE(data) << error;
        // The expectation above does not stop the constructor, so a failed read must be kept from
        // being dereferenced here.
        if (data) files.Bytes("fonts/DejaVuSans.ttf", *data);
    }
    Text* TextAt(Rect r, std::string s, int size, TextAlignment a, Color c) {
        auto* t = Widget("text", r)->AddComponent<Text>();
        t->SetFont(store.Load<Font>("fonts/DejaVuSans.ttf", error));
        t->SetText(std::move(s));
        t->SetFontSize(size);
        t->SetAlignment(a);
        t->SetColor(c);
        return t;
    }
    // Bounding box of the pixels that are not black, in logical coordinates.
    static Rect Ink(SDL_Surface* s, Rect within) {
        // The minimums start beyond any screen pixel and the maximums at -1, so the first inked
        // pixel sets all four, and a maximum still at -1 means no ink was found.
        int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
        for (int y = int(within.y); y < int(within.y + within.height); ++y)
            for (int x = int(within.x); x < int(within.x + within.width); ++x)
                if (!Near(PixelAt(s, x, y), kBlack, 40)) {
                    x0 = std::min(x0, x), y0 = std::min(y0, y);
                    x1 = std::max(x1, x), y1 = std::max(y1, y);
                }
        if (x1 < 0) return {};
        // Both ends are inked pixels, hence the + 1: ink from x 20 to 29 is 10 wide. With no ink
        // the result is an empty rectangle, so callers check the width before trusting the
        // position.
        return {float(x0), float(y0), float(x1 - x0 + 1), float(y1 - y0 + 1)};
    }
    std::string error;
};

TEST_F(TextDrawTest, TextIsDrawnTintedWhereItsAlignmentPutsIt) {
    // A full block glyph is solid: its middle is exactly the tint.
    Text* t = TextAt({20, 20, 120, 50}, "\u2588", 30, TextAlignment::MiddleCenter, {0, 1, 0, 1});
    auto shot = Shot();
    EXPECT_TRUE(Near(PixelAt(shot.get(), 80, 45), kGreen));
    Rect ink = Ink(shot.get(), {0, 0, 160, 90});
    ASSERT_GT(ink.width, 0);
    // The text's rectangle spans x 20 to 140 and y 20 to 70, with its middle at (80, 45). The
    // slack allows for the glyph's own spacing within its line.
    EXPECT_NEAR(ink.x + ink.width / 2, 80, 3);
    EXPECT_NEAR(ink.y + ink.height / 2, 45, 5);

    t->SetAlignment(TextAlignment::UpperLeft);
    shot = Shot();
    ink = Ink(shot.get(), {0, 0, 160, 90});
    ASSERT_GT(ink.width, 0);
    EXPECT_LT(ink.x, 25);
    // y grows upwards, so the top of the ink is y + height, and it must lie just under the
    // rectangle's top at 70.
    EXPECT_GT(ink.y + ink.height, 60);
    EXPECT_LE(ink.y + ink.height, 70);

    t->SetAlignment(TextAlignment::LowerRight);
    t->SetColor({1, 0, 0, 1});
    shot = Shot();
    ink = Ink(shot.get(), {0, 0, 160, 90});
    ASSERT_GT(ink.width, 0);
    EXPECT_GT(ink.x + ink.width, 135);
    EXPECT_LE(ink.x + ink.width, 140);
    EXPECT_GE(ink.y, 20);
    EXPECT_LT(ink.y, 30);
    // The glyph has moved away from the screen's middle, so the tint is read at the middle of its
    // ink.
    EXPECT_TRUE(
        Near(PixelAt(shot.get(), int(ink.x + ink.width / 2), int(ink.y + ink.height / 2)), kRed));
}

TEST_F(TextDrawTest, WrappingBreaksLinesAndTheCacheKeepsTextures) {
    Text* t = TextAt({10, 10, 60, 70}, "ab ab ab ab", 12, TextAlignment::UpperLeft, Color::White());
    t->SetWrap(false);
    // The picture is a temporary that lives to the end of this statement; Ink returns plain
    // numbers, so nothing refers to it afterwards.
    auto one = Ink(Shot().get(), {0, 0, 160, 90});
    t->SetWrap(true);
    auto wrapped = Ink(Shot().get(), {0, 0, 160, 90});
    EXPECT_GT(one.width, 60);      // runs past the rectangle
    EXPECT_LE(wrapped.width, 60);  // kept inside it
    // The ink of one line leaves out the space between lines, so even two lines with a gap between
    // them come to more than twice its height.
    EXPECT_GT(wrapped.height, 2 * one.height);

    // Drawn every frame, the same text is rendered once.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 160, 90, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_Renderer* soft = SDL_CreateSoftwareRenderer(surface.get());
    render->SetTarget(soft);
    for (int i = 0; i < 5; ++i) rt.Frame(1 / 60.0f);
    EXPECT_EQ(render->TargetTexts(), 1u);
    t->SetText("cd");
    rt.Frame(1 / 60.0f);
    // The old text's texture is still kept beside the new one, as it was drawn only a frame ago.
    EXPECT_EQ(render->TargetTexts(), 2u);
    // SDL may hold drawing commands back; presenting carries them out, so the surface can be read.
    SDL_RenderPresent(soft);
    EXPECT_GT(Ink(surface.get(), {0, 0, 160, 90}).width, 0);
    // Texts no longer drawn are let go after a while.
    t->SetText("");
    // 200 frames of 1/60 second are about 3.3 seconds, long enough for both unused textures to be
    // dropped.
    for (int i = 0; i < 200; ++i) rt.Frame(1 / 60.0f);
    EXPECT_EQ(render->TargetTexts(), 0u);
    // The target is taken away before its renderer is destroyed, since SDL frees a renderer's
    // textures with it. The surface it draws on goes last, at the end of the test.
    render->SetTarget(nullptr);
    SDL_DestroyRenderer(soft);
}

TEST_F(TextDrawTest, ATextWithoutAFontUsesTheDefaultAndABrokenFontIsReported) {
    Text* t = TextAt({20, 20, 120, 50}, "\u2588", 30, TextAlignment::MiddleCenter, {0, 0, 1, 1});
    t->SetFont(nullptr);
    auto shot = Shot();
    EXPECT_TRUE(Near(PixelAt(shot.get(), 80, 45), kBlue));

    Log::Clear();
    // An error is expected here, so echo is off while it is logged; the setting outlives this
    // test's objects and is put back at the end.
    Log::SetEcho(false);
    Font broken{"fonts/broken.ttf", "not a font at all"};
    t->SetFont(&broken);
    shot = Shot();
    // A font that cannot be read draws nothing; unlike a null font, it is not replaced by the
    // default.
    EXPECT_TRUE(Near(PixelAt(shot.get(), 80, 45), kBlack));
    bool named = false;
    // One error line naming the font's path is enough, whatever else was logged since the log was
    // cleared.
    for (auto& line : Log::Lines())
        named = named || (line.level == LogLevel::Error &&
                          line.text.find("fonts/broken.ttf") != std::string::npos);
    EXPECT_TRUE(named);
    Log::SetEcho(true);
}

}  // namespace
