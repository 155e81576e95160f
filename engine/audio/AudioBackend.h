#pragma once
// Where sound goes: the real device or nowhere. The audio system gives each enabled source a
// voice and drives it through this interface; a voice plays one clip at a time.
//
// Voices are small integers handed out by OpenVoice and reused after CloseVoice. Gains are
// 0..1 with the master volume already applied. Times are real seconds: audio ignores the
// game's time scale.
#include <cstdint>
#include <string>

namespace eng {

class AudioClip;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    /// "silent" or "mixer", for logs and tests.
    virtual const char* Name() const = 0;
    /// Acquires the output; false with error set when it cannot (the system then falls back).
    virtual bool Open(std::string& error) = 0;

    virtual int OpenVoice() = 0;
    /// Stops the voice and frees it for reuse.
    virtual void CloseVoice(int voice) = 0;

    /// Plays clip from its beginning, replacing whatever the voice played. frame is the
    /// runtime's frame count at the call.
    virtual void Play(int voice, const AudioClip& clip, float gain, bool loop, uint64_t frame) = 0;
    virtual void Stop(int voice) = 0;
    virtual void Pause(int voice) = 0;
    virtual void Resume(int voice) = 0;
    virtual void SetGain(int voice, float gain) = 0;
    /// Takes effect on the pass being played: turning it off lets the pass finish and stop.
    virtual void SetLoop(int voice, bool loop, uint64_t frame) = 0;

    /// Once per frame with the frame's real seconds.
    virtual void Advance(double dt, uint64_t frame) = 0;

    /// Sounding now (false while paused or stopped).
    virtual bool IsPlaying(int voice) const = 0;
    virtual bool IsPaused(int voice) const = 0;
    /// Seconds into the clip's current pass.
    virtual double Time(int voice) const = 0;
};

}  // namespace eng
