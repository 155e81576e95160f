// The pause screen in the test level: it stops the game clock and shows the banner while open,
// resumes, leads home, restarts the level through the loading screen and switches the sound.
#include "PauseShopTestSupport.h"
#include "engine/audio/AudioClip.h"
#include "engine/platform/Platform.h"
#include "game/ui/level/DisplayGameFinish.h"
#include "game/ui/level/DisplayNotificationManager.h"

namespace pauseshoptest {
namespace {

// Starts each test with the level already in play, since the hero must be running and leaving the
// app opens the pause screen only then. The tests open and close the screen by touch, by Escape,
// by an app pause or by direct calls. They then compare the panel, the banner and the engine's
// time scale, which have to change together.
struct PauseTest : PauseShopTest {
    void SetUp() override {
        PauseShopTest::SetUp();
        PlayBegins();
    }
    eng::Image* SoundButton() const { return pause->imageBTSound.Get(); }
};

TEST_F(PauseTest, ThePauseButtonStopsTheGameUntilResume) {
    EXPECT_FALSE(DisplayPanel::IsShown(pause->Group())) << "hidden at the level start";
    eng::Object* hero = player->tfHeroPlay.Get();
    ASSERT_NE(hero, nullptr);

    Tap("Controls/Pause");
    EXPECT_TRUE(DisplayPanel::IsShown(pause->Group()));
    EXPECT_FLOAT_EQ(eng::Time::timeScale, 0);
    EXPECT_TRUE(BannerShown());
    // Time and position are taken after the screen has opened, so they can be compared exactly,
    // with no allowance for a last moving frame.
    const double time = eng::Time::time;
    const eng::Vec3 at = hero->Position();
    Step(50);
    EXPECT_EQ(eng::Time::time, time) << "game time stands still";
    EXPECT_EQ(hero->Position(), at) << "no physics step moves the hero";
    // This rules out physics steps that ran but happened to leave the hero in place.
    EXPECT_EQ(rt().StepsLastFrame(), 0);

    Tap("Other/Pause/Resume");
    EXPECT_FALSE(DisplayPanel::IsShown(pause->Group()));
    EXPECT_FLOAT_EQ(eng::Time::timeScale, 1);
    EXPECT_FALSE(BannerShown());
    Step(10);
    EXPECT_GT(eng::Time::time, time);
    EXPECT_GT(hero->Position().x, at.x) << "the run goes on";
}

TEST_F(PauseTest, GoingAwayDuringPlayOpensThePauseScreenAndSavesUntilThePlayerResumes) {
    eng::Object* hero = player->tfHeroPlay.Get();
    ASSERT_NE(hero, nullptr);
    // The level starts with 100 coins, so 5 more must give 105 in storage. The value is read back
    // from storage below, not from the running level.
    level->PlussCoin(5);
    rt().ApplicationPause(true);
    EXPECT_TRUE(DisplayPanel::IsShown(pause->Group()));
    EXPECT_FLOAT_EQ(eng::Time::timeScale, 0);
    EXPECT_TRUE(BannerShown());
    EXPECT_EQ(GameManager::LoadForDisplay().coin, 105) << "the coins reached storage";

    // Nothing of the level runs while away, nor after coming back until the player resumes.
    const double time = eng::Time::time;
    const eng::Vec3 at = hero->Position();
    Step(30);
    rt().ApplicationPause(false);
    Step(30);
    EXPECT_TRUE(DisplayPanel::IsShown(pause->Group()));
    EXPECT_EQ(eng::Time::time, time);
    EXPECT_EQ(hero->Position(), at);

    Tap("Other/Pause/Resume");
    Step(10);
    EXPECT_GT(hero->Position().x, at.x) << "the run goes on";
}

TEST_F(PauseTest, GoingAwayWhenTheLevelHasEndedOrTheShopIsOpenOnlySaves) {
    // Two reasons for not opening the screen are tried in one level: first the open shop, then the
    // ended game. In both cases the app pause must still save.
    Tap("Controls/Shop");
    ASSERT_TRUE(DisplayPanel::IsShown(shop->Group()));
    rt().ApplicationPause(true);
    rt().ApplicationPause(false);
    EXPECT_FALSE(DisplayPanel::IsShown(pause->Group())) << "the shop holds the level already";
    Tap("Other/Shop/Close");
    // The clock has to run again before the second half, otherwise the game over would be tried in
    // a level still held by the shop.
    ASSERT_FLOAT_EQ(eng::Time::timeScale, 1);

    level->PlussCoin(9);
    level->GameOver();
    rt().ApplicationPause(true);
    EXPECT_FALSE(DisplayPanel::IsShown(pause->Group())) << "no pause over a result screen";
    EXPECT_EQ(GameManager::LoadForDisplay().coin, 109);
}

TEST_F(PauseTest, EscapeOpensThePauseScreenAndTheNextEscapeResumes) {
    // The pause button and the resume button both answer to Escape. If one press reached both, the
    // screen would open and close again at once and the time scale would be back at 1.
    Key(eng::Key::Escape);
    EXPECT_TRUE(DisplayPanel::IsShown(pause->Group()))
        << "the press opens the screen and is used up: the screen's own Escape waits";
    EXPECT_FLOAT_EQ(eng::Time::timeScale, 0);
    EXPECT_TRUE(BannerShown());
    // The open screen covers the pause button; Escape now goes to its resume button.
    Key(eng::Key::Escape);
    EXPECT_FALSE(DisplayPanel::IsShown(pause->Group()));
    EXPECT_FLOAT_EQ(eng::Time::timeScale, 1);
    Key(eng::Key::Escape);
    EXPECT_TRUE(DisplayPanel::IsShown(pause->Group())) << "and again";
}

TEST_F(PauseTest, OpeningAppliesTheSoundSwitchAgain) {
    eng::AudioSource* music = Music();
    ASSERT_NE(music, nullptr);
    ASSERT_NE(music->Clip(), nullptr) << "the level plays its music";

    // On: the switch is applied again, so music stopped behind the manager's back restarts.
    music->Stop();
    pause->OnDisplayGamePause();
    EXPECT_TRUE(SoundManager::instance->isSound);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_EQ(SoundButton()->GetSprite(), pause->spriteOnSound);
    // The screen is closed so that the second opening runs its whole path again, this time with
    // the switch off.
    pause->OffDisplayGamePause();

    // Off: OffSound again, which stops whatever still plays.
    SoundManager::instance->isSound = false;
    // Setting the flag alone stops nothing. Play makes sure the music is sounding, so the check
    // below can pass only if opening the screen stops it.
    music->Play();
    pause->OnDisplayGamePause();
    EXPECT_FALSE(SoundManager::instance->isSound);
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_EQ(SoundButton()->GetSprite(), pause->spriteOffSound);
}

TEST_F(PauseTest, OpeningThePauseScreenLetsTheMusicPlayOn) {
    eng::AudioSource* music = Music();
    ASSERT_TRUE(music->IsPlaying());
    Step(30);
    const float at = music->Time();
    // The music must be well past its start here. A restart would put its position near 0, below
    // the remembered one, and the comparison could not tell that from a position of 0.
    ASSERT_GT(at, 0.3f);
    Tap("Controls/Pause");
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_GE(music->Time(), at) << "not started again from its beginning";
    Tap("Other/Pause/Resume");
    EXPECT_GE(music->Time(), at);
}

TEST_F(PauseTest, TheSoundButtonFlipsTheSwitchWhichIsStoredWhenTheAppPauses) {
    Tap("Controls/Pause");
    ASSERT_TRUE(Music()->IsPlaying());
    // With equal pictures the sprite checks below would pass whichever way the switch stood.
    ASSERT_NE(pause->spriteOnSound, pause->spriteOffSound);

    Tap("Other/Pause/Sound");
    EXPECT_FALSE(SoundManager::instance->isSound);
    EXPECT_EQ(SoundButton()->GetSprite(), pause->spriteOffSound);
    EXPECT_FALSE(Music()->IsPlaying());
    rt().ApplicationPause(true);
    // The default of -1 tells a switch stored as off, 0, from one that was never stored.
    EXPECT_EQ(eng::Platform::Prefs().GetInt("isSound", -1), 0);
    rt().ApplicationPause(false);

    Tap("Other/Pause/Sound");
    EXPECT_TRUE(SoundManager::instance->isSound);
    EXPECT_EQ(SoundButton()->GetSprite(), pause->spriteOnSound);
    EXPECT_TRUE(Music()->IsPlaying());
    // The first change was stored by an app pause. This one goes through quitting, so both ways
    // out are covered.
    rt().ApplicationQuit();
    EXPECT_EQ(eng::Platform::Prefs().GetInt("isSound", -1), 1);
    EXPECT_TRUE(DisplayPanel::IsShown(pause->Group())) << "the switch leaves the screen open";
}

TEST_F(PauseTest, ButtonsAndStarsPlayTheirSoundsThroughTheSoundManagerUnlessItIsOff) {
    // Counts the sound manager's sources that are playing the named clip. The test for a clip
    // stands before the read of its name, so a source without one is passed over.
    auto playing = [](const std::string& clip) {
        int n = 0;
        for (eng::AudioSource* s :
             SoundManager::instance->GetObject()->GetComponentsInChildren<eng::AudioSource>(true))
            n += s->IsPlaying() && s->Clip() && s->Clip()->Name() == clip;
        return n;
    };
    Tap("Controls/Pause");
    EXPECT_EQ(playing("audio/sfx/button.wav"), 1);
    Tap("Other/Pause/Resume");
    // At least one, not exactly one, because the click of the pause button may still be sounding
    // beside that of the resume button.
    EXPECT_GE(playing("audio/sfx/button.wav"), 1);

    DisplayGameFinish* finish = hub->displayNotificationManager->displayGameFinish.Get();
    finish->ShowDisplayFinish(3, 90);
    for (int star = 1; star <= 3; ++star) {
        SCOPED_TRACE(star);
        // Stepping stops on the very frame the star shows, while its chime has just begun. The
        // limit of 60 frames ends the loop if the star never comes, and the next line then reports
        // it.
        for (int i = 0; i < 60 && finish->starCurrent < star; ++i) Step();
        ASSERT_EQ(finish->starCurrent, star);
        EXPECT_GE(playing("audio/sfx/star.wav"), 1) << "each star chimes as it shows";
    }
    finish->OffDisplayGameFinish();
    Step(60);

    // The sound switch silences them like every other effect.
    SoundManager::instance->OffSound();
    Tap("Controls/Pause");
    Tap("Other/Pause/Resume");
    finish->ShowDisplayFinish(3, 90);
    Step(120);
    // The reveal has to run to its end here as well, otherwise the silence checked next would
    // prove nothing.
    EXPECT_EQ(finish->starCurrent, 3);
    EXPECT_EQ(playing("audio/sfx/button.wav") + playing("audio/sfx/star.wav"), 0);
}

TEST_F(PauseTest, HomeClosesTheScreenAndLoadsTheMenu) {
    Tap("Controls/Pause");
    Tap("Other/Pause/Home");
    EXPECT_FALSE(DisplayPanel::IsShown(pause->Group()));
    EXPECT_FLOAT_EQ(eng::Time::timeScale, 1);
    EXPECT_FALSE(BannerShown());
    // The panel, the clock and the banner are checked straight after the tap, but the scene
    // request is given a few frames to arrive.
    Step(3);
    ASSERT_FALSE(scenesAsked.empty());
    EXPECT_EQ(scenesAsked.back(), "Menu Game");
}

TEST_F(PauseTest, RestartStopsPlayAndReloadsTheLevelBehindTheLoadingScreen) {
    LevelManager* levels = LevelManager::instance.Get();
    LoadingScenes* loading = LoadingScenes::instance.Get();
    ASSERT_TRUE(levels && loading);
    // The level index counts from 1, so index 1 uses entry 0 of the list. The name is that of the
    // test scene, so that the reload can succeed.
    levels->allLevelGame.at(0).nameScenesLoad = "Test Level";
    levels->indexLevelLoadScene = 1;
    PlayerControlManager* control = PlayerControlManager::instance.Get();
    ASSERT_TRUE(control->isPlayControl);
    // Restart must ask for exactly one scene. Earlier requests stay in the list, so the number is
    // compared with this one.
    const size_t loadsBefore = scenesAsked.size();

    Tap("Controls/Pause");
    Tap("Other/Pause/Restart");
    EXPECT_FALSE(GameLevelManager::isPlayGame);
    EXPECT_FALSE(control->isPlayControl);
    EXPECT_TRUE(loading->IsLoading()) << "the loading screen has started";
    EXPECT_FALSE(DisplayPanel::IsShown(pause->Group()));
    EXPECT_FLOAT_EQ(eng::Time::timeScale, 1) << "the fades and the load need a running clock";
    EXPECT_FALSE(BannerShown());

    // The reference turns false once the old level is destroyed, which a plain pointer could not
    // show. The fixture's own pointers are stale from the load until Capture fetches them anew.
    eng::Ref<GameLevelManager> oldLevel(level);
    for (int i = 0; i < 600 && loading->IsLoading(); ++i) Step();
    EXPECT_FALSE(loading->IsLoading());
    ASSERT_EQ(scenesAsked.size(), loadsBefore + 1);
    EXPECT_EQ(scenesAsked.back(), "Test Level");
    EXPECT_FALSE(oldLevel) << "the old level went with its scene";
    Capture();
    EXPECT_NE(level, oldLevel.Get());
    PlayBegins();  // the new level starts afresh
}

}  // namespace
}  // namespace pauseshoptest
