/*
 * Binds the public advert interfaces to one shared Core, which holds the state, the mutex and the
 * task queue. The handles given to the game keep an id, the unit name and a weak pointer to that
 * Core, so operations on them do nothing once the service or their entry is gone. Requests go in
 * as timed tasks, and answers come back from the service thread, or out of Advance and WaitIdle in
 * the browser build. Settings and counters are accessed under the Core's mutex, except for the
 * constructor's first write.
 */
#include "engine/platform/AdsSimulator.h"

#include <memory>
#include <mutex>
#include <utility>

#include "engine/platform/AdsSimulatorCore.h"

namespace eng {

using adsdetail::Delay;
using adsdetail::Index;

// --- handles ----------------------------------------------------------------------------------

class AdsSimulator::Banner : public AdBanner {
public:
    Banner(std::weak_ptr<Core> core, uint64_t id, std::string unit)
        : core_(std::move(core)), id_(id), unit_(std::move(unit)) {}
    // Dropping the last handle removes the banner from the service. After an explicit Destroy the
    // id is no longer found, so this second call changes nothing.
    ~Banner() override { Destroy(); }

    const std::string& UnitId() const override { return unit_; }
    void OnAdLoaded(std::function<void()> handler) override {
        // Declared before the lock guard so that the mutex is released before this pointer, which
        // may by then be the last owner of the Core.
        auto core = core_.lock();
        if (!core) return;
        std::lock_guard lock(core->mutex);
        if (auto it = core->banners.find(id_); it != core->banners.end())
            it->second.onLoaded.push_back(std::move(handler));
    }
    void OnAdLoadFailed(std::function<void(const AdError&)> handler) override {
        auto core = core_.lock();
        if (!core) return;
        std::lock_guard lock(core->mutex);
        if (auto it = core->banners.find(id_); it != core->banners.end())
            it->second.onFailed.push_back(std::move(handler));
    }
    void LoadAd(const AdRequest&) override {
        if (auto core = core_.lock()) core->BannerLoad(id_);
    }
    void Show() override {
        if (auto core = core_.lock()) core->BannerVisible(id_, true);
    }
    void Hide() override {
        if (auto core = core_.lock()) core->BannerVisible(id_, false);
    }
    void Destroy() override {
        if (auto core = core_.lock()) core->BannerDestroy(id_);
    }

private:
    std::weak_ptr<Core> core_;
    uint64_t id_;
    std::string unit_;
};

// Holds what both full-screen handles share. Show is left to the subclasses because its signature
// differs between the two interfaces.
template <class Kind>
class AdsSimulator::FullScreen : public Kind {
public:
    FullScreen(std::weak_ptr<Core> core, uint64_t id, std::string unit)
        : core_(std::move(core)), id_(id), unit_(std::move(unit)) {}
    // A shown advert whose last handle is dropped leaves the screen without a closed event, so the
    // game must keep the handle until the advert is dismissed.
    ~FullScreen() override { Destroy(); }

    const std::string& UnitId() const override { return unit_; }
    bool CanShowAd() const override {
        auto core = core_.lock();
        return core && core->CanShow(id_);
    }
    void OnAdFullScreenContentClosed(std::function<void()> handler) override {
        if (auto core = core_.lock()) core->AdOnClosed(id_, std::move(handler));
    }
    void OnAdFullScreenContentFailed(std::function<void(const AdError&)> handler) override {
        if (auto core = core_.lock()) core->AdOnFailed(id_, std::move(handler));
    }
    void Destroy() override {
        if (auto core = core_.lock()) core->AdDestroy(id_);
    }

protected:
    void ShowWith(std::function<void(const AdReward&)> onReward) {
        if (auto core = core_.lock()) core->Show(id_, std::move(onReward));
    }

private:
    std::weak_ptr<Core> core_;
    uint64_t id_;
    std::string unit_;
};

class AdsSimulator::Interstitial : public FullScreen<AdInterstitial> {
public:
    using FullScreen::FullScreen;
    // The empty reward handler is never called, since Core::Advance posts a reward only for the
    // Rewarded kind.
    void Show() override { ShowWith(nullptr); }
};

class AdsSimulator::Rewarded : public FullScreen<AdRewarded> {
public:
    using FullScreen::FullScreen;
    void Show(std::function<void(const AdReward&)> onUserEarnedReward) override {
        ShowWith(std::move(onUserEarnedReward));
    }
};

// --- the service ------------------------------------------------------------------------------

AdsSimulator::AdsSimulator(AdsSimulatorSettings settings) : core_(std::make_shared<Core>()) {
    // Needs no lock, because the service thread has not started yet.
    core_->settings = settings;
#ifndef __EMSCRIPTEN__
    // A raw pointer is enough here: the destructor joins the thread through Stop before core_ is
    // released.
    core_->worker = std::thread([core = core_.get()] { core->Run(); });
#endif
}

AdsSimulator::~AdsSimulator() {
    core_->Stop();
}

void AdsSimulator::Initialize(std::function<void()> onComplete) {
    std::lock_guard lock(core_->mutex);
    core_->PostLocked(core_->settings.initDelay, [done = std::move(onComplete)] {
        if (done) done();
    });
}

std::shared_ptr<AdBanner> AdsSimulator::CreateBanner(const std::string& unitId, AdSize,
                                                     AdPosition position) {
    // The unit id is not checked here; an empty one is reported as InvalidRequest when a load is
    // answered.
    const uint64_t id = core_->NewBanner(unitId, position);
    return std::make_shared<Banner>(core_, id, unitId);
}

void AdsSimulator::LoadInterstitial(const std::string& unitId, const AdRequest&,
                                    InterstitialLoaded onLoaded) {
    core_->LoadFullScreen<Interstitial>(AdKind::Interstitial, unitId, std::move(onLoaded));
}

void AdsSimulator::LoadRewarded(const std::string& unitId, const AdRequest&,
                                RewardedLoaded onLoaded) {
    core_->LoadFullScreen<Rewarded>(AdKind::Rewarded, unitId, std::move(onLoaded));
}

void AdsSimulator::Configure(const AdsSimulatorSettings& settings) {
    std::lock_guard lock(core_->mutex);
    core_->settings = settings;
}

// Loads read the fill when they are answered, so a change made during the load delay also decides
// loads already under way.
void AdsSimulator::SetKindBehaviour(AdKind kind, AdKindBehaviour behaviour) {
    std::lock_guard lock(core_->mutex);
    core_->behaviour[Index(kind)] = behaviour;
}

AdKindBehaviour AdsSimulator::KindBehaviour(AdKind kind) const {
    std::lock_guard lock(core_->mutex);
    return core_->behaviour[Index(kind)];
}

// Core::Advance reads the flag on each call, so it also applies to an advert already on screen.
void AdsSimulator::SetCloseByItself(bool on) {
    std::lock_guard lock(core_->mutex);
    core_->settings.closeByItself = on;
}

// A delay is added when its task is posted; tasks already queued keep their due time.
void AdsSimulator::SetDelays(double initDelay, double loadDelay) {
    std::lock_guard lock(core_->mutex);
    core_->settings.initDelay = initDelay;
    core_->settings.loadDelay = loadDelay;
}

// Show copies the length when an advert starts, so one already running keeps its old length.
void AdsSimulator::SetRunningTimes(float interstitialSeconds, float rewardedSeconds) {
    std::lock_guard lock(core_->mutex);
    core_->settings.interstitialSeconds = interstitialSeconds;
    core_->settings.rewardedSeconds = rewardedSeconds;
}

void AdsSimulator::HoldCallbacks(bool hold) {
    {
        std::lock_guard lock(core_->mutex);
        core_->held = hold;
    }
    // The thread may be asleep with tasks waiting, so it has to be woken to see that the hold has
    // ended.
    core_->wake.notify_all();
}

void AdsSimulator::Advance(float dt) {
#ifdef __EMSCRIPTEN__
    // Runs before the advert moves on, so an event posted by the Advance below waits for the next
    // delivery.
    core_->DeliverDue();
#endif
    core_->Advance(dt);
}

void AdsSimulator::CloseShown() {
    core_->CloseShown();
}

AdsScreen AdsSimulator::Screen() const {
    std::lock_guard lock(core_->mutex);
    AdsScreen screen;
    // The map is ordered by id, so of several visible banners the one created first is reported.
    for (auto& [id, b] : core_->banners)
        if (b.loaded && b.visible) {
            screen.banner = true;
            screen.bannerUnit = b.unit;
            screen.bannerPosition = b.position;
            break;
        }
    screen.showNumber = core_->showNumber;
    screen.closeByItself = core_->settings.closeByItself;
    if (const auto& s = core_->showing) {
        screen.fullScreen = true;
        screen.fullScreenKind = s->kind;
        screen.fullScreenUnit = s->unit;
        screen.elapsed = s->elapsed;
        screen.length = s->length;
        screen.rewardEarned = s->earned;
    }
    return screen;
}

bool AdsSimulator::WaitIdle(double timeoutSeconds) const {
#ifdef __EMSCRIPTEN__
    // Nothing can arrive while the game thread waits, so only what is due now is delivered.
    (void)timeoutSeconds;
    core_->DeliverDue();
    std::lock_guard lock(core_->mutex);
    return core_->tasks.empty();
#else
    std::unique_lock lock(core_->mutex);
    // The delivering flag covers the time when the last task has left the queue but its callback
    // still runs. Stopping also ends the wait, so true can mean that the service was stopped.
    return core_->idle.wait_for(lock, Delay(timeoutSeconds), [this] {
        return core_->stopping || (core_->tasks.empty() && !core_->delivering);
    });
#endif
}

int AdsSimulator::LoadsRequested(AdKind kind) const {
    std::lock_guard lock(core_->mutex);
    return core_->loads[Index(kind)];
}

int AdsSimulator::Shows(AdKind kind) const {
    std::lock_guard lock(core_->mutex);
    return core_->shows[Index(kind)];
}

int AdsSimulator::LiveAdverts() const {
    std::lock_guard lock(core_->mutex);
    // Banners live in a map of their own and are not counted.
    return static_cast<int>(core_->ads.size());
}

}  // namespace eng
