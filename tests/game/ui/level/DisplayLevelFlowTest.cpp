// The interface through a whole level as the level state drives it: the start fills and hides
// everything and uncovers the screen, play shows the bar and the controls, and the end opens a
// result screen.
#include "UiLevelTestSupport.h"

namespace uileveltest {
namespace {

// Lets the level state drive the interface instead of calling the screens directly. Coins and
// stocks are set before the first frame because the level start reads them there to fill the bar.
// Level 1 of 2 is chosen so that a next level exists, and adverts are left out.
struct LevelFlowTest : UiLevelTest {
    void SetUp() override {
        UiLevelTest::SetUp();
        Build({.levelStarts = true, .levels = 2, .currentLevel = 1, .adverts = false});
        game->gameData.coin = 42;
        SetStocks(4, 4, 0);
    }
    void PlayBegins() {
        Frames(100);  // more than 1.5 s of game time
        ASSERT_TRUE(GameLevelManager::isPlayGame);
    }
    /// Hero buttons marked selected: drawn in full with their ring.
    int SelectedMarks() const {
        int n = 0;
        for (eng::Image* ring :
             {controls->ringSelectionHeroRed.Get(), controls->ringSelectionHeroBlue.Get(),
              controls->ringSelectionHeroGreen.Get()})
            n += ring->Enabled();
        // A faded button is reported as a failure of its own and does not alter the count, which
        // comes from the rings alone.
        for (auto* b : {buttons.heroRed, buttons.heroBlue, buttons.heroGreen})
            EXPECT_EQ(Image(b)->GetColor(), DisplayButtonScreenMain::kColorFull);
        return n;
    }
};

TEST_F(LevelFlowTest, TheStartFillsTheHiddenBarAndPlayShowsItWithTheControls) {
    Frame();  // the level start
    EXPECT_TRUE(DisplayPanel::IsShown(entry->Group())) << "the entry effect covers the screen";
    EXPECT_FLOAT_EQ(bar->Group()->Alpha(), 0);
    EXPECT_FALSE(DisplayPanel::IsShown(controls->Group()));
    EXPECT_FALSE(DisplayPanel::IsShown(finish->Group()));
    EXPECT_FALSE(DisplayPanel::IsShown(over->Group()));
    // The texts are read while the bar's alpha is still 0, so the values must be in place before
    // the bar appears.
    EXPECT_EQ(TextOf(bar->textCoin), "42");
    EXPECT_EQ(TextOf(bar->textBulletRed), "4");
    EXPECT_EQ(TextOf(bar->textBulletBlue), "4");
    EXPECT_EQ(TextOf(bar->textBulletGreen), "0");
    EXPECT_EQ(TextOf(bar->textPoint), "0");
    EXPECT_EQ(bar->imageHealth_3->GetColor(), kFull);
    EXPECT_FALSE(controls->BT_Attack->Enabled()) << "the green stock is reported last";
    // A hero was chosen: its button is marked and its portrait shown.
    ASSERT_NE(player->characterHero(), CharacterHero::Null);
    EXPECT_EQ(SelectedMarks(), 1);
    EXPECT_NE(bar->imageCharacter->GetSprite(), nullptr);

    // With the starting frame this makes 81 frames, 1.35 s, just short of the 1.5 s at which play
    // begins. The next 20 bring it to about 1.68 s, so the change must fall between the two groups
    // of checks.
    Frames(80);  // about 1.35 s
    EXPECT_FALSE(DisplayPanel::IsShown(entry->Group())) << "uncovered after 25 frames";
    EXPECT_FLOAT_EQ(bar->Group()->Alpha(), 0);
    EXPECT_FALSE(DisplayPanel::IsShown(controls->Group()));
    Frames(20);
    EXPECT_FLOAT_EQ(bar->Group()->Alpha(), 1);
    // The bar is visible but takes no input, so it cannot catch touches meant for the controls.
    EXPECT_FALSE(bar->Group()->Interactable());
    EXPECT_FALSE(bar->Group()->BlocksInput());
    EXPECT_TRUE(DisplayPanel::IsShown(controls->Group()));
}

TEST_F(LevelFlowTest, HeroButtonsSwitchTheHeroDuringPlay) {
    PlayBegins();
    const CharacterHero first = player->characterHero;
    // The start may choose any hero, and a press for the active one would change nothing. So green
    // is pressed if blue is active, and blue in every other case.
    const Place& other = first == CharacterHero::HeroBlue ? kHeroGreen : kHeroBlue;
    Tap(other);
    EXPECT_NE(player->characterHero(), first);
    EXPECT_EQ(SelectedMarks(), 1);
    // Blue has 4 bullets and green none, so the attack button is drawn only after a switch to
    // blue.
    EXPECT_EQ(controls->BT_Attack->Enabled(), player->characterHero == CharacterHero::HeroBlue);
}

TEST_F(LevelFlowTest, TheLastLifeOpensTheGameOverScreenWithThePoints) {
    PlayBegins();
    level->PlussPoint(2);
    EXPECT_EQ(TextOf(bar->textPoint), "2");
    // Three lives: the first and second death leave the last heart full, and the third fades it
    // and opens the screen. The revival that follows each death must not close that screen, since
    // its home button is tapped below.
    for (int death = 1; death <= 3; ++death) {
        SCOPED_TRACE(death);
        level->PlayerDie();
        EXPECT_EQ(bar->imageHealth_1->GetColor(), death < 3 ? kFull : kEffete);
        EXPECT_EQ(DisplayPanel::IsShown(over->Group()), death == 3);
        level->PlayerRevival();
    }
    // About 3.3 s, well beyond the second or so that the points take to count up.
    Frames(200);
    EXPECT_EQ(TextOf(over->textPoint), "2");
    Tap(kHome);
    Frames(2);
    EXPECT_EQ(scenesAsked, (std::vector<std::string>{"Menu Game"}));
}

TEST_F(LevelFlowTest, TheFinishOpensTheFinishScreenWithTheRating) {
    PlayBegins();
    level->PlussPoint(120);
    level->GameFinish();
    EXPECT_TRUE(DisplayPanel::IsShown(finish->Group()));
    EXPECT_EQ(TextOf(finish->textPoint), "120");
    EXPECT_TRUE(finish->imageButtonLoadNextLevel->Enabled()) << "level 1 of 2";
    Frames(120);
    // Two seconds are enough for three stars. The number shown is compared with the level's own
    // rating, so a change to the rating's limits does not break this test.
    EXPECT_EQ(finish->starCurrent, level->RatingStar(120));
    Tap(kNext);
    Frames(3);
    EXPECT_EQ(scenesAsked, (std::vector<std::string>{"Level 2"}));
}

}  // namespace
}  // namespace uileveltest
