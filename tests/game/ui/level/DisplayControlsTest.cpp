// The control panel: its buttons and desktop keys, hero selection with its lock, the attack
// button and the hero marks, driven frame by frame with injected touches and keys.
#include "UiLevelTestSupport.h"

namespace uileveltest {
namespace {

using eng::Log;

// Hides every display and then shows the control panel alone, with 3 red, 2 blue and 0 green
// bullets, so that choosing red or blue draws the attack button and choosing green hides it. No
// hero is chosen yet. Tests act through injected taps and keys, or call the panel's handlers
// directly when no frame may pass in between, and read the result from the panel, the player and
// the bar.
struct ControlsTest : UiLevelTest {
    void SetUp() override {
        UiLevelTest::SetUp();
        Build();
        hub->OffAllDisplay();
        ShowControls();
        SetStocks(3, 2, 0);
        Frame();  // the panel's first-frame step unlocks it
    }
    /// Marks of the red, blue and green buttons: 's' selected (drawn in full with its ring),
    /// 'n' normal (in full, no ring); '?' anything else, a faded button above all.
    std::string Marks() const {
        std::string out;
        const std::pair<eng::Object*, eng::Image*> heroes[] = {
            {buttons.heroRed, controls->ringSelectionHeroRed.Get()},
            {buttons.heroBlue, controls->ringSelectionHeroBlue.Get()},
            {buttons.heroGreen, controls->ringSelectionHeroGreen.Get()}};
        for (auto [b, ring] : heroes) {
            // The colour is tested before the ring, so a faded button gives '?' even with its ring
            // on and can match none of the expected strings.
            const bool full = Image(b)->GetColor() == DisplayButtonScreenMain::kColorFull;
            out += !full ? '?' : ring->Enabled() ? 's' : 'n';
        }
        return out;
    }
    CharacterHero Active() const { return player->characterHero; }
};

TEST_F(ControlsTest, JumpAndAttackGoThroughTheInputHubByTouchAndByKey) {
    EventCounter* counter = CountInput();
    Tap(kJump);
    Tap(kAttack);
    Tap(kAttack);
    EXPECT_EQ(counter->jumps, 1);
    EXPECT_EQ(counter->attacks, 2);
    Key(eng::Key::Space);
    Key(eng::Key::J);
    EXPECT_EQ(counter->jumps, 2);
    EXPECT_EQ(counter->attacks, 3);
    // A key held down acts once, on the frame it goes down.
    eng::Input::PressKey(eng::Key::Space);
    // The count may rise only from 2 to 3 here. A panel that acted on the held state would add a
    // jump on each of the five frames.
    Frames(5);
    eng::Input::ReleaseKey(eng::Key::Space);
    Frame();
    EXPECT_EQ(counter->jumps, 3);
}

TEST_F(ControlsTest, KeysAreDeadWhereverTheButtonsAre) {
    EventCounter* counter = CountInput();
    // The attack button, the jump and a hero key are all tried because each key must follow its
    // own button. The hero stays Null since the fixture has chosen none.
    controls->OffDisplayButtonScreenMain();
    Tap(kJump);
    Key(eng::Key::Space);
    Key(eng::Key::Num2);
    EXPECT_EQ(counter->jumps, 0) << "hidden panel";
    EXPECT_EQ(Active(), CharacterHero::Null);

    controls->OnDisplayButtonScreenMain();
    controls->EffectButtonAttack(false);
    Tap(kAttack);
    Key(eng::Key::J);
    EXPECT_EQ(counter->attacks, 0) << "the attack button is not drawn";

    // A result screen shown over the controls catches touches and keys alike.
    controls->EffectButtonAttack(true);
    over->ShowDisplayGameOver(5);
    Tap(kAttack);
    Key(eng::Key::J);
    EXPECT_EQ(counter->attacks, 0);
    // The press after closing shows that the zero above came from the covering screen and not from
    // a dead key or a hidden attack button.
    over->OffDisplayGameOver();
    Key(eng::Key::J);
    EXPECT_EQ(counter->attacks, 1);
}

TEST_F(ControlsTest, WithoutAnInputHubJumpAndAttackDoNothing) {
    EventCounter* counter = CountInput();
    // The hub goes at once, not at the end of a frame, so the very next tap already finds none.
    rt->RemoveImmediate(control->GetObject());
    Tap(kJump);
    Key(eng::Key::J);
    EXPECT_EQ(counter->jumps + counter->attacks, 0);
}

TEST_F(ControlsTest, TheShopButtonLogsOpenShop) {
    Tap(kShop);
    EXPECT_TRUE(Log::Contains("Open Shop"));
    // Without the clear, the entry left by the first tap would make the second check fail.
    Log::Clear();
    controls->OffDisplayButtonScreenMain();
    Tap(kShop);
    EXPECT_FALSE(Log::Contains("Open Shop")) << "a hidden panel takes no touches";
}

TEST_F(ControlsTest, HeroButtonsSwitchTheHeroAndSetTheAttackButtonFromItsStock) {
    // The key is used only where the button is null. The rows run on one panel, each from the
    // state the last one left, and neighbouring rows name different heroes, because a press for
    // the active hero would start no lock. The attack column follows the stocks 3, 2 and 0.
    struct Case {
        const char* name;
        const Place* button;
        eng::Key key;
        CharacterHero hero;
        const char* marks;
        bool attack;
    } cases[] = {
        {"red by touch", &kHeroRed, eng::Key::Num1, CharacterHero::HeroRed, "snn", true},
        {"green by key", nullptr, eng::Key::Num3, CharacterHero::HeroGreen, "nns", false},
        {"blue by touch", &kHeroBlue, eng::Key::Num2, CharacterHero::HeroBlue, "nsn", true},
        {"red by key", nullptr, eng::Key::Num1, CharacterHero::HeroRed, "snn", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.button)
            Tap(*c.button);
        else
            Key(c.key);
        EXPECT_EQ(Active(), c.hero);
        EXPECT_EQ(Marks(), c.marks);
        EXPECT_EQ(bar->imageCharacter->GetSprite(), c.hero == CharacterHero::HeroRed ? &portraitRed
                                                    : c.hero == CharacterHero::HeroBlue
                                                        ? &portraitBlue
                                                        : &portraitGreen);
        EXPECT_EQ(controls->BT_Attack->Enabled(), c.attack);
        EXPECT_TRUE(controls->isTimeDelay);
        // Five frames of 1/60 s make about 0.083 s, enough for three physics steps of 0.02 s.
        // Without this wait the next row's press would be dropped.
        Frames(5);  // the 0.05 s lock runs out
        EXPECT_FALSE(controls->isTimeDelay);
    }
}

TEST_F(ControlsTest, TheLockLastsTheFewestPhysicsStepsThatExceedTheDelay) {
    // 0.05 s with 0.02 s steps: two steps (0.04) keep it, the third (0.06) ends it.
    controls->EventButtonSelectionHeroRed();
    ASSERT_TRUE(controls->isTimeDelay);
    rt->Frame(0.02f);
    rt->Frame(0.02f);
    EXPECT_TRUE(controls->isTimeDelay);
    EXPECT_NEAR(controls->timeDelayChangeHeroCurrent, 0.04f, 1e-6f);
    rt->Frame(0.02f);
    EXPECT_FALSE(controls->isTimeDelay);
    EXPECT_FLOAT_EQ(controls->timeDelayChangeHeroCurrent, 0);
    rt->Frame(0.02f);
    EXPECT_FLOAT_EQ(controls->timeDelayChangeHeroCurrent, 0) << "counts only while locked";
}

TEST_F(ControlsTest, APressDuringTheLockIsDroppedAttackButtonIncluded) {
    controls->EventButtonSelectionHeroGreen();  // empty stock: attack hidden, locked
    ASSERT_FALSE(controls->BT_Attack->Enabled());
    Key(eng::Key::Num1);  // within the lock (the key's two frames take 2 of 3 steps or fewer)
    EXPECT_EQ(Active(), CharacterHero::HeroGreen);
    EXPECT_EQ(Marks(), "nns");
    EXPECT_FALSE(controls->BT_Attack->Enabled()) << "the dropped press sets nothing";
    // Four frames add about 0.067 s to the time the dropped key press took, so the lock is over
    // before the same key is tried again.
    Frames(4);
    Key(eng::Key::Num1);
    EXPECT_EQ(Active(), CharacterHero::HeroRed) << "not queued, but taken once unlocked";
    EXPECT_TRUE(controls->BT_Attack->Enabled());
}

TEST_F(ControlsTest, TheActiveHerosButtonStartsNoLockButSetsTheAttackButton) {
    controls->EventButtonSelectionHeroBlue();
    Frames(5);
    ASSERT_FALSE(controls->isTimeDelay);
    // The stock is written straight into the game data, so nothing tells the panel about it. With
    // the button drawn by hand on the next line, only the press itself can hide it, which shows
    // that the handler reads the stock even when the hero stays the same.
    game->gameData.bulletHeroBlue = 0;
    controls->EffectButtonAttack(true);
    controls->EventButtonSelectionHeroBlue();
    EXPECT_EQ(Active(), CharacterHero::HeroBlue);
    EXPECT_FALSE(controls->isTimeDelay);
    EXPECT_FALSE(controls->BT_Attack->Enabled());
    game->gameData.bulletHeroBlue = 1;
    controls->EventButtonSelectionHeroBlue();
    EXPECT_TRUE(controls->BT_Attack->Enabled());
}

TEST_F(ControlsTest, AnEmptyHeroCanBeChosenAndALaterStockDrawsTheAttackButtonAgain) {
    controls->EventButtonSelectionHeroGreen();
    EXPECT_EQ(Active(), CharacterHero::HeroGreen);
    EXPECT_FALSE(controls->BT_Attack->Enabled());
    // Green is still active with no bullets. The button follows the amount just reported, not the
    // stock of the active hero.
    bar->ShowBullet(1, CharacterHero::HeroRed);  // any hero's stock above 0
    EXPECT_TRUE(controls->BT_Attack->Enabled());
}

TEST_F(ControlsTest, TheLockWaitsWhileTheGameClockIsStopped) {
    controls->EventButtonSelectionHeroRed();
    // The lock counts physics steps, and none run at time scale 0. Thirty frames would otherwise
    // end it several times over.
    eng::Time::timeScale = 0;
    Frames(30);
    EXPECT_TRUE(controls->isTimeDelay);
    controls->EventButtonSelectionHeroBlue();
    EXPECT_EQ(Active(), CharacterHero::HeroRed);
    eng::Time::timeScale = 1;
    Frames(5);
    EXPECT_FALSE(controls->isTimeDelay);
}

TEST_F(ControlsTest, MarksFollowTheGivenHero) {
    // A value that names no hero marks red, while Null marks none, so the two cases must stay
    // apart.
    struct Case {
        CharacterHero hero;
        const char* marks;
    } cases[] = {{CharacterHero::HeroBlue, "nsn"},
                 {CharacterHero::HeroGreen, "nns"},
                 {CharacterHero::HeroRed, "snn"},
                 {static_cast<CharacterHero>(9), "snn"},
                 {CharacterHero::Null, "nnn"}};
    for (auto c : cases) {
        SCOPED_TRACE(c.marks);
        controls->EffectButtonSelectionHero(c.hero);
        EXPECT_EQ(Marks(), c.marks);
    }
    // The picture itself never changes.
    EXPECT_EQ(Image(buttons.heroRed)->GetSprite(), nullptr);
}

TEST_F(ControlsTest, ClearingTheHeroDrawsEveryHeroButtonFull) {
    controls->EventButtonSelectionHeroRed();
    // The change is made on the player, not on the panel, so the marks are right only if the
    // player's change reaches the panel.
    player->ChangeHero(CharacterHero::Null);
    EXPECT_EQ(Marks(), "nnn");
}

TEST_F(ControlsTest, NewlyCreatedControlsStartUnlocked) {
    auto* fresh =
        rt->CreateObject("More Controls", canvasObject)->AddComponent<DisplayButtonScreenMain>();
    // The fixture's own panel has already had its first frame, so a second one is needed. Its lock
    // fields are set wrong before that frame, which has to clear both.
    fresh->isTimeDelay = true;
    fresh->timeDelayChangeHeroCurrent = 0.3f;
    Frame();
    EXPECT_FALSE(fresh->isTimeDelay);
    EXPECT_FLOAT_EQ(fresh->timeDelayChangeHeroCurrent, 0);
}

}  // namespace
}  // namespace uileveltest
