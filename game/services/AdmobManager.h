#pragma once
// The run-wide front of the advertising service: initialises it once, keeps one banner, one
// interstitial and one rewarded video loaded, reloads a full-screen advert after it has been
// shown, and offers the game four calls. Reached as AdmobManager::instance.
//
// A load that fails is tried again after a back-off that doubles from kFirstRetrySeconds up to
// kLongestRetrySeconds of real time, and at once when the game asks for an advert of a kind
// that has none ready; a banner asked for while it loads shows when it arrives.
//
// The service calls back on a thread of its own. Every callback is queued here and acted on in
// Update, on the game thread and in the order the service reported, so the game (the shop's
// reward, for one) is only ever called on the game thread.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/data/TypeRegistry.h"
#include "engine/platform/AdsService.h"
#include "game/core/Singleton.h"
#include "game/services/GameThreadQueue.h"

class AdmobManager : public Singleton<AdmobManager> {
public:
    static void Describe(eng::TypeTable<AdmobManager>& t);

    /// Takes the unit identifiers in use and initialises the service.
    void Start() override;
    /// Acts on what the service reported since the last frame.
    void Update() override;
    void OnDestroy() override;

    static constexpr float kFirstRetrySeconds = 2;
    static constexpr float kLongestRetrySeconds = 64;

    /// Show or hide the banner. The latest wish holds: a banner that is still loading shows
    /// when it arrives if it was asked for meanwhile, and stays hidden otherwise.
    void ShowBanner();
    void HideBanner();
    /// Shows the loaded interstitial if the service says it can be shown; without one, asks
    /// for one (unless a load is on its way).
    void ShowInterstitialAd();
    /// The same, then whenDone on the game thread once the advert is dismissed or could not
    /// show; at once (before this returns) when none is ready.
    void ShowInterstitialAd(std::function<void()> whenDone);
    /// Shows the loaded rewarded video. Without one ready, _rewardCallback(false) is called
    /// before this returns and a new video is asked for; a video watched to its end calls
    /// _rewardCallback(true) on the game thread; a video closed early calls nothing.
    void ShowAdRewared(std::function<void(bool)> _rewardCallback);
    /// A rewarded video is loaded and the service says it can be shown.
    bool RewardedReady() const;
    /// An interstitial or a rewarded video asked for here is on screen.
    bool FullScreenShowing() const;

    const std::string& BannerID() const { return bannerID; }
    const std::string& InterstitialID() const { return interstitialID; }
    const std::string& RewardAdID() const { return rewardAdId; }
    bool HasBanner() const { return _bannerView != nullptr; }
    bool HasInterstitial() const { return _interstitialAd != nullptr; }
    bool HasRewarded() const { return _rewardedAd != nullptr; }
    bool BannerWanted() const { return bannerWanted_; }

private:
    /// One kind of advert's loading: whether a load is on its way, and when a failed one is
    /// tried again.
    struct Loading {
        bool onItsWay = false;
        float retryIn = -1;  ///< real seconds until the next try; below 0 when none is due
        float backOff = kFirstRetrySeconds;
        void Started() {
            onItsWay = true;
            retryIn = -1;
        }
        void Succeeded() {
            onItsWay = false;
            backOff = kFirstRetrySeconds;
        }
        void Failed() {
            onItsWay = false;
            retryIn = backOff;
            backOff = backOff * 2 < kLongestRetrySeconds ? backOff * 2 : kLongestRetrySeconds;
        }
        /// Counts dt down; true when the retry is due now.
        bool Due(float dt) {
            if (retryIn < 0 || onItsWay) return false;
            retryIn -= dt;
            return retryIn <= 0;
        }
    };

    void RequestBanner();
    void RequestInterstitial();
    void RequestRewarded();
    void OnBannerLoaded();
    void OnInterstitialLoaded(std::shared_ptr<eng::AdInterstitial> ad);
    void OnRewardedLoaded(std::shared_ptr<eng::AdRewarded> ad);
    void OnInterstitialGone();
    void OnRewardEarned(uint64_t show);

    std::string gameAndroidIDBanner = "Andoid_ID_Admod_Banner_Video";
    std::string gameIosIDBanner = "IOS_ID_Admod_Banner_Video";
    std::string gameAndroidIDInterstitial = "Andoid_ID_Admod_Interstitial";
    std::string gameIosIDInterstitial = "IOS_ID_Admod_Interstitial";
    std::string gameAndroidIDReward = "Andoid_ID_Admod_Rewarded_Video";
    std::string gameIosIDReward = "IOS_ID_Admod_Rewarded_Video";

    std::shared_ptr<eng::AdBanner> _bannerView;
    std::shared_ptr<eng::AdInterstitial> _interstitialAd;
    std::shared_ptr<eng::AdRewarded> _rewardedAd;
    std::string bannerID;
    std::string interstitialID;
    std::string rewardAdId;

    eng::AdsService* service_ = nullptr;
    std::shared_ptr<GameThreadQueue> queue_ = std::make_shared<GameThreadQueue>();
    /// The callers' reward callbacks by shown video, kept on the game thread: the service's
    /// thread only ever learns a number.
    std::map<uint64_t, std::function<void(bool)>> rewardCallbacks_;
    uint64_t lastRewardShow_ = 0;

    bool initialised_ = false;
    bool bannerWanted_ = false;
    bool bannerLoaded_ = false;
    Loading bannerLoading_;
    Loading interstitialLoading_;
    Loading rewardedLoading_;
    bool interstitialShowing_ = false;
    bool rewardedShowing_ = false;
    /// Called once the shown interstitial is dismissed or fails to show.
    std::function<void()> interstitialDone_;
};
