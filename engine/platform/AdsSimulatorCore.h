/*
 * Keeps the simulated service's adverts and a queue of timed tasks, which it delivers one at a
 * time outside the mutex. A load posts a task that picks its outcome when it runs; a fill
 * registers an advert under a new id and hands out a handle. Show puts one such advert into the
 * single showing slot, Advance runs its clock, and closing empties the slot and posts the closed
 * event. Functions ending in Locked need the caller to hold the mutex, which is not recursive.
 */
#pragma once
// The simulated service's shared state and its service thread. Internal to AdsSimulator.cpp,
// which defines the advert handles that LoadFullScreen makes.
#include <array>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/platform/AdsSimulator.h"

namespace eng {

namespace adsdetail {
using Clock = std::chrono::steady_clock;

// Kinds index the three-element arrays in Core by enum value (Banner 0, Interstitial 1, Rewarded
// 2), so a fourth kind needs larger arrays.
inline size_t Index(AdKind kind) {
    return static_cast<size_t>(kind);
}

// Zero, negative and NaN seconds all give no delay, since none of them compares greater than 0;
// 0.25 gives 250 milliseconds.
inline Clock::duration Delay(double seconds) {
    return std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(seconds > 0 ? seconds : 0));
}
}  // namespace adsdetail

// Lock rule: user callbacks are never called, and never destroyed, while the mutex is held
// (a callback's captures may own advert handles whose destruction locks it again). Functions
// that drop callbacks move them into locals declared before their lock.
struct AdsSimulator::Core : std::enable_shared_from_this<Core> {
    using Task = std::function<void()>;
    using Handler = std::function<void()>;
    using FailedHandler = std::function<void(const AdError&)>;
    using RewardHandler = std::function<void(const AdReward&)>;

    struct BannerState {
        std::string unit;
        AdPosition position = AdPosition::Top;
        bool loaded = false;
        bool visible = false;
        std::vector<Handler> onLoaded;
        std::vector<FailedHandler> onFailed;
    };
    struct AdState {
        AdKind kind = AdKind::Interstitial;
        std::string unit;
        // Set by a Show that succeeds, or that fails for a reason other than another advert being
        // on screen. It is never cleared, so a further showing needs a new load.
        bool used = false;
        std::vector<Handler> onClosed;
        std::vector<FailedHandler> onFailed;
    };
    struct Showing {
        uint64_t ad = 0;
        AdKind kind = AdKind::Interstitial;
        std::string unit;
        float elapsed = 0;
        float length = 0;
        bool earned = false;
        RewardHandler onReward;
    };

    mutable std::mutex mutex;
    std::condition_variable wake;
    mutable std::condition_variable idle;
    // Due time, then order of posting: callbacks due together arrive in the order reported.
    std::map<std::pair<adsdetail::Clock::time_point, uint64_t>, Task> tasks;
    // Grows with each post, which keeps the keys in tasks unique, so emplace never discards a
    // task.
    uint64_t posted = 0;
    bool delivering = false;
    bool held = false;
    bool stopping = false;
    std::thread worker;

    AdsSimulatorSettings settings;
    std::array<AdKindBehaviour, 3> behaviour{};
    std::array<int, 3> loads{};
    std::array<int, 3> shows{};
    // Banners and full-screen adverts draw from the same counter. The first id is 1, so 0 names
    // neither.
    uint64_t lastId = 0;
    uint64_t showNumber = 0;
    std::map<uint64_t, BannerState> banners;
    std::map<uint64_t, AdState> ads;
    std::optional<Showing> showing;

    // Needs the mutex held. Tasks are sorted by due time, not by posting: a closed event posted
    // with delay 0 overtakes a load that still has 0.25 seconds to go.
    void PostLocked(double delay, Task task) {
        tasks.emplace(std::make_pair(adsdetail::Clock::now() + adsdetail::Delay(delay), ++posted),
                      std::move(task));
        // The new task may be due before the one the thread is sleeping for, so the thread has to
        // look at the queue again.
        wake.notify_one();
    }

    /// The service thread: delivers each task when it is due, outside the lock.
    void Run() {
        std::unique_lock lock(mutex);
        for (;;) {
            // Tested before the queue, so tasks still waiting at a stop are not run but left for
            // Stop to drop.
            if (stopping) return;
            if (tasks.empty() || held) {
                // DeliverFirst has cleared delivering by the time the loop gets here, so the
                // condition in WaitIdle holds when it wakes.
                if (tasks.empty()) idle.notify_all();
                wake.wait(lock);
                continue;
            }
            auto first = tasks.begin();
            const adsdetail::Clock::time_point due = first->first.first;
            if (adsdetail::Clock::now() < due) {
                // Waking does not mean the task is due: a stop, a hold or an earlier task may have
                // ended the wait, so the loop decides afresh.
                wake.wait_until(lock, due);
                continue;
            }
            DeliverFirst(lock);
        }
    }

    /// Takes the first task and runs it outside the lock (its callbacks may call back in).
    void DeliverFirst(std::unique_lock<std::mutex>& lock) {
        // The caller must hold the lock and have checked that tasks is not empty.
        auto first = tasks.begin();
        Task task = std::move(first->second);
        tasks.erase(first);
        delivering = true;
        lock.unlock();
        task();
        // Destroys the captures while the mutex is free. An advert handle among them locks it in
        // its destructor, which would deadlock after the next line.
        task = nullptr;
        lock.lock();
        delivering = false;
    }

#ifdef __EMSCRIPTEN__
    /// The browser build has no threads: the tasks due by now are delivered here, on the game
    /// thread (once a frame, and when waiting for idle), in the order the service thread would.
    void DeliverDue() {
        std::unique_lock lock(mutex);
        while (!stopping && !held && !tasks.empty()) {
            if (adsdetail::Clock::now() < tasks.begin()->first.first) break;
            DeliverFirst(lock);
        }
    }
#endif

    void Stop() {
        {
            std::lock_guard lock(mutex);
            // Set under the mutex so that the worker cannot test the flag, miss the notification
            // and then go to sleep.
            stopping = true;
        }
        wake.notify_all();
        // Waits for a callback that is already running. The browser build starts no thread, so
        // there is nothing to join.
        if (worker.joinable()) worker.join();
        // The undelivered tasks are swapped into this local and destroyed when the function
        // returns, with the mutex free.
        decltype(tasks) dropped;
        {
            std::lock_guard lock(mutex);
            dropped.swap(tasks);
        }
        idle.notify_all();
    }

    // No value means a fill. An empty unit is refused first, whatever fill is set for the kind.
    std::optional<AdError> LoadOutcomeLocked(AdKind kind, const std::string& unit) const {
        if (unit.empty())
            return AdError{AdErrorCode::InvalidRequest, "Invalid request: the ad unit id is empty"};
        switch (behaviour[adsdetail::Index(kind)].fill) {
            case AdFill::Fill:
                return std::nullopt;
            case AdFill::NoFill:
                return AdError{AdErrorCode::NoFill, "No fill: no test advert is available"};
            case AdFill::LoadError:
                return AdError{AdErrorCode::NetworkError,
                               "Network error: the test advert could not be loaded"};
        }
        return AdError{};
    }

    // The handlers are looked up on delivery, so one added after the close but before the event
    // still hears it, while an advert destroyed in between has none left to call.
    void PostClosedLocked(uint64_t id) {
        PostLocked(0, [this, id] {
            std::vector<Handler> handlers;
            {
                std::lock_guard lock(mutex);
                if (auto it = ads.find(id); it != ads.end()) handlers = it->second.onClosed;
            }
            for (auto& h : handlers) h();
        });
    }

    void PostFailedLocked(uint64_t id, AdError error) {
        PostLocked(0, [this, id, error = std::move(error)] {
            std::vector<FailedHandler> handlers;
            {
                std::lock_guard lock(mutex);
                if (auto it = ads.find(id); it != ads.end()) handlers = it->second.onFailed;
            }
            for (auto& h : handlers) h(error);
        });
    }

    // --- banners ------------------------------------------------------------------------------

    uint64_t NewBanner(const std::string& unit, AdPosition position) {
        std::lock_guard lock(mutex);
        const uint64_t id = ++lastId;
        BannerState& b = banners[id];
        b.unit = unit;
        b.position = position;
        return id;
    }

    void BannerLoad(uint64_t id) {
        std::lock_guard lock(mutex);
        // A load on a destroyed banner is neither counted nor answered.
        if (!banners.count(id)) return;
        ++loads[adsdetail::Index(AdKind::Banner)];
        PostLocked(settings.loadDelay, [this, id] {
            std::vector<Handler> loaded;
            std::vector<FailedHandler> failed;
            std::optional<AdError> error;
            {
                std::lock_guard lock(mutex);
                auto it = banners.find(id);
                if (it == banners.end()) return;
                error = LoadOutcomeLocked(AdKind::Banner, it->second.unit);
                if (!error) {
                    // Like a real banner view, a banner shows itself when an advert arrives.
                    it->second.loaded = true;
                    // Overrides an earlier Hide: a banner hidden while its load is under way
                    // appears when the advert arrives.
                    it->second.visible = true;
                    // Copied so that the handlers run without the lock and may add handlers or
                    // destroy the banner without disturbing the loop.
                    loaded = it->second.onLoaded;
                } else {
                    // A failed load leaves loaded and visible alone, so an advert that arrived
                    // earlier stays on screen.
                    failed = it->second.onFailed;
                }
            }
            for (auto& h : loaded) h();
            for (auto& h : failed) h(*error);
        });
    }

    void BannerVisible(uint64_t id, bool visible) {
        std::lock_guard lock(mutex);
        // May be set before an advert has loaded; Screen reports a banner only when loaded and
        // visible are both true.
        if (auto it = banners.find(id); it != banners.end()) it->second.visible = visible;
    }

    void BannerDestroy(uint64_t id) {
        // Takes over the entry with its handlers and is destroyed after the lock below is
        // released. An unknown id gives an empty node, so destroying twice does no harm.
        decltype(banners)::node_type gone;
        std::lock_guard lock(mutex);
        gone = banners.extract(id);
    }

    // --- full-screen adverts ---------------------------------------------------------------

    template <class Handle, class Loaded>
    void LoadFullScreen(AdKind kind, const std::string& unit, Loaded onLoaded) {
        std::lock_guard lock(mutex);
        ++loads[adsdetail::Index(kind)];
        PostLocked(settings.loadDelay, [this, kind, unit, onLoaded = std::move(onLoaded)] {
            std::optional<AdError> error;
            uint64_t id = 0;
            {
                std::lock_guard lock(mutex);
                error = LoadOutcomeLocked(kind, unit);
                if (!error) {
                    id = ++lastId;
                    // The entry exists before the handle does, so the handle's first call already
                    // finds its id.
                    AdState& ad = ads[id];
                    ad.kind = kind;
                    ad.unit = unit;
                }
            }
            if (error) {
                if (onLoaded) onLoaded(nullptr, error);
                return;
            }
            // Made outside the lock because the handle's destructor takes it. If onLoaded is empty
            // or does not keep the handle, the handle dies in this task and removes its entry from
            // ads.
            auto handle = std::make_shared<Handle>(weak_from_this(), id, unit);
            if (onLoaded) onLoaded(std::move(handle), std::nullopt);
        });
    }

    bool CanShow(uint64_t id) const {
        std::lock_guard lock(mutex);
        auto it = ads.find(id);
        // Takes no account of the showing slot: the answer can be true while another advert covers
        // the screen, and Show then reports AnotherAdShowing.
        return it != ads.end() && !it->second.used &&
               behaviour[adsdetail::Index(it->second.kind)].canShow;
    }

    void Show(uint64_t id, RewardHandler onReward) {
        std::lock_guard lock(mutex);
        auto it = ads.find(id);
        if (it == ads.end()) return;  // destroyed: the handle does nothing
        AdState& ad = it->second;
        const AdKindBehaviour& kind = behaviour[adsdetail::Index(ad.kind)];
        std::optional<AdError> error;
        // The order of the tests picks the code: showing the advert that is on screen a second
        // time gives AlreadyUsed, not AnotherAdShowing.
        if (ad.used)
            error = AdError{AdErrorCode::AlreadyUsed, "The advert has already been shown"};
        else if (showing)
            error = AdError{AdErrorCode::AnotherAdShowing, "Another advert is being shown"};
        else if (!kind.canShow)
            error = AdError{AdErrorCode::NotReady, "The advert is not ready to be shown"};
        else if (kind.showFails)
            error = AdError{AdErrorCode::Internal, "The test advert failed to show"};
        if (error) {
            // An advert turned away because another covers the screen keeps its one showing and
            // can be tried again later; the other failures use it up.
            if (error->code != AdErrorCode::AnotherAdShowing) ad.used = true;
            PostFailedLocked(id, std::move(*error));
            return;  // onReward, a parameter, is destroyed after the lock is released
        }
        ad.used = true;
        ++shows[adsdetail::Index(ad.kind)];
        ++showNumber;
        Showing s;
        s.ad = id;
        s.kind = ad.kind;
        s.unit = ad.unit;
        s.length =
            ad.kind == AdKind::Rewarded ? settings.rewardedSeconds : settings.interstitialSeconds;
        s.onReward = std::move(onReward);
        // The slot is known to be empty here, so no earlier reward handler is destroyed under the
        // lock.
        showing = std::move(s);
    }

    void AdOnClosed(uint64_t id, Handler h) {
        std::lock_guard lock(mutex);
        if (auto it = ads.find(id); it != ads.end()) it->second.onClosed.push_back(std::move(h));
    }

    void AdOnFailed(uint64_t id, FailedHandler h) {
        std::lock_guard lock(mutex);
        if (auto it = ads.find(id); it != ads.end()) it->second.onFailed.push_back(std::move(h));
    }

    void AdDestroy(uint64_t id) {
        decltype(ads)::node_type gone;
        std::optional<Showing> ended;
        std::lock_guard lock(mutex);
        gone = ads.extract(id);
        if (showing && showing->ad == id) {
            // Taken off the screen without any event, as a destroyed advert has no listeners.
            ended = std::move(showing);
            showing.reset();
        }
    }

    void Advance(float dt) {
        std::optional<Showing> ended;
        std::lock_guard lock(mutex);
        if (!showing) return;
        // With a length of 10 and steps of 4 seconds, elapsed goes 4, 8, 12, and the third call
        // finds the time up. A zero or negative step does not move the clock.
        if (dt > 0) showing->elapsed += dt;
        const bool timeUp = showing->elapsed >= showing->length;
        // Without closeByItself the finished video stays up and timeUp stays true, so earned is
        // what stops a second reward.
        if (showing->kind == AdKind::Rewarded && !showing->earned && timeUp) {
            showing->earned = true;
            // Posted ahead of the closed event, with an earlier or equal due time and a lower
            // number, so the reward arrives first.
            PostLocked(0, [reward = std::move(showing->onReward)] {
                if (reward) reward(AdsSimulator::TestReward());
            });
        }
        if (settings.closeByItself && timeUp) {
            ended = std::move(showing);
            // Moving from an optional leaves it engaged, so without the reset the slot would still
            // count as taken.
            showing.reset();
            PostClosedLocked(ended->ad);
        }
    }

    void CloseShown() {
        std::optional<Showing> ended;
        std::lock_guard lock(mutex);
        if (!showing) return;
        // For a video closed early, the reward handler goes along into ended and is destroyed
        // uncalled once the lock is released.
        ended = std::move(showing);
        showing.reset();
        PostClosedLocked(ended->ad);
    }
};

}  // namespace eng
