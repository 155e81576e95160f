#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/audio/TestWav.h"
#include "engine/base/Log.h"
#include "engine/base/Runtime.h"
#include "engine/data/AssetStore.h"

namespace {

using namespace eng;
using Clock = std::chrono::steady_clock;

/// Real sound through SDL's dummy driver, which opens a device and consumes its samples in real
/// time with no hardware at all.
class SdlMixerBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("SDL_AUDIODRIVER");
        oldDriver = old ? old : "";
        hadDriver = old != nullptr;
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    void TearDown() override {
        if (hadDriver)
            ::setenv("SDL_AUDIODRIVER", oldDriver.c_str(), 1);
        else
            ::unsetenv("SDL_AUDIODRIVER");
    }

    static std::unique_ptr<AudioClip> Clip(eng::audio_test::WavLayout layout, const char* name) {
        std::string error;
        auto clip = AudioClip::FromWav(eng::audio_test::MakeWav(layout), name, error);
        EXPECT_TRUE(clip) << error;
        return clip;
    }
    AudioSource* NewSource(Runtime& rt, const AudioClip* clip, bool loop = false) {
        auto* s = rt.CreateObject("speaker")->AddComponent<AudioSource>();
        s->SetPlayOnAwake(false);
        s->SetClip(clip);
        s->SetLoop(loop);
        return s;
    }
    /// Runs frames at the pace of the wall clock until done() or the time is up; the seconds
    /// it took, or a negative number on timeout.
    static double RunUntil(Runtime& rt, const std::function<bool()>& done, double limit) {
        auto start = Clock::now();
        auto last = start;
        while (!done()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            auto now = Clock::now();
            rt.Frame(std::chrono::duration<float>(now - last).count());
            last = now;
            if (std::chrono::duration<double>(now - start).count() > limit) return -1;
        }
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

    std::string oldDriver;
    bool hadDriver = false;
    // Stereo 22.05 kHz, so the chunk goes through conversion to the device's format.
    std::unique_ptr<AudioClip> blip = Clip({2, 22050, 16, 6615}, "audio/blip.wav");  // 0.3 s
    std::unique_ptr<AudioClip> tick = Clip({1, 8000, 8, 400}, "audio/tick.wav");     // 0.05 s
};

TEST_F(SdlMixerBackendTest, PlaysOnTheDeviceAndReportsPlayingUntilTheChannelEnds) {
    Runtime rt;
    AudioSystem* audio = rt.AddSystem(std::make_unique<AudioSystem>(true));
    ASSERT_TRUE(audio->UsesDevice());
    EXPECT_STREQ(audio->Backend().Name(), "mixer");
    AudioSource* s = NewSource(rt, blip.get());
    s->Play();
    EXPECT_TRUE(s->IsPlaying());
    rt.Frame(0.01f);
    EXPECT_TRUE(s->IsPlaying());
    double took = RunUntil(
        rt, [&] { return !s->IsPlaying(); }, 5);
    EXPECT_GT(took, 0) << "a 0.3 s clip was still playing after 5 s";
    EXPECT_FLOAT_EQ(s->Time(), 0);
}

TEST_F(SdlMixerBackendTest, LoopsPausesAndStops) {
    Runtime rt;
    rt.AddSystem(std::make_unique<AudioSystem>(true));
    AudioSource* s = NewSource(rt, tick.get(), true);
    s->Play();
    // Several times the clip's length: a looped channel keeps sounding.
    EXPECT_LT(RunUntil(
                  rt, [&] { return !s->IsPlaying(); }, 0.3),
              0);
    s->Pause();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_TRUE(s->IsPaused());
    s->UnPause();
    EXPECT_TRUE(s->IsPlaying());
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());

    // Turned off mid-loop, the pass finishes and the channel stops.
    s->Play();
    RunUntil(
        rt, [] { return false; }, 0.1);
    s->SetLoop(false);
    EXPECT_GT(RunUntil(
                  rt, [&] { return !s->IsPlaying(); }, 5),
              0);
}

TEST_F(SdlMixerBackendTest, LoopTurnedOnDuringAOneShotKeepsTheClipGoing) {
    Runtime rt;
    rt.AddSystem(std::make_unique<AudioSystem>(true));
    AudioSource* s = NewSource(rt, tick.get());
    s->Play();
    s->SetLoop(true);
    // No frame runs meanwhile: the channel itself must be looping, not restarted afterwards.
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_LT(RunUntil(
                  rt, [&] { return !s->IsPlaying(); }, 0.2),
              0);

    // Turned on during a later frame of a one-shot pass, the clip carries on looped.
    AudioSource* late = NewSource(rt, tick.get());
    late->Play();
    rt.Frame(0.005f);
    late->SetLoop(true);
    EXPECT_LT(RunUntil(
                  rt, [&] { return !late->IsPlaying(); }, 0.3),
              0);
}

TEST_F(SdlMixerBackendTest, SharesOneChunkPerClipAndGrowsChannelsForManySources) {
    Runtime rt;
    AudioSystem* audio = rt.AddSystem(std::make_unique<AudioSystem>(true));
    auto* mixer = dynamic_cast<SdlMixerBackend*>(&audio->Backend());
    ASSERT_TRUE(mixer);
    std::vector<AudioSource*> sources;
    auto other = Clip({1, 8000, 8, 2400}, "audio/other.wav");  // 0.3 s
    for (int i = 0; i < 40; ++i)
        sources.push_back(NewSource(rt, i < 39 ? blip.get() : other.get()));
    for (AudioSource* s : sources) s->Play();
    EXPECT_EQ(mixer->ChunkCount(), 2u);
    EXPECT_GE(mixer->ChannelCount(), 40);
    for (AudioSource* s : sources) EXPECT_TRUE(s->IsPlaying());
    for (AudioSource* s : sources) s->SetVolume(0.1f);
    EXPECT_GT(RunUntil(
                  rt,
                  [&] {
                      for (AudioSource* s : sources)
                          if (s->IsPlaying()) return false;
                      return true;
                  },
                  5),
              0);
}

TEST_F(SdlMixerBackendTest, ConvertedChunksHoldOnlyTheirSamples) {
    Runtime rt;
    AudioSystem* audio = rt.AddSystem(std::make_unique<AudioSystem>(true));
    auto* mixer = dynamic_cast<SdlMixerBackend*>(&audio->Backend());
    ASSERT_TRUE(mixer);
    NewSource(rt, blip.get())->Play();
    // 6615 stereo frames at 22.05 kHz become 13230 frames at the device's 44.1 kHz, 4 bytes
    // each; the conversion's working room (several times that) is not kept.
    size_t expected = 13230 * 4;
    EXPECT_NEAR(static_cast<double>(mixer->ChunkBytes()), static_cast<double>(expected), 64);
}

TEST_F(SdlMixerBackendTest, AClipFromAFileKeepsNoSamplesOnceTheDeviceHasItsChunk) {
    AssetStore store("");
    const std::string wav = eng::audio_test::MakeWav({2, 22050, 16, 6615});
    store.SetMemoryFile("audio/blip.wav", wav);
    std::string error;
    std::unique_ptr<AudioClip> clip = LoadAudioClip(store, "audio/blip.wav", error);
    ASSERT_TRUE(clip) << error;
    const std::vector<uint8_t> samples = clip->Samples();
    for (int device = 0; device < 2; ++device) {
        SCOPED_TRACE(device);
        Runtime rt;
        AudioSystem* audio = rt.AddSystem(std::make_unique<AudioSystem>(true));
        auto* mixer = dynamic_cast<SdlMixerBackend*>(&audio->Backend());
        ASSERT_TRUE(mixer);
        NewSource(rt, clip.get())->Play();
        EXPECT_EQ(mixer->ChunkCount(), 1u);
        EXPECT_NEAR(static_cast<double>(mixer->ChunkBytes()), 13230.0 * 4, 64);
        EXPECT_FALSE(clip->SamplesHeld());  // played from the device's copy alone
        EXPECT_EQ(clip->Frames(), 6615);
    }
    // A new device (above) or anyone else asking reads them from the file again.
    EXPECT_EQ(clip->Samples(), samples);
    // A clip made in memory has no file to read again: it keeps its samples.
    Runtime rt;
    AudioSystem* audio = rt.AddSystem(std::make_unique<AudioSystem>(true));
    ASSERT_TRUE(dynamic_cast<SdlMixerBackend*>(&audio->Backend()));
    NewSource(rt, blip.get())->Play();
    EXPECT_TRUE(blip->SamplesHeld());
}

TEST_F(SdlMixerBackendTest, StreamsMusicThroughOneStreamThatTheNewestTakesOver) {
    std::ifstream in(std::string(RUNNER_FIXTURES) + "/audio/tone.ogg", std::ios::binary);
    std::string error;
    auto tone = AudioClip::FromOgg(std::string(std::istreambuf_iterator<char>(in), {}),
                                   "audio/tone.ogg", error);
    ASSERT_TRUE(tone) << error;
    Runtime rt;
    AudioSystem* audio = rt.AddSystem(std::make_unique<AudioSystem>(true));
    auto* mixer = dynamic_cast<SdlMixerBackend*>(&audio->Backend());
    ASSERT_TRUE(mixer);

    AudioSource* menu = NewSource(rt, tone.get(), true);
    menu->Play();
    EXPECT_TRUE(menu->IsPlaying());
    EXPECT_GE(mixer->MusicVoice(), 0);
    EXPECT_EQ(mixer->ChunkCount(), 0u) << "music is not decoded into a chunk";
    menu->Pause();
    EXPECT_TRUE(menu->IsPaused());
    menu->UnPause();
    EXPECT_TRUE(menu->IsPlaying());

    // A second piece takes the stream; the first goes on by its clock (silently).
    int first = mixer->MusicVoice();
    AudioSource* level = NewSource(rt, tone.get());
    level->Play();
    EXPECT_NE(mixer->MusicVoice(), first);
    EXPECT_TRUE(level->IsPlaying());
    EXPECT_TRUE(menu->IsPlaying());

    // A one-shot pass ends with its clock and gives the stream back.
    rt.Frame(0.3f);
    rt.Frame(0.3f);
    EXPECT_FALSE(level->IsPlaying());
    EXPECT_EQ(mixer->MusicVoice(), -1);
    EXPECT_TRUE(menu->IsPlaying()) << "the looped piece's clock goes on";

    menu->Play();
    EXPECT_GE(mixer->MusicVoice(), 0);
    menu->Stop();
    EXPECT_FALSE(menu->IsPlaying());
    EXPECT_EQ(mixer->MusicVoice(), -1);

    // A freed clip's stream stops at the next frame.
    menu->Play();
    menu->SetClip(nullptr);
    tone.reset();
    rt.Frame(0.01f);
    EXPECT_EQ(mixer->MusicVoice(), -1);
}

TEST_F(SdlMixerBackendTest, ChunksOfFreedClipsGoOnceSilent) {
    Runtime rt;
    AudioSystem* audio = rt.AddSystem(std::make_unique<AudioSystem>(true));
    auto* mixer = dynamic_cast<SdlMixerBackend*>(&audio->Backend());
    ASSERT_TRUE(mixer);
    auto passing = Clip({1, 8000, 8, 400}, "audio/passing.wav");
    AudioSource* s = NewSource(rt, passing.get());
    s->Play();
    EXPECT_EQ(mixer->ChunkCount(), 1u);
    s->SetClip(nullptr);  // stops it
    passing.reset();
    rt.Frame(0.01f);
    EXPECT_EQ(mixer->ChunkCount(), 0u);
}

TEST_F(SdlMixerBackendTest, FallsBackToSilenceWhenTheDeviceCannotOpen) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Log::Clear();
    Runtime rt;
    AudioSystem* audio = rt.AddSystem(std::make_unique<AudioSystem>(true));
    EXPECT_FALSE(audio->UsesDevice());
    EXPECT_STREQ(audio->Backend().Name(), "silent");
    ASSERT_EQ(Log::Count(LogLevel::Warning), 1);
    EXPECT_EQ(Log::Lines().back().text.rfind("audio: cannot open the sound device (", 0), 0u)
        << Log::Lines().back().text;
    // Timing goes on as with any silent run.
    AudioSource* s = NewSource(rt, blip.get());
    s->Play();
    rt.Frame(0.25f);
    EXPECT_TRUE(s->IsPlaying());
    rt.Frame(0.1f);
    EXPECT_FALSE(s->IsPlaying());
}

// The window's first frame does not wait for the device: it opens as the second frame starts,
// and a sound begun before then keeps its timing.
TEST_F(SdlMixerBackendTest, ADeferredDeviceOpensAtTheSecondFrame) {
    Runtime rt;
    AudioSystem* audio =
        rt.AddSystem(std::make_unique<AudioSystem>(true, AudioSystem::DeviceOpen::AfterFirstFrame));
    EXPECT_FALSE(audio->UsesDevice());
    AudioSource* early = NewSource(rt, blip.get());
    early->Play();
    rt.Frame(0.1f);
    EXPECT_FALSE(audio->UsesDevice());
    EXPECT_TRUE(early->IsPlaying());
    rt.Frame(0.1f);
    ASSERT_TRUE(audio->UsesDevice());
    EXPECT_TRUE(early->IsPlaying());
    rt.Frame(0.15f);
    EXPECT_FALSE(early->IsPlaying());  // 0.3 s by its clock
    // Sounds from then on play on the device.
    AudioSource* later = NewSource(rt, blip.get());
    later->Play();
    auto* mixer = dynamic_cast<SdlMixerBackend*>(&audio->Backend());
    ASSERT_NE(mixer, nullptr);
    EXPECT_EQ(mixer->ChunkCount(), 1u);
    double took = RunUntil(
        rt, [&] { return !later->IsPlaying(); }, 5);
    EXPECT_GT(took, 0);
}

TEST_F(SdlMixerBackendTest, ADeferredDeviceThatCannotOpenKeepsTheTiming) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Log::Clear();
    Runtime rt;
    AudioSystem* audio =
        rt.AddSystem(std::make_unique<AudioSystem>(true, AudioSystem::DeviceOpen::AfterFirstFrame));
    AudioSource* s = NewSource(rt, blip.get());
    rt.Frame(0.01f);
    rt.Frame(0.01f);
    EXPECT_FALSE(audio->UsesDevice());
    ASSERT_EQ(Log::Count(LogLevel::Warning), 1);
    EXPECT_EQ(Log::Lines().back().text.rfind("audio: cannot open the sound device (", 0), 0u)
        << Log::Lines().back().text;
    s->Play();
    rt.Frame(0.25f);
    EXPECT_TRUE(s->IsPlaying());
    rt.Frame(0.1f);
    EXPECT_FALSE(s->IsPlaying());
}

/// A device that never opens.
class BrokenBackend : public SdlMixerBackend {
public:
    bool Open(std::string& error) override {
        error = "no speakers here";
        return false;
    }
};

TEST_F(SdlMixerBackendTest, AnyBackendThatFailsToOpenIsReplacedBySilence) {
    Log::Clear();
    AudioSystem audio(std::make_unique<BrokenBackend>());
    EXPECT_FALSE(audio.UsesDevice());
    EXPECT_TRUE(
        Log::Contains("audio: cannot open the sound device (no speakers here); playing "
                      "silently",
                      LogLevel::Warning));
    // The device is still there for the next try.
    AudioSystem again(true);
    EXPECT_TRUE(again.UsesDevice());
}

}  // namespace
