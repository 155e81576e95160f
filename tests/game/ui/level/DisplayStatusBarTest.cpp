// The display hub, the entry effect and the status bar, driven frame by frame.
#include <algorithm>

#include "UiLevelTestSupport.h"

namespace uileveltest {
namespace {

using eng::Log;

// Builds the level's displays without the level state and hides them all, so each test shows just
// the panels it needs. Frames are then run by hand, and the results are read from the widgets'
// fill, colour, text and group flags.
struct StatusBarTest : UiLevelTest {
    void SetUp() override {
        UiLevelTest::SetUp();
        Build({.levelState = false});
        hub->OffAllDisplay();
    }
    // Ordered from marker 1 to marker 3, so one comparison covers all three.
    std::vector<eng::Color> Tints() const {
        return {bar->imageHealth_1->GetColor(), bar->imageHealth_2->GetColor(),
                bar->imageHealth_3->GetColor()};
    }
};

TEST_F(StatusBarTest, TheHubFindsItsDisplaysAndHidesThemAll) {
    EXPECT_EQ(DisplayGameLevelManager::instance.Get(), hub);
    EXPECT_EQ(hub->displayPlayGame.Get(), entry);
    EXPECT_EQ(hub->displayAttributePlayer.Get(), bar);
    EXPECT_EQ(hub->displayButtonScreenMain.Get(), controls);
    EXPECT_EQ(hub->displayNotificationManager.Get(), notification);
    EXPECT_EQ(notification->displayGameFinish.Get(), finish);
    EXPECT_EQ(notification->displayGameOver.Get(), over);

    // Panels are shown first so that hiding them has something to undo; the call with 10 also sets
    // the game-over screen counting.
    DisplayPanel::Show(entry->Group());
    controls->OnDisplayButtonScreenMain();
    bar->OnDisplayAttributePlayer();
    notification->ShowDisplayGameOver(10);
    hub->OffAllDisplay();
    for (eng::WidgetGroup* g :
         {entry->Group(), bar->Group(), controls->Group(), finish->Group(), over->Group()}) {
        SCOPED_TRACE(g->GetObject()->Name());
        // All three properties matter: a panel with opacity 0 that still blocked input would
        // swallow touches unseen.
        EXPECT_FLOAT_EQ(g->Alpha(), 0);
        EXPECT_FALSE(g->Interactable());
        EXPECT_FALSE(g->BlocksInput());
    }
    EXPECT_FALSE(over->Counting()) << "hiding the result screens stops their counting";
}

TEST_F(StatusBarTest, ANewSceneHubReplacesTheOldOne) {
    auto* second = rt->CreateObject("Canvas 2")->AddComponent<DisplayGameLevelManager>();
    EXPECT_EQ(DisplayGameLevelManager::instance.Get(), second);
    EXPECT_FALSE(second->displayAttributePlayer) << "nothing below it";
    rt->RemoveImmediate(second->GetObject());
    // Removing the current hub leaves no instance. The first hub still exists but does not take
    // the place back.
    EXPECT_FALSE(DisplayGameLevelManager::instance);
}

TEST_F(StatusBarTest, TheEntryEffectLowersBothCoversOncePerFrameBySpeedTimesThePhysicsStep) {
    entry->speedEffect = 1;  // 0.02 of fill per frame with the 0.02 s physics step
    entry->EffectDisplayLoadScenesPlay();
    // The first lowering step runs inside the call.
    EXPECT_TRUE(DisplayPanel::IsShown(entry->Group()));
    // One step from the starting fill of 0.5: 0.5 - 0.02 = 0.48.
    EXPECT_NEAR(entry->imageOn->FillAmount(), 0.48f, 1e-5f);
    EXPECT_NEAR(entry->imageBelow->FillAmount(), 0.48f, 1e-5f);
    // Frame times of any length take the same number of steps.
    const float dts[] = {1 / 30.f, 1 / 120.f, 0.0f};
    int frames = 0;
    // With the step made inside the call these frames make 24 steps, and 0.5 - 24 * 0.02 = 0.02.
    // Frames of zero length count as well, since the step uses the physics step and not the frame
    // time.
    for (; frames < 23; ++frames) Frame(dts[frames % 3]);
    EXPECT_NEAR(entry->imageOn->FillAmount(), 0.02f, 1e-5f);
    EXPECT_TRUE(DisplayPanel::IsShown(entry->Group()));
    Frame();  // the 25th lowering step reaches 0
    EXPECT_FLOAT_EQ(entry->imageOn->FillAmount(), 0);
    EXPECT_TRUE(DisplayPanel::IsShown(entry->Group())) << "hidden on the step after";
    Frame();
    EXPECT_FALSE(DisplayPanel::IsShown(entry->Group()));
    EXPECT_FLOAT_EQ(entry->Group()->Alpha(), 0);
    EXPECT_FALSE(entry->Group()->BlocksInput());
    EXPECT_FLOAT_EQ(entry->imageBelow->FillAmount(), 0);
}

TEST_F(StatusBarTest, OnlyTheFirstCoverDecidesTheEnd) {
    // Quarter steps are exact in binary, so the test can rely on the first cover landing on 0
    // after two of them.
    entry->speedEffect = 12.5f;  // 0.25 per frame: 0.5, 0.25, 0 without rounding
    entry->EffectDisplayLoadScenesPlay();
    EXPECT_FLOAT_EQ(entry->imageOn->FillAmount(), 0.25f);
    // The second cover goes from 1 to 0.75 in the next frame while the first reaches 0. If both
    // had to be empty, the panel would stay up longer.
    entry->imageBelow->SetFillAmount(1);  // something else draws the second cover
    Frame();
    EXPECT_FLOAT_EQ(entry->imageOn->FillAmount(), 0);
    EXPECT_FLOAT_EQ(entry->imageBelow->FillAmount(), 0.75f);
    EXPECT_TRUE(DisplayPanel::IsShown(entry->Group()));
    Frame();
    EXPECT_FALSE(DisplayPanel::IsShown(entry->Group()));
    // The frame that hides the panel lowers nothing; one more step would have left 0.5.
    EXPECT_FLOAT_EQ(entry->imageBelow->FillAmount(), 0.75f) << "left as it was";
}

TEST_F(StatusBarTest, TheEntryPanelCatchesTouchesWhileItRunsAndStartsAfreshWhenAskedAgain) {
    ShowControls();
    EventCounter* counter = CountInput();
    entry->EffectDisplayLoadScenesPlay();
    Tap(kJump);
    EXPECT_EQ(counter->jumps, 0) << "the cover lies over the jump button";
    Frames(10);
    entry->EffectDisplayLoadScenesPlay();  // restarted: back to 0.5, one routine only
    EXPECT_NEAR(entry->imageOn->FillAmount(), 0.48f, 1e-5f);
    Frame();
    // Tells one routine from two: if the first were still running, this frame would take off 0.04
    // and leave 0.44.
    EXPECT_NEAR(entry->imageOn->FillAmount(), 0.46f, 1e-5f);
    // More than enough: from 0.46 it takes 23 frames to reach 0 and one more to hide the panel.
    Frames(30);
    EXPECT_FALSE(DisplayPanel::IsShown(entry->Group()));
    Tap(kJump);
    EXPECT_EQ(counter->jumps, 1);
}

TEST_F(StatusBarTest, NumbersAreWrittenAsPlainDecimalDigits) {
    struct Case {
        int value;
        const char* text;
    } cases[] = {{0, "0"}, {7, "7"}, {12345, "12345"}, {-40, "-40"}, {2147483647, "2147483647"}};
    for (auto c : cases) {
        SCOPED_TRACE(c.text);
        bar->ShowCoin(c.value);
        bar->ShowPoint(c.value + 1);
        EXPECT_EQ(TextOf(bar->textCoin), c.text);
        EXPECT_EQ(TextOf(bar->textPoint), std::to_string(c.value + 1));
    }
}

TEST_F(StatusBarTest, EachStockGoesToItsHerosLabelAndTheAttackButtonFollowsTheLastReport) {
    bar->ShowBullet(5, CharacterHero::HeroRed);
    bar->ShowBullet(6, CharacterHero::HeroBlue);
    bar->ShowBullet(0, CharacterHero::HeroGreen);
    EXPECT_EQ(TextOf(bar->textBulletRed), "5");
    EXPECT_EQ(TextOf(bar->textBulletBlue), "6");
    EXPECT_EQ(TextOf(bar->textBulletGreen), "0");
    EXPECT_FALSE(controls->BT_Attack->Enabled()) << "the green stock, reported last, is empty";

    // A report for another hero switches the button back on although the green stock is still 0;
    // only the latest number counts.
    bar->ShowBullet(4, CharacterHero::HeroBlue);
    EXPECT_TRUE(controls->BT_Attack->Enabled());
    bar->ShowBullet(0, CharacterHero::HeroGreen);
    EXPECT_FALSE(controls->BT_Attack->Enabled());

    // No hero: only the attack button changes.
    bar->ShowBullet(9, CharacterHero::Null);
    EXPECT_TRUE(controls->BT_Attack->Enabled());
    // A value outside the enum has the same effect as Null: no label changes, and the button still
    // follows the number.
    bar->ShowBullet(0, static_cast<CharacterHero>(7));
    EXPECT_FALSE(controls->BT_Attack->Enabled());
    EXPECT_EQ(TextOf(bar->textBulletRed), "5");
    EXPECT_EQ(TextOf(bar->textBulletBlue), "4");
    EXPECT_EQ(TextOf(bar->textBulletGreen), "0");
}

TEST_F(StatusBarTest, LifeMarkersAreTintedByTheLivesLeft) {
    const eng::Color F = kFull, E = kEffete;
    struct Case {
        // The order mixes falls, rises and jumps, so each count has to set all three markers and
        // not just the one next to the last change.
        int lives;
        std::vector<eng::Color> tints;
    } cases[] = {{3, {F, F, F}}, {0, {E, E, E}}, {2, {F, F, E}}, {1, {F, E, E}}, {3, {F, F, F}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lives);
        bar->ShowHealth(c.lives);
        EXPECT_EQ(Tints(), c.tints);
    }
    bar->ShowHealth(0);
    bar->ShowHealth(2);
    EXPECT_EQ(Tints(), (std::vector<eng::Color>{F, F, E}));

    for (int wrong : {-1, 4, 100}) {
        SCOPED_TRACE(wrong);
        // Cleared in each round, so the message found below comes from this call and not from the
        // previous wrong value.
        Log::Clear();
        bar->ShowHealth(wrong);
        EXPECT_TRUE(Log::Contains("quit"));
        // The tints still show the 2 lives set before the loop; a count outside 0 to 3 is reported
        // and otherwise ignored.
        EXPECT_EQ(Tints(), (std::vector<eng::Color>{F, F, E})) << "unchanged";
    }
}

TEST_F(StatusBarTest, ALostLifesMarkerPopsAboutItsCentreAndSettlesBack) {
    bar->ShowHealth(3);  // the first count shown is no loss
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(bar->HealthPopping(i));
    eng::RectLayout* marker = bar->imageHealth_3->GetObject()->GetComponent<eng::RectLayout>();
    // Measured before the loss, as the reference for both the centre during the pop and the exact
    // place afterwards.
    const eng::Rect rest = marker->ScreenRect();
    const eng::Vec2 centre{rest.x + rest.width / 2, rest.y + rest.height / 2};

    bar->ShowHealth(2);
    // The index is one less than the marker's number: going from 3 lives to 2 pops index 2, which
    // is imageHealth_3.
    EXPECT_TRUE(bar->HealthPopping(2));
    EXPECT_FALSE(bar->HealthPopping(1));
    float widest = 0;
    // Bounded at 60 frames, so a pop that never ends fails the check after the loop instead of
    // hanging.
    for (int i = 0; i < 60 && bar->HealthPopping(2); ++i) {
        Frame();
        const eng::Rect r = marker->ScreenRect();
        widest = std::max(widest, r.width);
        // The marker must grow evenly to both sides: one 10 wide that swells to 14 has to move its
        // left edge by 2 to keep its centre.
        EXPECT_NEAR(r.x + r.width / 2, centre.x, 0.01f);
        EXPECT_NEAR(r.y + r.height / 2, centre.y, 0.01f);
    }
    EXPECT_FALSE(bar->HealthPopping(2));
    // Ensures that there was a visible pop; without it a marker that never changed size would pass
    // the centre checks.
    EXPECT_GT(widest, rest.width * 1.4f);
    const eng::Rect after = marker->ScreenRect();
    EXPECT_FLOAT_EQ(after.width, rest.width);
    EXPECT_FLOAT_EQ(after.x, rest.x);
    EXPECT_FLOAT_EQ(after.y, rest.y);

    // The same count again, or a life won back, pops nothing; two lives at once pop two.
    bar->ShowHealth(2);
    bar->ShowHealth(3);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(bar->HealthPopping(i));
    // From 3 lives to 1 the second and third markers are lost in one call, and both must pop.
    bar->ShowHealth(1);
    EXPECT_TRUE(bar->HealthPopping(1));
    EXPECT_TRUE(bar->HealthPopping(2));
}

TEST_F(StatusBarTest, PortraitsFollowTheActiveHero) {
    bar->ShowSurfaceCharacterBlue();
    EXPECT_EQ(bar->imageCharacter->GetSprite(), &portraitBlue);
    bar->ShowSurfaceCharacterGreen();
    EXPECT_EQ(bar->imageCharacter->GetSprite(), &portraitGreen);
    bar->ShowSurfaceCharacterRed();
    EXPECT_EQ(bar->imageCharacter->GetSprite(), &portraitRed);
}

TEST_F(StatusBarTest, TheBarIsOnlyEverDrawnNeverTouched) {
    bar->OffDisplayAttributePlayer();
    bar->OnDisplayAttributePlayer();
    EXPECT_FLOAT_EQ(bar->Group()->Alpha(), 1);
    EXPECT_FALSE(bar->Group()->Interactable());
    EXPECT_FALSE(bar->Group()->BlocksInput());
    // Shown after a panel had been fully shown, only the opacity is raised.
    DisplayPanel::Show(bar->Group());
    // Hiding clears the input flags that the full Show had set, and showing the bar again must not
    // bring them back.
    bar->OffDisplayAttributePlayer();
    bar->OnDisplayAttributePlayer();
    EXPECT_FALSE(bar->Group()->Interactable());
    EXPECT_FALSE(bar->Group()->BlocksInput());
}

// Separate from StatusBarTest because the number of markers must be given to Build, which that
// fixture already calls in its SetUp.
struct HealthMaxTest : UiLevelTest, ::testing::WithParamInterface<int> {};

TEST_P(HealthMaxTest, TheBarStartsHiddenWithItsNumberOfMarkersDrawn) {
    const int max = GetParam();
    Build({.numberHealthMax = max, .playerHub = false, .levelState = false});
    // Nothing has hidden the displays here, so this is the state the bar takes on by itself at the
    // start.
    EXPECT_FLOAT_EQ(bar->Group()->Alpha(), 0);
    EXPECT_FALSE(bar->Group()->BlocksInput());
    const bool inRange = max >= 1 && max <= 3;
    EXPECT_TRUE(bar->imageHealth_1->Enabled());
    // A maximum of 1 draws the first marker only and 2 draws the first two. Outside 1 to 3 no
    // marker is switched off, so 0 and 5 both leave all three drawn.
    EXPECT_EQ(bar->imageHealth_2->Enabled(), !inRange || max >= 2);
    EXPECT_EQ(bar->imageHealth_3->Enabled(), !inRange || max >= 3);
    // The tint does not care whether a marker is drawn.
    bar->ShowHealth(3);
    EXPECT_EQ(bar->imageHealth_3->GetColor(), kFull);
    bar->ShowHealth(2);
    EXPECT_EQ(bar->imageHealth_3->GetColor(), kEffete);
}

// 0 and 5 lie on either side of the valid range of 1 to 3.
INSTANTIATE_TEST_SUITE_P(Markers, HealthMaxTest, ::testing::Values(1, 2, 3, 0, 5));

}  // namespace
}  // namespace uileveltest
