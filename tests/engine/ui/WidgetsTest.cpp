// Images (fill crop, preserved aspect), sliders (clamping, the fill that follows the value,
// dragging), text alignment and the font asset.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "UiTestSupport.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Font.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace eng::uitest {
namespace {

using WidgetsTest = UiFixture;

// The visible part is given in fractions of the picture, with the origin at the lower left. Origin
// 0 keeps the left or lower end, origin 1 the right or upper one, and method None ignores the
// amount.
TEST_F(WidgetsTest, FillAmountCropsFromItsOrigin) {
    struct Case {
        FillMethod method;
        int origin;
        float amount;
        Rect visible;
    } cases[] = {
        {FillMethod::None, 0, 0.25f, {0, 0, 1, 1}},
        {FillMethod::Horizontal, 0, 0.25f, {0, 0, 0.25f, 1}},
        {FillMethod::Horizontal, 1, 0.25f, {0.75f, 0, 0.25f, 1}},
        {FillMethod::Vertical, 0, 0.5f, {0, 0, 1, 0.5f}},
        {FillMethod::Vertical, 1, 0.5f, {0, 0.5f, 1, 0.5f}},
        {FillMethod::Horizontal, 0, 1.7f, {0, 0, 1, 1}},   // clamped to 1
        {FillMethod::Horizontal, 0, -0.3f, {0, 0, 0, 1}},  // clamped to 0
    };
    Image* image = Panel("Cover", {100, 200, 400, 100});
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << int(c.method) << " origin " << c.origin << " amount " << c.amount);
        image->SetFillMethod(c.method);
        image->SetFillOrigin(c.origin);
        image->SetFillAmount(c.amount);
        EXPECT_GE(image->FillAmount(), 0);
        EXPECT_LE(image->FillAmount(), 1);
        EXPECT_EQ(image->VisiblePart(), c.visible);
        // The drawing side gets the crop both on screen and in the picture.
        int seen = 0;
        ui->ForEachDrawable([&](const Drawable& d) {
            ++seen;
            EXPECT_EQ(d.uv, c.visible);
            // The same fractions are applied to the widget's rectangle. Horizontal from origin 1
            // at 0.25 gives x = 100 + 400 * 0.75 = 400 and a width of 400 * 0.25 = 100.
            EXPECT_FLOAT_EQ(d.drawRect.x, 100 + 400 * c.visible.x);
            EXPECT_FLOAT_EQ(d.drawRect.y, 200 + 100 * c.visible.y);
            EXPECT_FLOAT_EQ(d.drawRect.width, 400 * c.visible.width);
            EXPECT_FLOAT_EQ(d.drawRect.height, 100 * c.visible.height);
        });
        // An image cropped to nothing is still handed to the drawing side once, with a width of 0.
        EXPECT_EQ(seen, 1);
    }
}

// PictureRect works on the box it is given and takes only the sprite's shape and the pivot from
// the widget. The picture gets the largest size that fits, and the pivot shares out the space left
// over.
TEST_F(WidgetsTest, PreservedAspectFitsTheSpriteAtThePivot) {
    Sprite sprite;
    sprite.rect = {0, 0, 64, 32};  // 2:1
    Image* image = Panel("Portrait", {0, 0, 200, 200});
    image->SetSprite(&sprite);
    Rect box{0, 0, 200, 200};
    EXPECT_EQ(image->PictureRect(box), box) << "stretched unless asked";
    image->SetPreserveAspect(true);
    EXPECT_EQ(image->PictureRect(box), (Rect{0, 0, 200, 100})) << "pivot at the lower left";
    image->Layout()->SetPivot({0.5f, 0.5f});
    // 200 wide at 2:1 is 100 high, which leaves 100 spare; half of it goes below the picture.
    EXPECT_EQ(image->PictureRect(box), (Rect{0, 50, 200, 100}));
    // Here the width limits: 100 by 50, with 250 spare in height and half of that, 125, below.
    EXPECT_EQ(image->PictureRect({0, 0, 100, 300}), (Rect{0, 125, 100, 50}));
    // Here the height limits: 200 by 100, with 100 spare in width and half of that, 50, on the
    // left.
    EXPECT_EQ(image->PictureRect({0, 0, 300, 100}), (Rect{50, 0, 200, 100}));
}

// A slider whose bar spans x 100 to 500, so a value's share of the range times 400 is the fill's
// width. The fill lies in an area that covers the whole bar.
struct SliderFixture : UiFixture {
    Slider* slider = nullptr;
    RectLayout* fill = nullptr;
    std::vector<float> changes;
    void SetUp() override {
        // The base goes first: it makes the runtime and the canvas that Widget needs.
        UiFixture::SetUp();
        RectLayout* bar = Widget("Loading", {100, 100, 400, 20});
        bar->GetObject()->AddComponent<Image>();  // the background takes the pointer
        slider = bar->GetObject()->AddComponent<Slider>();
        Object* area = rt.CreateObject("Fill Area", bar->GetObject());
        auto* a = area->AddComponent<RectLayout>();
        // Anchored to all corners with no extra size, the area always has the bar's own rectangle.
        a->SetAnchors({0, 0}, {1, 1});
        a->SetSizeDelta({0, 0});
        Object* f = rt.CreateObject("Fill", area);
        fill = f->AddComponent<RectLayout>();
        fill->SetSizeDelta({0, 0});
        f->AddComponent<Image>();
        slider->SetFillRect(fill);
        // Added last, so the list holds just the changes a test makes and none from the set-up.
        slider->onValueChanged.Add([this](float v) { changes.push_back(v); });
    }
};

// The fill is read straight after each SetValue with no frame between, so it must follow at once.
TEST_F(SliderFixture, ValueIsClampedAndTheFillWidthFollowsIt) {
    struct Case {
        float set, value, width;
    } cases[] = {{0.5f, 0.5f, 200}, {1.5f, 1, 400}, {-2, 0, 0}, {0.25f, 0.25f, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(slider->Value(), c.value);
        EXPECT_FLOAT_EQ(fill->ScreenRect().width, c.width);
        EXPECT_FLOAT_EQ(fill->ScreenRect().x, 100) << "the fill grows from the left end";
    }
    // Listeners get the clamped value, not the one asked for: 1.5 is reported as 1 and -2 as 0.
    EXPECT_EQ(changes, (std::vector<float>{0.5f, 1, 0, 0.25f}));
    slider->SetValue(0.25f);
    EXPECT_EQ(changes.size(), 4u) << "no change, no callback";
}

TEST_F(SliderFixture, OtherRangesWholeNumbersAndReversedDirection) {
    // The maximum is raised first: the range starts as 0 to 1, and a minimum of 2 set before it
    // would lie above the maximum.
    slider->SetMaxValue(10);
    slider->SetMinValue(2);
    slider->SetWholeNumbers(true);
    slider->SetValue(6.4f);
    EXPECT_FLOAT_EQ(slider->Value(), 6);
    // (6 - 2) / (10 - 2) = 0.5: the share is taken of the range, not of the maximum.
    EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0.5f);
    slider->SetMaxValue(4);
    EXPECT_FLOAT_EQ(slider->Value(), 4) << "shrinking the range clamps the value";
    slider->SetDirection(SliderDirection::RightToLeft);
    slider->SetValue(3);
    // 3 is halfway between 2 and 4, so the fill is 200 wide. Growing from the right end at 500, it
    // starts at 300.
    EXPECT_FLOAT_EQ(fill->ScreenRect().x, 300);
    EXPECT_FLOAT_EQ(fill->ScreenRect().width, 200);
}

TEST_F(SliderFixture, AFillImageThatCropsItselfShowsTheValueByItsFillAmount) {
    auto* image = fill->GetObject()->GetComponent<Image>();
    image->SetFillMethod(FillMethod::Horizontal);
    slider->SetValue(0.3f);
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.3f);
    // The rectangle keeps the bar's full width. If it shrank as well, the value would count twice
    // and 0.3 would show as 0.09 of the bar.
    EXPECT_FLOAT_EQ(fill->ScreenRect().width, 400);
}

// The value comes from the pointer's x along the bar: (200 - 100) / 400 = 0.25. Past the end, the
// drag goes on and the value is clamped.
TEST_F(SliderFixture, PressingAndDraggingSetTheValueOnlyWhenInteractable) {
    Down({200, 110});
    EXPECT_FLOAT_EQ(slider->Value(), 0.25f);
    Move({400, 110});
    EXPECT_FLOAT_EQ(slider->Value(), 0.75f) << "a slider follows the finger without a threshold";
    Move({900, 110});
    EXPECT_FLOAT_EQ(slider->Value(), 1);
    Up({900, 110});
    slider->SetInteractable(false);
    // Were the slider still listening, this tap would set 50 / 400 = 0.125.
    Tap({150, 110});
    EXPECT_FLOAT_EQ(slider->Value(), 1);
}

// The fractions depend on the alignment alone, so the text needs no object or runtime. They count
// from the lower left: x to the right, y upwards.
TEST(TextTest, AlignmentPlacesTheTextInItsRectangle) {
    Text t;
    struct Case {
        TextAlignment a;
        Vec2 at;
    } cases[] = {{TextAlignment::UpperLeft, {0, 1}},
                 {TextAlignment::UpperRight, {1, 1}},
                 {TextAlignment::MiddleCenter, {0.5f, 0.5f}},
                 {TextAlignment::LowerCenter, {0.5f, 0}},
                 {TextAlignment::LowerRight, {1, 0}}};
    for (const auto& c : cases) {
        t.SetAlignment(c.a);
        EXPECT_EQ(t.AlignmentFractions(), c.at) << int(c.a);
    }
}

// Gives each test a folder of its own to write font files into. gtest runs TearDown after a failed
// assertion too, so the folder goes away in that case as well.
struct FontFixture : ::testing::Test {
    std::filesystem::path root =
        std::filesystem::temp_directory_path() /
        ("ui_fonts_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
         std::to_string(reinterpret_cast<uintptr_t>(this)));
    void SetUp() override { std::filesystem::create_directories(root / "fonts"); }
    void TearDown() override { std::filesystem::remove_all(root); }
    // Binary mode keeps the bytes as given on every platform. The stream is a temporary that
    // closes at the end of the statement, so the file is complete before a loader opens it.
    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream(root / name, std::ios::binary) << bytes;
    }
};

TEST_F(FontFixture, LoaderKeepsTheBytesOfRealFontFilesAndNamesWhatIsWrong) {
    // The length is passed because the header begins with a zero byte, at which a plain C string
    // would end.
    const std::string trueType = std::string("\0\1\0\0", 4) + std::string(60, 'x');
    Write("fonts/Game.ttf", trueType);
    Write("fonts/Open.otf", "OTTO" + std::string(60, 'x'));
    Write("fonts/Fake.ttf", "<html>not a font</html>");
    // Good font bytes under the wrong extension: only the name can be the reason to refuse it.
    Write("fonts/Game.png", trueType);
    AssetStore assets(root.string());
    assets.SetLoader<Font>(LoadFont);

    std::string error;
    const Font* font = assets.Load<Font>("fonts/Game.ttf", error);
    ASSERT_NE(font, nullptr) << error;
    EXPECT_EQ(font->path, "fonts/Game.ttf");
    EXPECT_EQ(font->data, trueType);
    EXPECT_EQ(assets.Load<Font>("fonts/Game.ttf", error), font) << "loaded once and shared";
    EXPECT_NE(assets.Load<Font>("fonts/Open.otf", error), nullptr);

    struct Bad {
        const char* path;
        const char* says;
    } bad[] = {{"fonts/Missing.ttf", "fonts/Missing.ttf"},
               {"fonts/Fake.ttf", "not a TrueType"},
               {"fonts/Game.png", "not a .ttf"}};
    for (const auto& b : bad) {
        // Cleared so that a message left by the case before cannot satisfy the search below.
        error.clear();
        EXPECT_EQ(assets.Load<Font>(b.path, error), nullptr) << b.path;
        EXPECT_NE(error.find(b.says), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace eng::uitest
