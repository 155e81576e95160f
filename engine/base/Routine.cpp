#include "engine/base/Routine.h"

#include "engine/base/Runtime.h"
#include "engine/base/Time.h"

namespace eng {

std::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
    wait = Wait::GameTime;
    until = Time::time + w.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitSecondsRealtime w) {
    wait = Wait::RealTime;
    until = Time::unscaledTime + w.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait = Wait::Frame;
    frame = Time::frameCount;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(Routine childRoutine) {
    wait = Wait::Child;
    child = Runtime::Get().StartRoutine(owner, std::move(childRoutine)).id;
    return {};
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

}  // namespace eng
