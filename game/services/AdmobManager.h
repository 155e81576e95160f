#pragma once
// The run-wide front of the advertising service: initialises it once, keeps one banner, one
// interstitial and one rewarded video loaded, reloads a full-screen advert after it has been
// shown, and offers the game four calls. Reached as AdmobManager::instance.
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

    /// Show or hide the banner; nothing before the banner exists.
    void ShowBanner();
    void HideBanner();
    /// Shows the loaded interstitial if the service says it can be shown.
    void ShowInterstitialAd();
    /// Shows the loaded rewarded video. Without one ready, _rewardCallback(false) is called
    /// before this returns; a video watched to its end calls _rewardCallback(true) on the game
    /// thread; a video closed early calls nothing.
    void ShowAdRewared(std::function<void(bool)> _rewardCallback);

    const std::string& BannerID() const { return bannerID; }
    const std::string& InterstitialID() const { return interstitialID; }
    const std::string& RewardAdID() const { return rewardAdId; }
    bool HasBanner() const { return _bannerView != nullptr; }
    bool HasInterstitial() const { return _interstitialAd != nullptr; }
    bool HasRewarded() const { return _rewardedAd != nullptr; }

private:
    void RequestBanner();
    void RequestInterstitial();
    void RequestRewarded();
    void OnInterstitialLoaded(std::shared_ptr<eng::AdInterstitial> ad);
    void OnRewardedLoaded(std::shared_ptr<eng::AdRewarded> ad);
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
};
