#pragma once
// A mobile advertising service as the game sees it: initialisation, a banner, interstitial
// adverts and rewarded videos, each with the callbacks a real service offers.
//
// Threads: call every operation from the game thread. Callbacks and event handlers arrive on
// the service's own thread; they must not touch the runtime (objects, widgets, time) and
// should only hand the work over to the game thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace eng {

/// A new, empty advert request (no targeting).
struct AdRequest {};

/// Error codes follow the usual mobile advertising services.
enum class AdErrorCode {
    Internal = 0,
    InvalidRequest = 1,
    NetworkError = 2,
    NoFill = 3,
    AlreadyUsed = 10,
    NotReady = 11,
    AnotherAdShowing = 12,
};

struct AdError {
    AdErrorCode code = AdErrorCode::Internal;
    std::string message;
};

/// What a watched rewarded video pays, as the service reports it.
struct AdReward {
    std::string type;
    double amount = 0;
};

enum class AdSize { Banner };  ///< the standard 320 x 50 banner
enum class AdPosition { Top, Bottom };

/// A banner view: created once, loaded with requests, shown and hidden. Like real services it
/// becomes visible by itself whenever an advert loads into it.
class AdBanner {
public:
    virtual ~AdBanner() = default;
    virtual const std::string& UnitId() const = 0;
    /// Adds a handler for "an advert has loaded into the banner" (service thread).
    virtual void OnAdLoaded(std::function<void()> handler) = 0;
    /// Adds a handler for a load that found nothing or failed (service thread).
    virtual void OnAdLoadFailed(std::function<void(const AdError&)> handler) = 0;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    /// Removes the banner; the handle does nothing afterwards.
    virtual void Destroy() = 0;
};

/// An advert that covers the screen until the user dismisses it. Each loaded advert shows
/// once; afterwards CanShowAd() is false and a new one must be loaded.
class AdFullScreen {
public:
    virtual ~AdFullScreen() = default;
    virtual const std::string& UnitId() const = 0;
    virtual bool CanShowAd() const = 0;
    /// The shown advert was dismissed (service thread).
    virtual void OnAdFullScreenContentClosed(std::function<void()> handler) = 0;
    /// The advert could not be shown (service thread).
    virtual void OnAdFullScreenContentFailed(std::function<void(const AdError&)> handler) = 0;
    virtual void Destroy() = 0;
};

class AdInterstitial : public AdFullScreen {
public:
    virtual void Show() = 0;
};

class AdRewarded : public AdFullScreen {
public:
    /// onUserEarnedReward arrives (service thread) only when the video was watched to its end,
    /// before the closed event.
    virtual void Show(std::function<void(const AdReward&)> onUserEarnedReward) = 0;
};

class AdsService {
public:
    /// A load answers once: an advert and no error, or no advert and the error.
    using InterstitialLoaded =
        std::function<void(std::shared_ptr<AdInterstitial>, std::optional<AdError>)>;
    using RewardedLoaded = std::function<void(std::shared_ptr<AdRewarded>, std::optional<AdError>)>;

    virtual ~AdsService() = default;

    /// onComplete arrives once, when the service is ready (service thread).
    virtual void Initialize(std::function<void()> onComplete) = 0;
    virtual std::shared_ptr<AdBanner> CreateBanner(const std::string& unitId, AdSize size,
                                                   AdPosition position) = 0;
    virtual void LoadInterstitial(const std::string& unitId, const AdRequest& request,
                                  InterstitialLoaded onLoaded) = 0;
    virtual void LoadRewarded(const std::string& unitId, const AdRequest& request,
                              RewardedLoaded onLoaded) = 0;
};

}  // namespace eng
