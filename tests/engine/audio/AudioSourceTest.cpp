/*
 * Checks how audio sources play, loop, pause, stop and report their volume, with no sound device
 * needed. A runtime owns an audio system on a silent backend, and tests move the clock on by
 * calling its Frame with a fixed step. Sources join the system while enabled, get a voice in the
 * backend, and lose both when switched off or removed. Play, Pause and the other calls act on the
 * source at once, while the position in a clip moves in the system's step within a frame. Clips
 * are made in memory with lengths chosen so that their ends fall between or exactly on frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentBackend.h"
#include "engine/base/Behaviour.h"
#include "engine/base/Log.h"
#include "engine/base/Runtime.h"
#include "engine/base/Time.h"

namespace {

using namespace eng;

// Frame times that add up exactly in binary, so the ends of clips fall on known frames.
constexpr float kFrame = 0.125f;

// Makes a silent clip at 1000 Hz, mono, 8 bits, so one byte is one frame and one millisecond; 128
// is the middle, and thus silence, of unsigned 8 bit samples. Rounding keeps 0.3 s at 300 frames
// even if the product falls just below. The check is not an ASSERT because that cannot be used in
// a function returning a value.
std::unique_ptr<AudioClip> ClipOf(double seconds, const char* name = "clip") {
    std::string error;
    auto frames = static_cast<size_t>(std::lround(seconds * 1000));
    auto clip = AudioClip::FromPcm(name, 1, 1000, 8, std::vector<uint8_t>(frames, 128), error);
    EXPECT_TRUE(clip) << error;
    return clip;
}

/// The silent backend, also remembering the last gain each voice was given.
class GainBackend : public SilentBackend {
public:
    // Records the gain in place of passing it on; a later value for the same voice replaces the
    // earlier one.
    void SetGain(int voice, float gain) override { gains[voice] = gain; }
    std::map<int, float> gains;
};

class AudioSourceTest : public ::testing::Test {
protected:
    // The source is enabled as soon as it is added, when it has no clip yet, so playOnAwake finds
    // nothing to start. Setting the clip afterwards does not start it either, and tests get a
    // quiet source that waits for Play.
    AudioSource* NewSource(const AudioClip* clip, bool loop = false) {
        Object* o = rt.CreateObject("speaker");
        auto* s = o->AddComponent<AudioSource>();
        s->SetClip(clip);
        s->SetLoop(loop);
        return s;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.Frame(kFrame);
    }

    Runtime rt;
    // The runtime owns the system and this is a plain pointer to it. It must be declared after rt,
    // as members are initialised in that order.
    AudioSystem* audio = rt.AddSystem(std::make_unique<AudioSystem>(false));
    std::unique_ptr<AudioClip> half = ClipOf(0.5);
    std::unique_ptr<AudioClip> shortLoop = ClipOf(0.3);
};

TEST_F(AudioSourceTest, OneShotPlaysForItsLengthInRealTime) {
    EXPECT_FALSE(audio->UsesDevice());
    AudioSource* s = NewSource(half.get());
    EXPECT_FALSE(s->IsPlaying());
    s->Play();
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_FLOAT_EQ(s->Time(), 0);
    // The game's clock does not matter: paused or slowed, the clip runs on.
    Time::timeScale = 0;
    // Three frames of 0.125 s at time scale 0 bring the 0.5 s clip to 0.375 s. The fourth, at
    // scale 0.25, ends it exactly, and a finished clip reports time 0.
    for (float expected : {0.125f, 0.25f, 0.375f}) {
        rt.Frame(kFrame);
        EXPECT_TRUE(s->IsPlaying());
        EXPECT_FLOAT_EQ(s->Time(), expected);
    }
    Time::timeScale = 0.25f;
    rt.Frame(kFrame);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_FLOAT_EQ(s->Time(), 0);
}

// The position wraps with its remainder kept: 0.375 - 0.3 = 0.075. After 43 frames, 5.375 s have
// passed, which is 17 passes and 0.275 s, so small losses at each wrap would add up and show.
TEST_F(AudioSourceTest, LoopedClipWrapsAndPlaysOn) {
    AudioSource* s = NewSource(shortLoop.get(), true);
    s->Play();
    Frames(3);  // 0.375 s into a 0.3 s clip
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_NEAR(s->Time(), 0.075, 1e-6);
    Frames(40);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_NEAR(s->Time(), std::fmod(43 * 0.125, 0.3), 1e-6);
}

// The loop flag is read when a pass ends, not when Play is called. Setting it after Play lets the
// clip go round, and clearing it during the second pass lets that pass run out: 0.2 + 0.125 =
// 0.325 is past 0.3.
TEST_F(AudioSourceTest, LoopChangesApplyToThePassBeingPlayed) {
    AudioSource* looped = NewSource(shortLoop.get(), true);
    AudioSource* once = NewSource(shortLoop.get());
    looped->Play();
    once->Play();
    once->SetLoop(true);  // as a timed effect does: play, then loop
    Frames(4);            // 0.5 s: the looped pass is at 0.2
    EXPECT_TRUE(once->IsPlaying());
    looped->SetLoop(false);
    rt.Frame(kFrame);  // 0.325: past the pass's end
    EXPECT_FALSE(looped->IsPlaying());
    EXPECT_TRUE(once->IsPlaying());
}

/// Plays its source from a physics step, which comes before the frame's audio step.
class PlayInFixedUpdate : public Behaviour {
public:
    void FixedUpdate() override {
        // The flag is set even when there is no source, so source has to be assigned before the
        // first physics step.
        if (!played && source) source->Play();
        played = true;
    }
    AudioSource* source = nullptr;
    bool played = false;
};

// A clip started inside a frame is still at 0 when that frame ends, and moves from the next one
// on. One started between frames, as in the tests above, moves with the first frame that follows.
TEST_F(AudioSourceTest, TheFrameAClipStartsInDoesNotCountTowardsIt) {
    AudioSource* s = NewSource(half.get());
    auto* player = s->GetObject()->AddComponent<PlayInFixedUpdate>();
    player->source = s;
    rt.Frame(kFrame);
    ASSERT_TRUE(player->played);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_FLOAT_EQ(s->Time(), 0);
    rt.Frame(kFrame);
    EXPECT_FLOAT_EQ(s->Time(), kFrame);
}

TEST_F(AudioSourceTest, PauseHoldsTheClipAndStopRewindsIt) {
    AudioSource* s = NewSource(half.get());
    s->Play();
    Frames(2);
    s->Pause();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_TRUE(s->IsPaused());
    // Ten frames are 1.25 s, more than the whole clip, so a pause that let time run on would be
    // noticed. After UnPause the remaining 0.25 s take two frames.
    Frames(10);
    EXPECT_FLOAT_EQ(s->Time(), 0.25f);
    s->UnPause();
    EXPECT_TRUE(s->IsPlaying());
    Frames(1);
    EXPECT_TRUE(s->IsPlaying());
    Frames(1);
    EXPECT_FALSE(s->IsPlaying());

    s->Play();
    Frames(1);
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_FLOAT_EQ(s->Time(), 0);
    s->UnPause();  // nothing to carry on with
    EXPECT_FALSE(s->IsPlaying());

    s->Play();
    Frames(2);
    s->Pause();
    s->Play();  // plays afresh from the start
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_FLOAT_EQ(s->Time(), 0);
}

TEST_F(AudioSourceTest, ChangingTheClipStopsTheOnePlaying) {
    AudioSource* s = NewSource(half.get());
    s->Play();
    // Setting the clip it already has is no change and must not interrupt the sound; a different
    // clip stops it and waits for a new Play.
    s->SetClip(half.get());
    EXPECT_TRUE(s->IsPlaying());
    s->SetClip(shortLoop.get());
    EXPECT_FALSE(s->IsPlaying());
    s->Play();
    Frames(3);
    EXPECT_FALSE(s->IsPlaying());  // the new clip's 0.3 s have passed
}

TEST_F(AudioSourceTest, NothingPlaysWithoutAClip) {
    AudioSource* s = NewSource(nullptr);
    s->Play();
    EXPECT_FALSE(s->IsPlaying());
}

// The volume passed in and the one the source must then report.
struct VolumeCase {
    float given, kept;
};

class AudioSourceVolume : public AudioSourceTest,
                          public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(AudioSourceVolume, IsClampedToZeroToOne) {
    AudioSource* s = NewSource(half.get());
    s->SetVolume(GetParam().given);
    EXPECT_FLOAT_EQ(s->Volume(), GetParam().kept);
}

// NAN must give 0. A clamp built on plain less-than and greater-than tests would let it through,
// since comparisons with it are false.
INSTANTIATE_TEST_SUITE_P(Values, AudioSourceVolume,
                         ::testing::Values(VolumeCase{-0.5f, 0}, VolumeCase{0, 0},
                                           VolumeCase{0.25f, 0.25f}, VolumeCase{1, 1},
                                           VolumeCase{3, 1}, VolumeCase{NAN, 0}));

TEST(AudioSourceGain, SourceVolumeMuteAndMasterReachTheBackend) {
    Runtime rt;
    auto backend = std::make_unique<GainBackend>();
    // Taken before the move, as the system then owns the backend; the pointer stays good while rt
    // lives.
    GainBackend* gains = backend.get();
    AudioSystem* audio = rt.AddSystem(std::make_unique<AudioSystem>(std::move(backend)));
    auto clip = ClipOf(1);
    auto* a = rt.CreateObject("a")->AddComponent<AudioSource>();
    auto* b = rt.CreateObject("b")->AddComponent<AudioSource>();
    a->SetClip(clip.get());
    a->SetVolume(0.5f);
    b->SetVolume(0.8f);
    // Both sources have a voice before anything plays, numbered 0 and 1 in the order they were
    // added.
    ASSERT_EQ(gains->gains.size(), 2u);
    auto gainOf = [&](int i) { return gains->gains.at(i); };
    EXPECT_FLOAT_EQ(gainOf(0), 0.5f);
    EXPECT_FLOAT_EQ(gainOf(1), 0.8f);

    // A voice's gain is the source's volume times the master volume, or 0 if either is muted: 0.5
    // * 0.5 = 0.25 and 0.8 * 0.5 = 0.4. Each change reaches the backend at once, with no frame in
    // between.
    audio->SetMasterVolume(0.5f);
    EXPECT_FLOAT_EQ(gainOf(0), 0.25f);
    EXPECT_FLOAT_EQ(gainOf(1), 0.4f);
    b->SetMute(true);
    EXPECT_FLOAT_EQ(gainOf(1), 0);
    audio->SetMasterMute(true);
    EXPECT_FLOAT_EQ(gainOf(0), 0);
    a->Play();
    EXPECT_TRUE(a->IsPlaying());  // silenced, not stopped
    audio->SetMasterMute(false);
    // The master volume is clamped like a source's, so 7 becomes 1. The second voice stays at 0
    // because its own mute outlasts the master's.
    audio->SetMasterVolume(7);
    EXPECT_FLOAT_EQ(audio->MasterVolume(), 1);
    EXPECT_FLOAT_EQ(gainOf(0), 0.5f);
    EXPECT_FLOAT_EQ(gainOf(1), 0);
}

// The ways a source can go out of use. The order must match the names in NameOf, which uses the
// value as an index.
enum class Off { DeactivateObject, DeactivateParent, DisableSource, RemoveObject, NewScene };

class AudioSourceSwitchedOff : public AudioSourceTest, public ::testing::WithParamInterface<Off> {};

TEST_P(AudioSourceSwitchedOff, StopsItsSound) {
    Object* parent = rt.CreateObject("parent");
    Object* o = rt.CreateObject("speaker", parent);
    // A Ref turns false once its component is gone, which the check further down uses. The objects
    // are held by plain pointers, so the early return also keeps them from being used after
    // removal.
    Ref<AudioSource> s = o->AddComponent<AudioSource>();
    s->SetClip(half.get());
    // Looped, so the clip cannot simply run out and only the switching off can end it.
    s->SetLoop(true);
    s->Play();
    rt.Frame(kFrame);
    ASSERT_TRUE(s->IsPlaying());
    switch (GetParam()) {
        case Off::DeactivateObject:
            o->SetActive(false);
            break;
        case Off::DeactivateParent:
            parent->SetActive(false);
            break;
        case Off::DisableSource:
            s->SetEnabled(false);
            break;
        case Off::RemoveObject:
            rt.Remove(parent);
            break;
        case Off::NewScene:
            rt.NewScene("next");
            break;
    }
    rt.Frame(kFrame);
    // The system lists enabled sources alone, so one that is disabled but still exists must be
    // missing here too.
    EXPECT_TRUE(audio->Sources().empty());
    if (!s) return;  // removed: nothing left to ask
    EXPECT_FALSE(s->IsPlaying());
    // Back on, it stays quiet until asked (playOnAwake only replays when set, see below).
    s->SetPlayOnAwake(false);
    // All three switches are turned on whatever the case was; those already on are unaffected.
    o->SetActive(true);
    parent->SetActive(true);
    s->SetEnabled(true);
    EXPECT_FALSE(s->IsPlaying());
    s->Play();
    EXPECT_TRUE(s->IsPlaying());
}

std::string NameOf(const ::testing::TestParamInfo<Off>& info) {
    static const char* const names[] = {"DeactivateObject", "DeactivateParent", "DisableSource",
                                        "RemoveObject", "NewScene"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Ways, AudioSourceSwitchedOff,
                         ::testing::Values(Off::DeactivateObject, Off::DeactivateParent,
                                           Off::DisableSource, Off::RemoveObject, Off::NewScene),
                         NameOf);

TEST_F(AudioSourceTest, PlayOnAwakePlaysEachTimeTheSourceIsEnabled) {
    // Inside a batch, enabling waits until EndBatch. By then the clip is set, so playOnAwake has
    // something to play, unlike in NewSource.
    rt.BeginBatch();
    Object* o = rt.CreateObject("music");
    auto* s = o->AddComponent<AudioSource>();
    s->SetClip(half.get());
    EXPECT_FALSE(s->IsPlaying());
    rt.EndBatch();
    EXPECT_TRUE(s->IsPlaying());
    Frames(2);
    // Two frames are 0.25 s, so the clip is still playing; switching the object off and on starts
    // it again from 0 and does not carry on.
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_FLOAT_EQ(s->Time(), 0);

    auto* quiet = o->AddComponent<AudioSource>();
    quiet->SetPlayOnAwake(false);
    quiet->SetClip(half.get());
    quiet->SetEnabled(false);
    quiet->SetEnabled(true);
    EXPECT_FALSE(quiet->IsPlaying());
}

TEST_F(AudioSourceTest, PlayingWhileDisabledIsRefusedWithALine) {
    // Cleared first, so the warning found below must come from this test.
    Log::Clear();
    AudioSource* s = NewSource(half.get());
    s->SetEnabled(false);
    s->Play();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_TRUE(Log::Contains("AudioSource on \"speaker\" cannot play while disabled or inactive",
                              LogLevel::Warning));
}

TEST(AudioSourceAlone, WithoutAnAudioSystemPlayIsRefusedWithALine) {
    Runtime rt;
    Log::Clear();
    auto clip = ClipOf(0.5);
    auto* s = rt.CreateObject("speaker")->AddComponent<AudioSource>();
    s->SetClip(clip.get());
    s->Play();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_TRUE(
        Log::Contains("AudioSource on \"speaker\" cannot play: no AudioSystem", LogLevel::Warning));
    // Running a frame shows that a source without a system does not upset the runtime either.
    rt.Frame(kFrame);
}

TEST_F(AudioSourceTest, VoicesOfLeftSourcesAreReused) {
    std::vector<Object*> objects;
    for (int i = 0; i < 3; ++i) {
        objects.push_back(rt.CreateObject("s"));
        objects.back()->AddComponent<AudioSource>();
    }
    // Gives up the middle source's voice before a new source joins. The two that play then have
    // clips of different lengths: after 0.375 s the 0.3 s one has ended and the 0.5 s one has not,
    // which would go wrong if they shared a voice. Two remaining sources and the late one make 3.
    objects[1]->SetActive(false);
    AudioSource* late = NewSource(half.get());
    late->Play();
    auto* other = objects[0]->GetComponent<AudioSource>();
    other->SetClip(shortLoop.get());
    other->Play();
    Frames(3);
    EXPECT_TRUE(late->IsPlaying());
    EXPECT_FALSE(other->IsPlaying());
    EXPECT_EQ(audio->Sources().size(), 3u);
}

}  // namespace

namespace {

// Sources held by the application report themselves as paused, just like those paused by the game,
// but the system must remember which ones it held and resume only those. No frame runs in between,
// so the position stays at 0.125 s.
TEST_F(AudioSourceTest, TheAppInTheBackgroundHoldsWhatPlaysAndResumesIt) {
    AudioSource* playing = NewSource(half.get());
    AudioSource* paused = NewSource(half.get());
    playing->Play();
    paused->Play();
    paused->Pause();
    Frames(1);
    rt.ApplicationPause(true);
    EXPECT_TRUE(playing->IsPaused());
    rt.ApplicationPause(false);
    EXPECT_TRUE(playing->IsPlaying());
    EXPECT_FALSE(playing->IsPaused());
    EXPECT_TRUE(paused->IsPaused()) << "what the game paused itself stays paused";
    EXPECT_FLOAT_EQ(playing->Time(), 0.125f);
}

}  // namespace
