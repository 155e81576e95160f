/*
 * Runs coroutines in slices, from one co_await to the next. Each await_transform records in the
 * promise what the routine waits for and suspends it; Ready tests that record, and Resume
 * continues the routine when it is met. Start takes the coroutine frame over from the Routine, and
 * from then on the scheduler must destroy it. An entry with a null handle is dead but keeps its
 * place until Sweep, so indices hold while routines run.
 */
#include "engine/base/Routine.h"

#include <algorithm>

#include "engine/base/Behaviour.h"
#include "engine/base/Log.h"
#include "engine/base/Runtime.h"
#include "engine/base/Time.h"

namespace eng {

std::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
    wait = Wait::GameTime;
    // A 0.25 second wait begun at time 2 stores 2.25, and the first pass at or past that time
    // resumes it.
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
    // Asked for in frame 10, it is ready from frame 11, even if a pass still follows in frame 10.
    frame = Time::frameCount;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(Routine childRoutine) {
    wait = Wait::Child;
    // The child runs to its first wait inside this call. If it ends there or cannot start, Running
    // is false for its id and the parent goes on at its next pass.
    child = Runtime::Get().StartRoutine(owner, std::move(childRoutine)).id;
    return {};
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        // Without this both destructors would free the same frame.
        o.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

// --- the scheduler ----------------------------------------------------------------------------

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

void RoutineScheduler::Clear() {
    for (auto& e : entries_)
        if (e.handle) e.handle.destroy();
    entries_.clear();
}

RoutineHandle RoutineScheduler::Start(Behaviour* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    if (!owner || owner->Removed() || !owner->GetObject()->ActiveInHierarchy()) {
        // Like its model, a routine cannot start on an inactive object.
        h.destroy();
        Log::Warning("a routine cannot start on an inactive or removed object");
        return {};
    }
    // Set before the first resume, because awaiting a child routine starts it with this owner.
    h.promise().owner = owner;
    uint64_t id = ++lastId_;
    entries_.push_back({id, owner, owner->LifeToken().Watch(), h});
    // Run to the first wait now. The entry may move while it runs (nested starts), so find it
    // again afterwards by id.
    running_.push_back(id);
    h.resume();
    running_.pop_back();
    for (auto& e : entries_)
        if (e.id == id && e.handle && (h.promise().finished || e.stopRequested)) {
            // A finished routine stays suspended at its end, so its promise could still be read
            // above and its frame must be destroyed here.
            e.handle.destroy();
            e.handle = {};
        }
    return {id};
}

void RoutineScheduler::StopEntry(Entry& e) {
    // A routine stopping itself is still on the stack: it is freed once it suspends.
    if (IsRunning(e.id)) {
        e.stopRequested = true;
    } else {
        e.handle.destroy();
        e.handle = {};
    }
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (auto& e : entries_)
        if (e.id == handle.id && e.handle) StopEntry(e);
}

void RoutineScheduler::StopAll(Behaviour* owner) {
    for (auto& e : entries_)
        if (e.owner == owner && e.handle) StopEntry(e);
}

bool RoutineScheduler::IsRunning(uint64_t id) const {
    return std::find(running_.begin(), running_.end(), id) != running_.end();
}

// A stop request counts as ended at once, and so does an id no longer listed, so a waiting parent
// is released either way.
bool RoutineScheduler::Running(RoutineHandle handle) const {
    for (auto& e : entries_)
        if (e.id == handle.id) return e.handle && !e.stopRequested;
    return false;
}

size_t RoutineScheduler::Count() const {
    size_t n = 0;
    for (auto& e : entries_) n += e.handle && !e.stopRequested;
    return n;
}

bool RoutineScheduler::Ready(const Entry& e) const {
    auto& p = e.handle.promise();
    switch (p.wait) {
        case Routine::Wait::None:
            return true;
        case Routine::Wait::Frame:
            return Time::frameCount > p.frame;
        case Routine::Wait::GameTime:
            // The small margin lets a time summed from frame steps count when rounding leaves it
            // just short.
            return Time::time + 1e-9 >= p.until;
        case Routine::Wait::RealTime:
            return Time::unscaledTime + 1e-9 >= p.until;
        case Routine::Wait::Child:
            return !Running({p.child});
    }
    return true;
}

void RoutineScheduler::Resume() {
    // Routines started during this pass wait for the next frame.
    size_t n = entries_.size();
    for (size_t i = 0; i < n && i < entries_.size(); ++i) {
        if (!entries_[i].handle || entries_[i].stopRequested) continue;
        // Checked before resuming, since the body may still use its owner.
        if (entries_[i].ownerAlive.expired()) {
            entries_[i].handle.destroy();
            entries_[i].handle = {};
            continue;
        }
        if (!Ready(entries_[i])) continue;
        uint64_t id = entries_[i].id;
        Routine::Handle h = entries_[i].handle;
        h.promise().wait = Routine::Wait::None;
        running_.push_back(id);
        h.resume();
        running_.pop_back();
        // Find the entry again: the vector may have grown while the routine ran.
        for (auto& e : entries_) {
            if (e.id != id) continue;
            if (h.promise().finished || e.stopRequested) {
                h.destroy();
                e.handle = {};
            }
            break;
        }
    }
    Sweep();
}

void RoutineScheduler::Sweep() {
    std::erase_if(entries_, [](const Entry& e) { return !e.handle; });
}

}  // namespace eng
