// The shipped pause screen and shop: every field filled, large buttons apart from one another
// on the 1280x720 screen, legible text in the shipped bold font, clear of the top banner.
#include <algorithm>

#include "PauseShopTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Font.h"

namespace pauseshoptest {
namespace {

struct LayoutTest : PauseShopTest {
    eng::Rect ScreenRect(eng::Object* o) const {
        return o->GetComponent<eng::RectLayout>()->ScreenRect();
    }
    /// The buttons of a panel, with their screen rectangles.
    std::vector<std::pair<eng::Object*, eng::Rect>> Buttons(eng::Object* panel) const {
        std::vector<std::pair<eng::Object*, eng::Rect>> out;
        for (eng::Button* b : panel->GetComponentsInChildren<eng::Button>(true))
            out.emplace_back(b->GetObject(), ScreenRect(b->GetObject()));
        return out;
    }
};

TEST_F(LayoutTest, EveryFieldOfThePauseScreenAndTheShopIsFilled) {
    ASSERT_NE(pause->imageBTSound.Get(), nullptr);
    EXPECT_EQ(pause->imageBTSound->GetObject(), Widget("Other/Pause/Sound"));
    ASSERT_TRUE(pause->spriteOnSound && pause->spriteOffSound);
    EXPECT_NE(pause->spriteOnSound, pause->spriteOffSound);
    EXPECT_NE(pause->Group(), nullptr);
    EXPECT_NE(shop->Group(), nullptr);
    for (const auto* t : {&shop->textCoin, &shop->textBuyBulletRed, &shop->textBuyBulletBlue,
                          &shop->textBuyBulletGreen, &shop->textBuyItemsEnergy,
                          &shop->textBuyItemsMagnet, &shop->textBuyItemsUndying})
        EXPECT_NE(t->Get(), nullptr);
    // Each price label sits on its own buy button.
    EXPECT_TRUE(
        Widget("Other/Shop/Energy/Buy")->IsAncestorOf(shop->textBuyItemsEnergy->GetObject()));
    EXPECT_TRUE(
        Widget("Other/Shop/Bullet Green/Buy")->IsAncestorOf(shop->textBuyBulletGreen->GetObject()));
    for (int price : {shop->coinBuyBulletRed, shop->coinBuyBulletBlue, shop->coinBuyBulletGreen,
                      shop->coinBuyEnergy, shop->coinBuyMagnet, shop->coinBuyUndying})
        EXPECT_EQ(price, 10);
}

TEST_F(LayoutTest, ButtonsAreLargeOnScreenApartAndBelowTheBanner) {
    const eng::Rect screen{0, 0, 1280, 720};
    pause->OnDisplayGamePause();
    shop->OnDisplayShopGame();
    Step();
    const float bannerBottom = 720 - 100;  // the service's banner, top centre, under 100 high
    for (const char* panel : {"Other/Pause", "Other/Shop"}) {
        SCOPED_TRACE(panel);
        auto buttons = Buttons(Widget(panel));
        EXPECT_EQ(buttons.size(), std::string(panel) == "Other/Pause" ? 4u : 8u);
        for (size_t i = 0; i < buttons.size(); ++i) {
            const auto& [o, r] = buttons[i];
            SCOPED_TRACE(o->Path());
            EXPECT_GE(std::min(r.width, r.height), 96);
            EXPECT_TRUE(screen.Contains({r.x, r.y}) &&
                        screen.Contains({r.x + r.width, r.y + r.height}));
            EXPECT_LE(r.y + r.height, bannerBottom);
            EXPECT_NE(o->GetComponent<eng::Image>()->GetSprite(), nullptr);
            for (size_t j = 0; j < i; ++j) EXPECT_FALSE(r.Overlaps(buttons[j].second));
        }
    }
}

TEST_F(LayoutTest, TextIsInTheShippedBoldFontAtALegibleSize) {
    for (const char* panel : {"Other/Pause", "Other/Shop"}) {
        int labels = 0;
        for (eng::Text* t : Widget(panel)->GetComponentsInChildren<eng::Text>(true)) {
            SCOPED_TRACE(t->GetObject()->Path());
            ASSERT_NE(t->GetFont(), nullptr);
            EXPECT_EQ(t->GetFont()->path, "fonts/DejaVuSans-Bold.ttf");
            EXPECT_GE(t->FontSize(), 28);
            EXPECT_FALSE(t->GetText().empty());
            ++labels;
        }
        EXPECT_GT(labels, 0) << panel;
    }
}

TEST_F(LayoutTest, EveryButtonReachesItsHandlerByTouch) {
    PlayBegins();
    Tap("Controls/Shop");
    ASSERT_TRUE(DisplayPanel::IsShown(shop->Group()));
    // The shop lies over the controls: the pause button under it takes no touch.
    Tap("Controls/Pause");
    EXPECT_FALSE(DisplayPanel::IsShown(pause->Group()));
    Tap("Other/Shop/Close");
    EXPECT_FALSE(DisplayPanel::IsShown(shop->Group()));
    Tap("Controls/Pause");
    EXPECT_TRUE(DisplayPanel::IsShown(pause->Group()));
    Tap("Other/Pause/Resume");
    EXPECT_FALSE(DisplayPanel::IsShown(pause->Group()));
    // Hidden screens let touches through to the controls again.
    Tap("Controls/Shop");
    EXPECT_TRUE(DisplayPanel::IsShown(shop->Group()));
}

}  // namespace
}  // namespace pauseshoptest
