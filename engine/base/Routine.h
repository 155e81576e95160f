#pragma once
// Routines: C++20 coroutines that wait game seconds or a frame.
//
//   Routine Blink() {
//       for (int i = 0; i < 4; ++i) { Toggle(); co_await WaitSeconds(0.25f); }
//   }
//   StartRoutine(Blink());
//
// A routine belongs to the behaviour that started it and dies with it (or when its object is
// deactivated). Waits in game seconds halt while the time scale is 0.
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

#include "engine/base/Coroutine.h"

namespace eng {

class Behaviour;

struct WaitSeconds {
    float seconds;
};
/// Seconds of real (unscaled) time.
struct WaitSecondsRealtime {
    float seconds;
};
struct NextFrame {};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class Wait { None, Frame, GameTime, RealTime, Child };

    struct promise_type {
        Wait wait = Wait::None;
        double until = 0;    // time to reach, game or real per wait
        uint64_t child = 0;  // id of a routine awaited
        uint64_t frame = 0;  // frame counter at the NextFrame request
        bool finished = false;
        Behaviour* owner = nullptr;  // set by the scheduler when the routine starts

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            finished = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        std::suspend_always await_transform(WaitSeconds w);
        std::suspend_always await_transform(WaitSecondsRealtime w);
        std::suspend_always await_transform(NextFrame);
        /// Waits until another routine (started by this one's owner) has finished.
        std::suspend_always await_transform(Routine child);
    };

    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

/// Names a started routine so it can be stopped; 0 is none.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

/// The started routines of a runtime: resumes them once a frame when their wait is over and
/// frees them when they finish, are stopped or lose their owner. The runtime owns one and
/// forwards its routine operations here.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Behaviour* owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(Behaviour* owner);
    bool Running(RoutineHandle handle) const;
    size_t Count() const;
    /// Resumes every routine whose wait is over; those started meanwhile wait a frame.
    void Resume();
    /// Drops the entries of stopped and finished routines.
    void Sweep();
    /// Destroys every routine now.
    void Clear();

private:
    struct Entry {
        uint64_t id;
        Behaviour* owner;
        std::weak_ptr<char> ownerAlive;
        Routine::Handle handle;
        bool stopRequested = false;  // stopped from inside itself; freed once it suspends
    };

    bool Ready(const Entry& e) const;
    bool IsRunning(uint64_t id) const;
    void StopEntry(Entry& e);

    std::vector<Entry> entries_;
    uint64_t lastId_ = 0;
    std::vector<uint64_t> running_;  // routines executing right now, innermost last
};

}  // namespace eng
