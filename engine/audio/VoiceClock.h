#pragma once
// Where a voice stands in its clip, counted in real seconds from the frame times the runtime
// hands out. The silent backend plays by it; the device backend reads its position from it.
#include <cstdint>

namespace eng {

class VoiceClock {
public:
    enum class State { Stopped, Playing, Paused };

    /// Starts a pass from the beginning during frame (Time::frameCount). That frame's own time
    /// elapsed before the start, so the first Advance of the same frame does not count it.
    void Start(double duration, bool loop, uint64_t frame);
    void Stop();
    void Pause();
    void Resume();
    void SetLoop(bool loop) { loop_ = loop; }

    /// Adds dt real seconds. A looping voice wraps; a one-shot one stops at its end. Returns
    /// true when this call ended a one-shot pass.
    bool Advance(double dt, uint64_t frame);

    State GetState() const { return state_; }
    bool Playing() const { return state_ == State::Playing; }
    bool Paused() const { return state_ == State::Paused; }
    bool Loop() const { return loop_; }
    double Duration() const { return duration_; }
    /// Seconds into the current pass; 0 once stopped.
    double Time() const { return time_; }
    /// True when started during frame and not yet advanced past it.
    bool StartedIn(uint64_t frame) const {
        return state_ != State::Stopped && startFrame_ == frame;
    }

private:
    State state_ = State::Stopped;
    double duration_ = 0;
    double time_ = 0;
    bool loop_ = false;
    uint64_t startFrame_ = 0;
};

}  // namespace eng
