#pragma once
// The headless backend: no sound, but every voice keeps the true timing of its clip, so the
// game sees the same playing states as with a device.
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/VoiceClock.h"

namespace eng {

class SilentBackend : public AudioBackend {
public:
    const char* Name() const override { return "silent"; }
    bool Open(std::string&) override { return true; }

    int OpenVoice() override;
    void CloseVoice(int voice) override;

    void Play(int voice, const AudioClip& clip, float gain, bool loop, uint64_t frame) override;
    void Stop(int voice) override;
    void Pause(int voice) override;
    void Resume(int voice) override;
    void SetGain(int, float) override {}
    void SetLoop(int voice, bool loop, uint64_t frame) override;
    void Advance(double dt, uint64_t frame) override;

    bool IsPlaying(int voice) const override;
    bool IsPaused(int voice) const override;
    double Time(int voice) const override;

private:
    struct Voice {
        VoiceClock clock;
        bool open = false;
    };
    VoiceClock* Find(int voice);
    const VoiceClock* Find(int voice) const;

    std::vector<Voice> voices_;
};

}  // namespace eng
