/*
 * Checks the sound manager through the state of the audio sources it drives: clip, volume, looping
 * and playing. Scene data builds one background source and a numbered pool of effect sources, the
 * clips are silent ones of known length, and running frames of 1/60 s moves playback and timed
 * waits along. The on/off switch lives in the platform's preferences, so some tests store it,
 * restart the app and build the manager anew. After a restart the audio system has to be added
 * again before a manager is built.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ServicesTestSupport.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Time.h"
#include "game/services/SoundManager.h"

namespace {

using servicetest::Json;

class SoundManagerTest : public servicetest::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        AddAudio();
    }
    // Kept apart from SetUp because Restart registers the types again but adds no audio system;
    // tests that build a manager after a restart call this first.
    void AddAudio() { rt->AddSystem(std::make_unique<eng::AudioSystem>(false)); }

    /// The run-wide sound manager with a looping background source and a pool of `pool`
    /// effect sources, as the menu scene places it.
    SoundManager* Create(int pool = 2) {
        // Made an array explicitly: with a pool of 0 nothing is pushed, and a plain Json would
        // stay null instead of becoming an empty list.
        Json sources = Json::array();
        Json children =
            Json::array({{{"name", "Background"},
                          {"components",
                           {{{"type", "AudioSource"}, {"loop", true}, {"playOnAwake", false}}}}}});
        for (int i = 1; i <= pool; ++i) {
            const std::string name = "Sfx " + std::to_string(i);
            // The path names the child through its parent, and the list's order is the pool's
            // order: "Sound/Sfx 1" comes first, so Sfx(1) is the source tried first.
            sources.push_back("Sound/" + name);
            children.push_back(
                {{"name", name},
                 {"components", {{{"type", "AudioSource"}, {"playOnAwake", false}}}}});
        }
        Build({{{"name", "Sound"},
                {"components",
                 {{{"type", "SoundManager"},
                   {"isScriptMain", true},
                   {"aSBackGround", "Sound/Background"},
                   {"aS_Sfx", sources}}}},
                {"children", children}}});
        // This is the registered instance, not necessarily the object just built: when a manager
        // was kept from an earlier scene, that one comes back.
        return SoundManager::instance.Get();
    }
    eng::AudioSource* Background() {
        return rt->FindObject("Background")->GetComponent<eng::AudioSource>();
    }
    eng::AudioSource* Sfx(int i) {
        return rt->FindObject("Sfx " + std::to_string(i))->GetComponent<eng::AudioSource>();
    }
    /// Stores the switch as a previous run would have left it.
    void StoreSwitch(int value) {
        eng::Platform::Prefs().SetInt("isSound", value);
        // Saved at once, since the value has to be on storage before a restart reads it. A failed
        // assertion here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(eng::Platform::Prefs().Save());
    }

    // The manager is handed raw pointers, so the fixture owns the clips for the whole test,
    // restarts included. Their lengths matter to the frame counts below: 0.5 s is over after 30
    // frames, while 2 s of music outlasts them all.
    std::unique_ptr<eng::AudioClip> music = Clip("music", 2);
    std::unique_ptr<eng::AudioClip> otherMusic = Clip("other music", 2);
    std::unique_ptr<eng::AudioClip> shot = Clip("shot", 0.5f);
    std::unique_ptr<eng::AudioClip> coin = Clip("coin", 0.5f);
    std::unique_ptr<eng::AudioClip> engine = Clip("engine", 0.3f);
    std::unique_ptr<eng::AudioClip> finish = Clip("finish", 1);
};

TEST_F(SoundManagerTest, TheSwitchComesFromTheStoredPreference) {
    // Absent means on; only a stored 1 means on.
    const std::pair<int, bool> cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
    SoundManager* sound = Create();
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->isSound);
    // Each round is a new start of the app, so the manager is taken from Create again; the pointer
    // obtained above belongs to the first run.
    for (auto [stored, on] : cases) {
        StoreSwitch(stored);
        Restart();
        AddAudio();
        EXPECT_EQ(Create()->isSound, on) << "stored " << stored;
    }
}

TEST_F(SoundManagerTest, EffectsTakeTheFirstFreeSourceAndAreDroppedWhenAllAreBusy) {
    SoundManager* sound = Create(2);
    sound->PlaySfx(shot.get(), 0.7f);
    EXPECT_EQ(Sfx(1)->Clip(), shot.get());
    EXPECT_FLOAT_EQ(Sfx(1)->Volume(), 0.7f);
    sound->PlaySfx(coin.get());
    EXPECT_EQ(Sfx(2)->Clip(), coin.get());
    EXPECT_FLOAT_EQ(Sfx(2)->Volume(), 1) << "the one-argument form plays at full volume";

    sound->PlaySfx(engine.get(), 0.5f);  // both busy: lost, nothing interrupted
    EXPECT_EQ(Sfx(1)->Clip(), shot.get());
    EXPECT_EQ(Sfx(2)->Clip(), coin.get());
    EXPECT_TRUE(Sfx(1)->IsPlaying());
    EXPECT_TRUE(Sfx(2)->IsPlaying());
    // Three sources are the background and the pool of two.
    EXPECT_EQ(rt->GetSystem<eng::AudioSystem>()->Sources().size(), 3u) << "no source is added";

    // 36 frames are 0.6 s, past the 0.5 s of both clips.
    Frames(36);  // both effects are over
    ASSERT_FALSE(Sfx(1)->IsPlaying());
    sound->PlaySfx(engine.get(), 0.5f);
    EXPECT_EQ(Sfx(1)->Clip(), engine.get()) << "the walk starts at the first source again";
}

TEST_F(SoundManagerTest, MissingClipsAreIgnoredByEveryPlay) {
    SoundManager* sound = Create(1);
    // Real music at 0.4 goes first, so a null clip that stopped it, replaced it or set its volume
    // to 1 would show in the checks below.
    sound->PlaySoundBG(music.get(), 0.4f);
    sound->PlaySoundBG(nullptr, 1);
    sound->PlaySfx(nullptr);
    sound->PlaySfx(nullptr, 1);
    sound->PlaySfx(nullptr, 1, 3);
    sound->PlaySfxGameNotification(nullptr, 1);
    EXPECT_EQ(Background()->Clip(), music.get());
    EXPECT_FLOAT_EQ(Background()->Volume(), 0.4f);
    EXPECT_TRUE(Background()->IsPlaying());
    EXPECT_FALSE(Sfx(1)->IsPlaying());
    EXPECT_EQ(Sfx(1)->Clip(), nullptr);
}

TEST_F(SoundManagerTest, WithTheSoundOffTheBackgroundChangesSilentlyAndOnSoundPlaysIt) {
    SoundManager* sound = Create(1);
    sound->PlaySoundBG(music.get(), 1);
    sound->OffSound();
    EXPECT_FALSE(sound->isSound);
    EXPECT_FALSE(Background()->IsPlaying());

    // While off, the background still takes the new clip and volume without starting; that is how
    // OnSound later plays the latest music rather than the one that was stopped.
    sound->PlaySoundBG(otherMusic.get(), 0.3f);
    sound->PlaySfx(shot.get(), 1);
    sound->PlaySfxGameNotification(finish.get(), 1);
    EXPECT_EQ(Background()->Clip(), otherMusic.get());
    EXPECT_FLOAT_EQ(Background()->Volume(), 0.3f);
    EXPECT_FALSE(Background()->IsPlaying());
    EXPECT_FALSE(Sfx(1)->IsPlaying()) << "no effect or notification starts while off";

    sound->OnSound();
    EXPECT_TRUE(sound->isSound);
    EXPECT_TRUE(Background()->IsPlaying());
    EXPECT_EQ(Background()->Clip(), otherMusic.get());
}

TEST_F(SoundManagerTest, MusicAlreadyPlayingPlaysOnAndOnlyANewClipStartsAfresh) {
    SoundManager* sound = Create(1);
    sound->PlaySoundBG(music.get(), 1);
    Frames(30);
    const float at = Background()->Time();
    // 30 frames are about 0.5 s; the looser bound only ensures that a restart from zero could be
    // told apart.
    ASSERT_GT(at, 0.3f);

    sound->OnSound();  // a screen applying the switch as it opens
    EXPECT_TRUE(Background()->IsPlaying());
    EXPECT_GE(Background()->Time(), at);
    sound->PlaySoundBG(music.get(), 0.5f);  // the same music asked for again
    EXPECT_GE(Background()->Time(), at);
    EXPECT_FLOAT_EQ(Background()->Volume(), 0.5f);

    // No frame runs between this call and the time check, so the new clip is still at its start.
    sound->PlaySoundBG(otherMusic.get(), 1);
    EXPECT_EQ(Background()->Clip(), otherMusic.get());
    EXPECT_TRUE(Background()->IsPlaying());
    EXPECT_LT(Background()->Time(), at) << "a new clip starts from its beginning";
}

TEST_F(SoundManagerTest, TimedEffectLoopsForItsGameTimeThenStops) {
    SoundManager* sound = Create(2);
    // The third argument is the playing time in seconds of game time, here 1.0 for a clip of 0.3
    // s, which therefore has to loop.
    sound->PlaySfx(engine.get(), 0.6f, 1.0f);
    EXPECT_TRUE(Sfx(1)->Loop());
    Frames(48);  // 0.8 s: past the clip's length, still looping
    EXPECT_TRUE(Sfx(1)->IsPlaying());

    // Game time stopped: the wait halts, the loop goes on.
    eng::Time::timeScale = 0;
    // A full second of unscaled time: a wait that ignored timeScale would reach 1.8 s and stop the
    // loop here.
    Frames(60);
    EXPECT_TRUE(Sfx(1)->IsPlaying());
    eng::Time::timeScale = 1;

    // 48 + 13 = 61 scaled frames, about 1.02 s, just past the effect's one second.
    Frames(13);
    EXPECT_FALSE(Sfx(1)->IsPlaying());
    EXPECT_FALSE(Sfx(1)->Loop());
}

TEST_F(SoundManagerTest, OffSoundStopsALoopingEffectAtOnceAndOnSoundDoesNotBringItBack) {
    SoundManager* sound = Create(2);
    sound->PlaySoundBG(music.get(), 1);
    // Ten seconds of looping cannot run out within this test, so only OffSound can have ended it.
    sound->PlaySfx(engine.get(), 1, 10);
    sound->PlaySfx(shot.get(), 1);
    sound->OffSound();
    for (int i : {1, 2}) {
        EXPECT_FALSE(Sfx(i)->IsPlaying());
        EXPECT_FALSE(Sfx(i)->Loop());
    }
    EXPECT_FALSE(Background()->IsPlaying());
    sound->OnSound();
    Frames(3);
    EXPECT_TRUE(Background()->IsPlaying());
    EXPECT_FALSE(Sfx(1)->IsPlaying());
    EXPECT_FALSE(Sfx(2)->IsPlaying());
}

TEST_F(SoundManagerTest, NotificationSilencesEverythingAndPlaysOnTheFirstSource) {
    SoundManager* sound = Create(3);
    sound->PlaySoundBG(music.get(), 1);
    sound->PlaySfx(shot.get(), 1);
    sound->PlaySfx(coin.get(), 1);
    sound->PlaySfx(engine.get(), 1);
    sound->PlaySfxGameNotification(finish.get(), 0.8f);
    EXPECT_FALSE(Background()->IsPlaying());
    EXPECT_FALSE(Sfx(2)->IsPlaying());
    EXPECT_FALSE(Sfx(3)->IsPlaying());
    EXPECT_TRUE(Sfx(1)->IsPlaying());
    EXPECT_EQ(Sfx(1)->Clip(), finish.get());
    EXPECT_FLOAT_EQ(Sfx(1)->Volume(), 0.8f);
    // 90 frames are 1.5 s, so the one-second notification has finished and still nothing brings
    // the music back.
    Frames(90);
    EXPECT_FALSE(Background()->IsPlaying()) << "the music waits for PlaySoundBG or OnSound";
}

TEST_F(SoundManagerTest, ANotificationOnASourceATimedEffectLeftLoopingPlaysOnce) {
    SoundManager* sound = Create(2);
    sound->PlaySfx(engine.get(), 1, 1.0f);
    Frames(30);
    // Half a second into the timed effect, its source is taken over while the wait for its end is
    // still pending. That wait comes due 30 frames later and must not stop the new clip.
    sound->PlaySfxGameNotification(finish.get(), 1);
    EXPECT_FALSE(Sfx(1)->Loop()) << "a notification never loops";
    Frames(40);  // the timed effect's second is up; the notification is 0.67 s in
    EXPECT_TRUE(Sfx(1)->IsPlaying()) << "the effect's end leaves the notification alone";
    EXPECT_EQ(Sfx(1)->Clip(), finish.get());
    Frames(30);  // past the notification's one second
    EXPECT_FALSE(Sfx(1)->IsPlaying());
}

TEST_F(SoundManagerTest, ATimedEffectsEndLeavesTheEffectItsSourcePlaysSinceAlone) {
    SoundManager* sound = Create(1);
    sound->PlaySfx(engine.get(), 1, 1.0f);
    // Switching off frees the only source long before the timed effect's second is up, so the next
    // effect lands on the very source the old wait was meant for.
    sound->OffSound();
    sound->OnSound();
    sound->PlaySfx(otherMusic.get(), 1);  // the freed source plays another, longer effect
    EXPECT_FALSE(Sfx(1)->Loop()) << "a one-shot effect does not inherit the looping";
    Frames(30);
    EXPECT_TRUE(Sfx(1)->IsPlaying());
    // 30 + 31 = 61 frames, about 1.02 s, while the 2 s clip has plenty left; if it stopped, the
    // old wait did it.
    Frames(31);  // the first effect's second is up
    EXPECT_TRUE(Sfx(1)->IsPlaying());
    EXPECT_EQ(Sfx(1)->Clip(), otherMusic.get());
}

TEST_F(SoundManagerTest, AnEmptyPoolDropsEffectsAndANotificationOnlySilences) {
    SoundManager* sound = Create(0);
    sound->PlaySoundBG(music.get(), 1);
    sound->PlaySfx(shot.get(), 1);
    sound->PlaySfx(shot.get(), 1, 2);
    sound->PlaySfxGameNotification(finish.get(), 1);
    EXPECT_FALSE(Background()->IsPlaying());
    // Nothing is checked afterwards: the frames let the update run on with a timed effect
    // requested and no source to play it.
    Frames(5);
}

TEST_F(SoundManagerTest, TheSwitchIsStoredWhenTheAppPausesOrQuitsOnly) {
    SoundManager* sound = Create();
    sound->OffSound();
    Frames(2);
    rt->ApplicationPause(false);  // coming back stores nothing
    EXPECT_FALSE(eng::Platform::Prefs().HasKey("isSound"));

    rt->ApplicationPause(true);
    Restart();
    // The fallback of -5 tells a missing key from a stored 0.
    EXPECT_EQ(eng::Platform::Prefs().GetInt("isSound", -5), 0) << "on storage, not only in memory";
    AddAudio();
    sound = Create();
    EXPECT_FALSE(sound->isSound);

    sound->OnSound();
    rt->ApplicationQuit();
    Restart();
    EXPECT_EQ(eng::Platform::Prefs().GetInt("isSound", -5), 1);
}

TEST_F(SoundManagerTest, AReloadedCopyRemovesItselfAndTheKeptManagerPlaysOn) {
    SoundManager* sound = Create(1);
    sound->PlaySoundBG(music.get(), 1);
    // The new scene does not take the manager away, as it was built with isScriptMain set; the
    // reference is what the instance is compared with afterwards.
    eng::Ref<SoundManager> kept = sound;
    rt->NewScene("Menu Game");
    // A stored 0 contradicts the kept manager's switch, so isSound would turn false if the copy
    // took over or the preference were read again.
    StoreSwitch(0);  // the copy must not read it: it is gone before its own step
    Create(1);
    EXPECT_EQ(SoundManager::instance.Get(), kept.Get());
    EXPECT_TRUE(kept->isSound);
    EXPECT_TRUE(Background()->IsPlaying());
}

}  // namespace
