#pragma once
// The advertising service of desktop and test builds: it answers like a real mobile service,
// from a thread of its own and after a network-like delay, but serves clearly marked test
// adverts. What it answers is settable per kind of advert, so every path of a game's advert
// handling can be driven: a fill, no fill, a failed load, a failed show, an advert closed early
// and a rewarded video watched to its end.
//
// The shown advert runs in real time (the frame's unscaled time, so it also runs while the
// game's time scale is 0), moved on once per frame by Advance from the game thread. A rewarded
// video earns its reward only when it has run its whole length; closing it earlier earns
// nothing. With closeByItself set (headless runs, automatic play) an advert also ends by itself
// once its time is up, so nothing ever waits for a person to press its close button.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/platform/AdsService.h"

namespace eng {

enum class AdKind { Banner, Interstitial, Rewarded };

/// How the simulated network answers a load.
enum class AdFill {
    Fill,       ///< an advert arrives
    NoFill,     ///< the request succeeds but no advert is available
    LoadError,  ///< the request fails (network error)
};

/// The simulated service's answers for one kind of advert.
struct AdKindBehaviour {
    AdFill fill = AdFill::Fill;
    /// What CanShowAd answers for a loaded advert that has not been shown yet.
    bool canShow = true;
    /// Show reports failed-to-show instead of showing.
    bool showFails = false;
};

struct AdsSimulatorSettings {
    double initDelay = 0.05;        ///< real seconds until initialisation completes
    double loadDelay = 0.25;        ///< real seconds a load takes to answer
    float interstitialSeconds = 5;  ///< an interstitial's running time
    float rewardedSeconds = 10;     ///< a rewarded video's length
    bool closeByItself = false;     ///< adverts end once their time is up
};

/// What the service shows at this moment (for the presentation and for tests).
struct AdsScreen {
    bool banner = false;  ///< a loaded banner is visible
    std::string bannerUnit;
    AdPosition bannerPosition = AdPosition::Top;

    bool fullScreen = false;  ///< an interstitial or rewarded video covers the screen
    uint64_t showNumber = 0;  ///< counts shown full-screen adverts; tells one showing from the next
    AdKind fullScreenKind = AdKind::Interstitial;
    std::string fullScreenUnit;
    float elapsed = 0;  ///< real seconds since it was shown
    float length = 0;   ///< its running time
    bool rewardEarned = false;
    bool closeByItself = false;
};

class AdsSimulator : public AdsService {
public:
    explicit AdsSimulator(AdsSimulatorSettings settings = {});
    /// Stops the service thread; callbacks not yet delivered are dropped.
    ~AdsSimulator() override;
    AdsSimulator(const AdsSimulator&) = delete;
    AdsSimulator& operator=(const AdsSimulator&) = delete;

    void Initialize(std::function<void()> onComplete) override;
    std::shared_ptr<AdBanner> CreateBanner(const std::string& unitId, AdSize size,
                                           AdPosition position) override;
    void LoadInterstitial(const std::string& unitId, const AdRequest& request,
                          InterstitialLoaded onLoaded) override;
    void LoadRewarded(const std::string& unitId, const AdRequest& request,
                      RewardedLoaded onLoaded) override;

    // --- settings (any thread, any time; loads answer with the settings current then) -----
    /// Replaces every setting at once (delays, running times, closeByItself).
    void Configure(const AdsSimulatorSettings& settings);
    void SetKindBehaviour(AdKind kind, AdKindBehaviour behaviour);
    AdKindBehaviour KindBehaviour(AdKind kind) const;
    void SetCloseByItself(bool on);
    void SetDelays(double initDelay, double loadDelay);
    void SetRunningTimes(float interstitialSeconds, float rewardedSeconds);

    // --- the shown advert (game thread) ---------------------------------------------------
    /// Moves the shown advert on by dt real seconds: earns a video's reward at its end and, with
    /// closeByItself, closes an advert whose time is up.
    void Advance(float dt);
    /// The user pressed the shown advert's close button; a video not yet finished earns nothing.
    void CloseShown();
    AdsScreen Screen() const;

    // --- for tests and tools ----------------------------------------------------------------
    /// Waits until every callback requested so far has been delivered (delays included).
    /// False when that takes longer than timeoutSeconds (or callbacks are held).
    bool WaitIdle(double timeoutSeconds = 5) const;
    /// While held, the service thread delivers nothing; callbacks wait, in order.
    void HoldCallbacks(bool hold);
    /// Loads requested so far for a kind (banner loads included).
    int LoadsRequested(AdKind kind) const;
    /// Full-screen adverts shown so far for a kind.
    int Shows(AdKind kind) const;
    /// Adverts alive in the service (loaded and not destroyed).
    int LiveAdverts() const;

    /// The reward a finished video pays.
    static AdReward TestReward() { return {"coins", 1}; }

private:
    struct Core;
    class Banner;
    template <class Kind>
    class FullScreen;
    class Interstitial;
    class Rewarded;
    std::shared_ptr<Core> core_;
};

}  // namespace eng
