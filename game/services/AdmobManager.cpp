/*
 * Loads and shows a banner, an interstitial and a rewarded video, keeping one of each ready.
 * Service callbacks do no work themselves: they post it to a queue that Update drains, so the
 * manager's state changes on the game's own turn. Start initialises the service, and its answer
 * triggers the first three requests. After a full-screen advert closes or fails to show, the next
 * is requested; failed loads are retried from Update. Two showing flags keep full-screen
 * advertisements from overlapping.
 */
#include "game/services/AdmobManager.h"

#include <optional>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/data/Fields.h"
#include "engine/platform/AdsSystem.h"
#include "game/core/GameManager.h"

namespace {
/// A reward may reach a service's listeners after its video's closed event, so a callback
/// waits for its reward until this many later videos have been shown.
constexpr size_t kRewardCallbacksKept = 4;
}  // namespace

void AdmobManager::Describe(eng::TypeTable<AdmobManager>& t) {
    Singleton<AdmobManager>::Describe(t);
    t.Field("gameAndroidIDBanner", &AdmobManager::gameAndroidIDBanner)
        .Field("gameIosIDBanner", &AdmobManager::gameIosIDBanner)
        .Field("gameAndroidIDInterstitial", &AdmobManager::gameAndroidIDInterstitial)
        .Field("gameIosIDInterstitial", &AdmobManager::gameIosIDInterstitial)
        .Field("gameAndroidIDReward", &AdmobManager::gameAndroidIDReward)
        .Field("gameIosIDReward", &AdmobManager::gameIosIDReward)
        .Op("ShowBanner", &AdmobManager::ShowBanner)
        .Op("HideBanner", &AdmobManager::HideBanner)
        .Op("ShowInterstitialAd", &AdmobManager::ShowInterstitialAd);
}

void AdmobManager::Start() {
    // A copy that is not the recorded manager is never reached by the game; it must not load
    // adverts of its own.
    if (instance != this) return;
    bannerID = gameAndroidIDBanner;
    interstitialID = gameAndroidIDInterstitial;
    rewardAdId = gameAndroidIDReward;
    eng::AdsSystem* ads = eng::AdsSystem::Current();
    if (!ads) {
        eng::Log::Info("AdmobManager: this build has no advertising service");
        return;
    }
    // Stays unset when there is no advertising service; the request methods test it and return, so
    // the rest of the class can be called as usual.
    service_ = &ads->Service();
    // The callback carries its own copy of queue_, so posting does not go through the manager;
    // `this` is used only inside the posted work.
    service_->Initialize([queue = queue_, this] {
        queue->Post([this] {
            initialised_ = true;
            RequestBanner();
            RequestInterstitial();
            RequestRewarded();
        });
    });
}

void AdmobManager::Update() {
    // Drained before the retry timers are asked, so a result that has just arrived settles its
    // loading state first.
    queue_->Drain();
    // Failed loads are tried again in real time: the game clock may stand still (shop, pause).
    const float dt = eng::Time::unscaledDeltaTime;
    if (bannerLoading_.Due(dt)) RequestBanner();
    if (interstitialLoading_.Due(dt)) RequestInterstitial();
    if (rewardedLoading_.Due(dt)) RequestRewarded();
}

void AdmobManager::OnDestroy() {
    // The queue is closed before the adverts and callbacks that its posted work uses are taken
    // down. Callbacks still waiting are dropped without being called.
    queue_->Close();
    rewardCallbacks_.clear();
    interstitialDone_ = nullptr;
    if (_bannerView) _bannerView->Destroy();
    if (_interstitialAd) _interstitialAd->Destroy();
    if (_rewardedAd) _rewardedAd->Destroy();
    _bannerView.reset();
    _interstitialAd.reset();
    _rewardedAd.reset();
}

void AdmobManager::ShowBanner() {
    // Remembered even when there is no banner yet, because OnBannerLoaded reads it to decide
    // between showing and hiding.
    bannerWanted_ = true;
    if (_bannerView) _bannerView->Show();
    if (!bannerLoaded_ && !bannerLoading_.onItsWay) RequestBanner();
}

void AdmobManager::HideBanner() {
    // The banner and any load on its way are kept, so a later ShowBanner can bring it back without
    // a new request.
    bannerWanted_ = false;
    if (_bannerView) _bannerView->Hide();
}

void AdmobManager::ShowInterstitialAd() {
    ShowInterstitialAd(nullptr);
}

// whenDone runs at once when no advert can be started; otherwise it waits for the advert's closed
// or failed event. A caller can therefore put its next step there in both cases.
void AdmobManager::ShowInterstitialAd(std::function<void()> whenDone) {
    if (FullScreenShowing()) {
        // Never over another full-screen advert, nor replacing the one on screen.
        if (whenDone) whenDone();
        return;
    }
    if (!_interstitialAd || !_interstitialAd->CanShowAd()) {
        // This call goes on without an advert; the request is for a later one, and is skipped
        // while a load is already running.
        if (!interstitialLoading_.onItsWay) RequestInterstitial();
        if (whenDone) whenDone();
        return;
    }
    interstitialDone_ = std::move(whenDone);
    interstitialShowing_ = true;
    _interstitialAd->Show();
}

bool AdmobManager::RewardedReady() const {
    return _rewardedAd && _rewardedAd->CanShowAd();
}

bool AdmobManager::FullScreenShowing() const {
    return interstitialShowing_ || rewardedShowing_;
}

// The callback gets false at once when no video is started, and true when the reward is reported.
// A video closed without a reward does not call it, so callers must not wait for a false at that
// point.
void AdmobManager::ShowAdRewared(std::function<void(bool)> _rewardCallback) {
    if (FullScreenShowing() || !RewardedReady()) {
        if (!FullScreenShowing() && !rewardedLoading_.onItsWay) RequestRewarded();
        if (_rewardCallback) _rewardCallback(false);
        return;
    }
    // The number ties a reward to its own showing, so a late report cannot pay out the callback of
    // a newer video.
    const uint64_t show = ++lastRewardShow_;
    rewardCallbacks_[show] = std::move(_rewardCallback);
    // Numbers only grow, so in key order begin() is the oldest: with shows 1 to 4 waiting, show 5
    // makes five entries and 1 is dropped.
    while (rewardCallbacks_.size() > kRewardCallbacksKept)
        rewardCallbacks_.erase(rewardCallbacks_.begin());
    rewardedShowing_ = true;
    _rewardedAd->Show([queue = queue_, this, show](const eng::AdReward&) {
        queue->Post([this, show] { OnRewardEarned(show); });
    });
}

void AdmobManager::OnRewardEarned(uint64_t show) {
    auto it = rewardCallbacks_.find(show);
    // Reached by a repeated report, or by one whose callback has been dropped for newer shows.
    if (it == rewardCallbacks_.end()) return;
    // Moved out and erased before the call, because the callback may start another video and so
    // change the map. The save comes after it, so that it includes what the callback granted.
    std::function<void(bool)> callback = std::move(it->second);
    rewardCallbacks_.erase(it);  // one reward per shown video, however often it is reported
    if (callback) callback(true);
    // Whatever the reward paid is progress the player would miss after a kill.
    if (GameManager* game = GameManager::instance.Get()) game->SaveProgress();
}

void AdmobManager::RequestBanner() {
    // A request made before the service is initialised does nothing; the initialisation callback
    // makes the first ones.
    if (!service_ || !initialised_) return;
    // The banner is created once and then loaded again in place, so its event handlers are
    // attached only once.
    if (!_bannerView) {
        _bannerView = service_->CreateBanner(bannerID, eng::AdSize::Banner, eng::AdPosition::Top);
        _bannerView->OnAdLoaded(
            [queue = queue_, this] { queue->Post([this] { OnBannerLoaded(); }); });
        _bannerView->OnAdLoadFailed([queue = queue_, this](const eng::AdError&) {
            queue->Post([this] {
                bannerLoading_.Failed();
                // A banner showing an earlier advert keeps it; only an empty one tries again.
                if (bannerLoaded_) bannerLoading_.retryIn = -1;
            });
        });
    }
    bannerLoading_.Started();
    _bannerView->LoadAd(eng::AdRequest{});
}

void AdmobManager::OnBannerLoaded() {
    bannerLoaded_ = true;
    bannerLoading_.Succeeded();
    // The banner shows itself whenever an advert loads into it; what the screens asked for
    // last decides.
    if (!_bannerView) return;
    if (bannerWanted_)
        _bannerView->Show();
    else
        _bannerView->Hide();
}

void AdmobManager::RequestInterstitial() {
    if (!service_ || !initialised_) return;
    // The old advert goes before the new load starts. Until that load succeeds nothing is held,
    // and ShowInterstitialAd takes its path without an advert.
    if (_interstitialAd) {
        _interstitialAd->Destroy();
        _interstitialAd.reset();
    }
    interstitialLoading_.Started();
    service_->LoadInterstitial(
        interstitialID, eng::AdRequest{},
        [queue = queue_, this](std::shared_ptr<eng::AdInterstitial> ad,
                               std::optional<eng::AdError> error) {
            // An error counts as a failed load even if an advert came with it. Nothing is
            // requested from here; Update asks again when the retry is due.
            if (!ad || error) {
                queue->Post([this] { interstitialLoading_.Failed(); });
                return;
            }
            queue->Post([this, ad = std::move(ad)] { OnInterstitialLoaded(ad); });
        });
}

void AdmobManager::OnInterstitialLoaded(std::shared_ptr<eng::AdInterstitial> ad) {
    interstitialLoading_.Succeeded();
    // Two loads may finish one after the other; the later advert takes the place of the earlier,
    // which is destroyed.
    if (_interstitialAd && _interstitialAd != ad) _interstitialAd->Destroy();
    _interstitialAd = ad;
    // Events of an advert that is no longer held (replaced meanwhile) change nothing.
    std::weak_ptr<eng::AdInterstitial> which = ad;
    auto again = [queue = queue_, this, which] {
        queue->Post([this, which] {
            auto held = which.lock();
            // The null test matters: with no advert held, an expired pointer and an empty
            // _interstitialAd would compare equal.
            if (!held || held != _interstitialAd) return;
            // The waiting step runs before the used advert is replaced. The request then drops
            // that advert, so a second event from it fails the test above and does not run the
            // step again.
            OnInterstitialGone();
            RequestInterstitial();
        });
    };
    ad->OnAdFullScreenContentClosed(again);
    ad->OnAdFullScreenContentFailed([again](const eng::AdError&) { again(); });
}

void AdmobManager::OnInterstitialGone() {
    // Lowered first, so that FullScreenShowing() is already false for the callback. The callback
    // is moved to a local, so it can hand in a new one without replacing itself while running.
    interstitialShowing_ = false;
    if (std::function<void()> done = std::move(interstitialDone_)) done();
}

void AdmobManager::RequestRewarded() {
    if (!service_ || !initialised_) return;
    // As with the interstitial, the used video is let go first, so RewardedReady() is false until
    // the next load succeeds.
    if (_rewardedAd) {
        _rewardedAd->Destroy();
        _rewardedAd.reset();
    }
    rewardedLoading_.Started();
    service_->LoadRewarded(rewardAdId, eng::AdRequest{},
                           [queue = queue_, this](std::shared_ptr<eng::AdRewarded> ad,
                                                  std::optional<eng::AdError> error) {
                               if (!ad || error) {
                                   queue->Post([this] { rewardedLoading_.Failed(); });
                                   return;
                               }
                               queue->Post([this, ad = std::move(ad)] { OnRewardedLoaded(ad); });
                           });
}

void AdmobManager::OnRewardedLoaded(std::shared_ptr<eng::AdRewarded> ad) {
    rewardedLoading_.Succeeded();
    if (_rewardedAd && _rewardedAd != ad) _rewardedAd->Destroy();
    _rewardedAd = ad;
    std::weak_ptr<eng::AdRewarded> which = ad;
    auto again = [queue = queue_, this, which] {
        queue->Post([this, which] {
            auto held = which.lock();
            if (!held || held != _rewardedAd) return;
            // Only the flag is lowered here. rewardCallbacks_ is left alone, so a reward reported
            // after the close still finds its callback by show number.
            rewardedShowing_ = false;
            RequestRewarded();
        });
    };
    ad->OnAdFullScreenContentClosed(again);
    // A video that fails to show takes the same path as a closed one; otherwise the showing flag
    // would stay up and block later full-screen adverts.
    ad->OnAdFullScreenContentFailed([again](const eng::AdError&) { again(); });
}
