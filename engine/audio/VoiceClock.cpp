/*
 * Counts a voice's position as a small state machine: Start begins a pass, Advance moves it while
 * playing, and Stop rewinds it to 0.
 */
#include "engine/audio/VoiceClock.h"

#include <cmath>

namespace eng {

void VoiceClock::Start(double duration, bool loop, uint64_t frame) {
    state_ = State::Playing;
    duration_ = duration > 0 ? duration : 0;
    time_ = 0;
    loop_ = loop;
    startFrame_ = frame;
}

void VoiceClock::Stop() {
    state_ = State::Stopped;
    time_ = 0;
}

void VoiceClock::Pause() {
    if (state_ == State::Playing) state_ = State::Paused;
}

void VoiceClock::Resume() {
    if (state_ == State::Paused) state_ = State::Playing;
}

bool VoiceClock::Advance(double dt, uint64_t frame) {
    if (state_ != State::Playing || frame == startFrame_ || dt <= 0) return false;
    time_ += dt;
    if (time_ < duration_) return false;
    // A pass of 2 s standing at 1.5 s and advanced by 1 s reaches 2.5 s and wraps to 0.5 s,
    // keeping the overshoot.
    if (loop_) {
        // An empty clip loops in place rather than dividing by zero.
        time_ = duration_ > 0 ? std::fmod(time_, duration_) : 0;
        return false;
    }
    Stop();
    return true;
}

}  // namespace eng
