#pragma once
// Work handed to the game thread from another thread (the advertising service's callbacks):
// any thread posts, the game thread drains once per frame and runs the work in the order it was
// posted. After Close nothing more is taken, so a service that calls late reaches no one.
#include <deque>
#include <functional>
#include <mutex>
#include <utility>

class GameThreadQueue {
public:
    /// Any thread.
    void Post(std::function<void()> work) {
        std::lock_guard lock(mutex_);
        if (closed_) return;  // destroyed by the caller's thread, after the lock is released
        pending_.push_back(std::move(work));
    }

    /// Game thread: runs what was posted before the call, in order. Work posted meanwhile
    /// (also by the work itself) waits for the next drain.
    void Drain() {
        std::unique_lock lock(mutex_);
        if (pending_.empty()) return;  // most frames: nothing made, nothing freed
        std::deque<std::function<void()>> ready;
        ready.swap(pending_);
        lock.unlock();
        for (auto& work : ready) work();
    }

    /// Game thread: drops what waits and refuses anything posted later.
    void Close() {
        std::deque<std::function<void()>> dropped;
        std::lock_guard lock(mutex_);
        closed_ = true;
        dropped.swap(pending_);
    }

    size_t Pending() const {
        std::lock_guard lock(mutex_);
        return pending_.size();
    }

private:
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> pending_;
    bool closed_ = false;
};
