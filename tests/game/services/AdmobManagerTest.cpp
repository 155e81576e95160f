/*
 * Drives the game's advert manager against a simulated advert service. A request goes to the
 * service, its answer is queued, and the manager acts on it in a later frame, so tests alternate
 * between waiting for the service to fall idle and running a frame. Holding the callbacks keeps an
 * answer back, which lets a test look at the state between two of these stages. Reward answers
 * gather in the fixture, while counts of loads, shows and live adverts are read from the
 * simulator.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ServicesTestSupport.h"
#include "engine/base/Time.h"
#include "engine/platform/AdsSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/services/AdmobManager.h"

namespace {

using eng::AdFill;
using eng::AdKind;
using servicetest::Json;

// Sets up a runtime with interface and advert systems but no manager. Tests can therefore change
// the simulator's behaviour before creating one.
class AdmobManagerTest : public servicetest::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        rt->AddSystem(std::make_unique<eng::UiSystem>());
        // With no delays, an answer is ready as soon as the simulator reports idle. The lengths of
        // 2 s and 4 s are what the tests' waiting times are measured against.
        eng::AdsSimulatorSettings settings;
        settings.initDelay = 0;
        settings.loadDelay = 0;
        settings.interstitialSeconds = 2;
        settings.rewardedSeconds = 4;
        ads = rt->AddSystem(std::make_unique<eng::AdsSystem>(settings));
    }
    // Goes through the current system pointer, so after Restart a test must store a new advert
    // system before calling this.
    eng::AdsSimulator& Sim() { return ads->Simulator(); }

    /// The run-wide advert manager, as the menu scene places it.
    AdmobManager* Create(Json fields = Json::object()) {
        // Given fields are merged over the basic component and win where a key occurs twice.
        Json component = {{"type", "AdmobManager"}, {"isScriptMain", true}};
        component.update(fields);
        // Builds without running a frame, so the manager has not yet contacted the service. What
        // comes back is the registered instance, which is the older manager when one already
        // exists.
        Build({{{"name", "Adverts"}, {"components", {component}}}});
        return AdmobManager::instance.Get();
    }
    /// Lets the service answer and the game act on the answers, round after round.
    void Settle(int rounds = 4) {
        // A fresh manager needs three rounds: one frame to start, one to act on the initialisation
        // and request the adverts, one to take in the loaded ones. The fourth is spare. Together
        // they also pass about 0.07 s, far below the first retry wait.
        for (int i = 0; i < rounds; ++i) {
            ASSERT_TRUE(Sim().WaitIdle());
            rt->Frame(1 / 60.f);
        }
    }
    /// A started manager with every advert loaded.
    AdmobManager* Ready() {
        // Needs loads that succeed, so a test that wants failures after this point changes the
        // behaviour only once it has the manager.
        AdmobManager* admob = Create();
        Settle();
        EXPECT_TRUE(admob->HasInterstitial());
        EXPECT_TRUE(admob->HasRewarded());
        return admob;
    }
    /// Frames of 1/60 s, each after every answer asked for so far has come in.
    void RunFor(float seconds) {
        // Adding a half rounds to the nearest frame, so that a product just under a whole number
        // does not lose one. The closing Settle adds four frames: 3.9 s becomes 234 + 4 = 238
        // frames, or 3.97 s.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) {
            ASSERT_TRUE(Sim().WaitIdle());
            rt->Frame(1 / 60.f);
        }
        Settle();
    }
    /// A reward callback that records its answers and the thread it ran on.
    std::function<void(bool)> Recorder() {
        // The callback writes into this fixture. Answers pile up over the whole test, even across
        // a Restart, so later checks compare the full list.
        return [this](bool earned) {
            answers.push_back(earned);
            threads.push_back(std::this_thread::get_id());
        };
    }

    /// Longer than any back-off.
    static constexpr float kLongWait = 70;

    // Not owned here: the runtime holds the system, and Restart leaves this pointer stale until a
    // test sets it again.
    eng::AdsSystem* ads = nullptr;
    std::vector<bool> answers;
    std::vector<std::thread::id> threads;
};

// First the built-in identifiers are compared letter for letter, as spelled. Then both platforms'
// identifiers are supplied, and the Android ones must be chosen and reach the service with the
// shown adverts.
TEST_F(AdmobManagerTest, TheAndroidUnitIdentifiersFromTheSceneDataAreUsed) {
    AdmobManager* admob = Create();
    rt->Frame(1 / 60.f);
    EXPECT_EQ(admob->BannerID(), "Andoid_ID_Admod_Banner_Video");
    EXPECT_EQ(admob->InterstitialID(), "Andoid_ID_Admod_Interstitial");
    EXPECT_EQ(admob->RewardAdID(), "Andoid_ID_Admod_Rewarded_Video");

    // Starting over drops the systems along with the runtime, so they are added again. The new
    // advert system has default settings, hence the delays set to zero.
    Restart();
    rt->AddSystem(std::make_unique<eng::UiSystem>());
    ads = rt->AddSystem(std::make_unique<eng::AdsSystem>());
    Sim().SetDelays(0, 0);
    admob = Create({{"gameAndroidIDBanner", "a-banner"},
                    {"gameIosIDBanner", "i-banner"},
                    {"gameAndroidIDInterstitial", "a-inter"},
                    {"gameIosIDInterstitial", "i-inter"},
                    {"gameAndroidIDReward", "a-reward"},
                    {"gameIosIDReward", "i-reward"}});
    Settle();
    EXPECT_EQ(admob->BannerID(), "a-banner");
    EXPECT_EQ(admob->InterstitialID(), "a-inter");
    EXPECT_EQ(admob->RewardAdID(), "a-reward");
    admob->ShowBanner();
    EXPECT_EQ(Sim().Screen().bannerUnit, "a-banner");
    admob->ShowInterstitialAd();
    EXPECT_EQ(Sim().Screen().fullScreenUnit, "a-inter");
}

// Walks through startup one stage at a time: the first frame initialises, the second requests the
// three adverts, the third takes them in. Between frames the answers may have arrived, but nothing
// in the manager may change.
TEST_F(AdmobManagerTest, ServiceAnswersAreActedOnInTheGameThreadsNextFrame) {
    AdmobManager* admob = Create();
    EXPECT_EQ(Sim().LoadsRequested(AdKind::Banner), 0) << "nothing before the first frame";
    Sim().HoldCallbacks(true);  // so the answer cannot come before this frame's Update
    rt->Frame(1 / 60.f);        // Start: the service is initialised
    Sim().HoldCallbacks(false);
    ASSERT_TRUE(Sim().WaitIdle());
    EXPECT_EQ(Sim().LoadsRequested(AdKind::Interstitial), 0) << "the answer waits for a frame";

    rt->Frame(1 / 60.f);  // initialised: banner, interstitial, rewarded requested
    for (AdKind kind : {AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded})
        EXPECT_EQ(Sim().LoadsRequested(kind), 1);
    ASSERT_TRUE(Sim().WaitIdle());
    EXPECT_FALSE(admob->HasInterstitial()) << "delivered to the queue, not yet acted on";
    EXPECT_FALSE(admob->HasRewarded());

    rt->Frame(1 / 60.f);
    EXPECT_TRUE(admob->HasBanner());
    EXPECT_TRUE(admob->HasInterstitial());
    EXPECT_TRUE(admob->HasRewarded());
}

TEST_F(AdmobManagerTest, RewardedRequestWithoutAVideoAnswersFalseAtOnce) {
    AdmobManager* admob = Create();
    // No frame has run yet, so the answer has to come from within the call itself.
    admob->ShowAdRewared(Recorder());  // before any video has loaded
    EXPECT_EQ(answers, std::vector<bool>{false});

    // A video that did not fill answers the same, and the request asks for one again.
    Restart();
    ads = rt->AddSystem(std::make_unique<eng::AdsSystem>());
    Sim().SetDelays(0, 0);
    // The three values are the outcome of a load, whether the service calls the advert ready, and
    // whether showing it fails. Here only the load goes wrong.
    Sim().SetKindBehaviour(AdKind::Rewarded, {AdFill::NoFill, true, false});
    admob = Create();
    Settle();
    EXPECT_FALSE(admob->HasRewarded());
    EXPECT_EQ(Sim().LoadsRequested(AdKind::Rewarded), 1);
    admob->ShowAdRewared(Recorder());
    // The first false is left over from the part before the restart.
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));
    EXPECT_EQ(Sim().LoadsRequested(AdKind::Rewarded), 2) << "asked for again at once";
    Settle();
    EXPECT_FALSE(admob->RewardedReady());

    // Once the network fills again, a later try brings a video.
    Sim().SetKindBehaviour(AdKind::Rewarded, {});
    // Twice the first wait plus half a second is enough even if the second failed load has already
    // doubled the wait.
    RunFor(AdmobManager::kFirstRetrySeconds * 2 + 0.5f);
    EXPECT_TRUE(admob->RewardedReady());
    admob->ShowAdRewared(Recorder());
    EXPECT_TRUE(Sim().Screen().fullScreen);
}

// Pins the reward to the 4 s mark. The first run ends at about 3.97 s with no answer, and the next
// 16 frames carry it to about 4.23 s.
TEST_F(AdmobManagerTest, VideoWatchedToTheEndRewardsOnceOnTheGameThreadAndTheNextLoads) {
    AdmobManager* admob = Ready();
    admob->ShowAdRewared(Recorder());
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(Sim().Screen().fullScreen);
    RunFor(3.9f);
    EXPECT_TRUE(answers.empty()) << "not before the video's end";

    RunFor(0.2f);
    ASSERT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(threads, std::vector<std::thread::id>{std::this_thread::get_id()});
    // The finished video stays on screen until it is closed. Neither the extra time nor the
    // closing may give a second reward.
    RunFor(3);
    Sim().CloseShown();
    Settle();
    EXPECT_EQ(answers, std::vector<bool>{true}) << "exactly once";
    EXPECT_EQ(Sim().LoadsRequested(AdKind::Rewarded), 2);
    EXPECT_TRUE(admob->HasRewarded());
    // The two are the interstitial and the replacement video; a shown video that was kept would
    // make three.
    EXPECT_EQ(Sim().LiveAdverts(), 2) << "the shown video was destroyed";
}

// Closing early drops the callback without even a false, unlike a request that finds no video. A
// caller therefore cannot count on getting an answer every time.
TEST_F(AdmobManagerTest, VideoClosedEarlyCallsNothingAndTheNextLoads) {
    AdmobManager* admob = Ready();
    admob->ShowAdRewared(Recorder());
    RunFor(1);
    Sim().CloseShown();
    Settle();
    // Runs past the point where the video would have ended, to catch a late reward.
    RunFor(5);
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(Sim().LoadsRequested(AdKind::Rewarded), 2);
    EXPECT_TRUE(admob->HasRewarded());
}

TEST_F(AdmobManagerTest, ShopRewardWhileGameTimeIsStoppedWithAdvertsEndingByThemselves) {
    Sim().SetCloseByItself(true);  // headless runs
    AdmobManager* admob = Ready();
    // The shop stops game time, so the video's clock, the queued answers and the reward must all
    // run on frame time that ignores the scale.
    eng::Time::timeScale = 0;
    admob->ShowAdRewared(Recorder());
    RunFor(4.2f);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_FALSE(Sim().Screen().fullScreen);
    EXPECT_TRUE(admob->HasRewarded());
    eng::Time::timeScale = 1;
}

TEST_F(AdmobManagerTest, AfterAnInterstitialANewOneLoadsAndAFailedLoadIsTriedAgainWithABackOff) {
    AdmobManager* admob = Ready();
    admob->ShowInterstitialAd();
    EXPECT_TRUE(Sim().Screen().fullScreen);
    EXPECT_EQ(Sim().Shows(AdKind::Interstitial), 1);

    // Changed before the advert is closed, because closing it is what requests the replacement
    // that has to fail.
    Sim().SetKindBehaviour(AdKind::Interstitial, {AdFill::LoadError, true, false});
    Sim().CloseShown();
    Settle();
    EXPECT_EQ(Sim().LoadsRequested(AdKind::Interstitial), 2);
    EXPECT_FALSE(admob->HasInterstitial());

    // Tried again after 2 s, then after 4 s more: the waits double.
    RunFor(1.8f);
    // With the four frames added by each run, 1.8 s is 112 frames or 1.87 s, still short of the 2
    // s wait. The next run of 0.4 s crosses it.
    EXPECT_EQ(Sim().LoadsRequested(AdKind::Interstitial), 2);
    RunFor(0.4f);
    EXPECT_EQ(Sim().LoadsRequested(AdKind::Interstitial), 3);
    RunFor(3.3f);
    // About 5.7 s have now passed since the failure, short of 2 + 4 = 6. The following 0.6 s takes
    // it over.
    EXPECT_EQ(Sim().LoadsRequested(AdKind::Interstitial), 3);
    RunFor(0.6f);
    EXPECT_EQ(Sim().LoadsRequested(AdKind::Interstitial), 4);

    // The game asking for one tries at once, and the advert arrives for the next time.
    Sim().SetKindBehaviour(AdKind::Interstitial, {});
    admob->ShowInterstitialAd();
    EXPECT_EQ(Sim().LoadsRequested(AdKind::Interstitial), 5);
    // An interstitial that arrives late is kept and does not pop up over the game; it takes
    // another request to show it.
    EXPECT_FALSE(Sim().Screen().fullScreen);
    Settle();
    EXPECT_TRUE(admob->HasInterstitial());
    admob->ShowInterstitialAd();
    EXPECT_EQ(Sim().Shows(AdKind::Interstitial), 2);
    // A retry still pending would fire within this time, as no wait is longer than 64 s.
    RunFor(kLongWait);
    EXPECT_EQ(Sim().LoadsRequested(AdKind::Interstitial), 5) << "no retry once one is held";
}

TEST_F(AdmobManagerTest, TheBackOffGrowsToItsLongestWaitAndRestartsAfterASuccess) {
    Sim().SetKindBehaviour(AdKind::Banner, {AdFill::NoFill, true, false});
    AdmobManager* admob = Create();
    Settle();
    ASSERT_EQ(Sim().LoadsRequested(AdKind::Banner), 1);
    // Waits of 2, 4, 8, 16, 32, then 64 s each.
    RunFor(2 + 4 + 8 + 16 + 32 + 64 + 64 + 1);
    // The first load plus retries at about 2, 6, 14, 30, 62, 126 and 190 s make eight within the
    // 191 s run. The next would be due at about 254 s.
    EXPECT_EQ(Sim().LoadsRequested(AdKind::Banner), 8);
    EXPECT_FALSE(Sim().Screen().banner);

    Sim().SetKindBehaviour(AdKind::Banner, {});
    admob->ShowBanner();  // asked for: tried at once
    Settle();
    EXPECT_EQ(Sim().LoadsRequested(AdKind::Banner), 9);
    EXPECT_TRUE(Sim().Screen().banner);
}

// The caller goes on with the game from this callback, so each request must call it exactly once:
// at once when nothing can be shown, after dismissal when an advert was shown, and after a failure
// to show.
TEST_F(AdmobManagerTest, AnInterstitialsCallerHearsWhenItIsOverWhateverHappens) {
    int done = 0;
    auto count = [&done] { ++done; };
    AdmobManager* admob = Create();
    admob->ShowInterstitialAd(count);
    EXPECT_EQ(done, 1) << "none loaded: at once";
    Settle();

    admob->ShowInterstitialAd(count);
    EXPECT_TRUE(admob->FullScreenShowing());
    // Both requests come while an advert is up. They are answered immediately, the interstitial's
    // with its callback and the video's with false, and the show count stays at one.
    admob->ShowInterstitialAd(count);
    admob->ShowAdRewared(Recorder());
    EXPECT_EQ(done, 2) << "never over the advert on screen";
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(Sim().Shows(AdKind::Interstitial), 1);
    // Longer than the interstitial's 2 s, yet it stays up until it is closed.
    RunFor(3);
    EXPECT_EQ(done, 2) << "not before it is dismissed";
    Sim().CloseShown();
    Settle();
    EXPECT_EQ(done, 3);
    EXPECT_FALSE(admob->FullScreenShowing());

    // The replacement has already loaded by now. The new behaviour makes it fail at the moment of
    // showing.
    Sim().SetKindBehaviour(AdKind::Interstitial, {AdFill::Fill, true, true});
    RunFor(0.1f);
    ASSERT_TRUE(admob->HasInterstitial());
    admob->ShowInterstitialAd(count);
    Settle();
    EXPECT_EQ(done, 4) << "an advert that fails to show is over too";
}

TEST_F(AdmobManagerTest, AdvertsThatFailToShowAreReplaced) {
    Sim().SetKindBehaviour(AdKind::Interstitial, {AdFill::Fill, true, true});
    Sim().SetKindBehaviour(AdKind::Rewarded, {AdFill::Fill, true, true});
    AdmobManager* admob = Ready();
    admob->ShowInterstitialAd();
    // Until then the first advert may still count as on screen, and the video would be turned down
    // with a false answer instead of failing to show.
    Settle();  // its failure is in before the next advert is asked for
    admob->ShowAdRewared(Recorder());
    Settle();
    EXPECT_FALSE(Sim().Screen().fullScreen);
    EXPECT_TRUE(answers.empty()) << "a video that could not show earns nothing";
    // Two loads of each kind: the one that failed to show and its replacement.
    EXPECT_EQ(Sim().LoadsRequested(AdKind::Interstitial), 2);
    EXPECT_EQ(Sim().LoadsRequested(AdKind::Rewarded), 2);
    EXPECT_TRUE(admob->HasInterstitial());
    EXPECT_TRUE(admob->HasRewarded());
}

// Holding an advert is not enough: Ready finds both loaded, yet the service reports them as not
// ready. The manager has to ask at the moment of showing, and the video request then gets its
// false answer.
TEST_F(AdmobManagerTest, AdvertsTheServiceCallsUnreadyAreNotShown) {
    Sim().SetKindBehaviour(AdKind::Interstitial, {AdFill::Fill, false, false});
    Sim().SetKindBehaviour(AdKind::Rewarded, {AdFill::Fill, false, false});
    AdmobManager* admob = Ready();
    admob->ShowInterstitialAd();
    admob->ShowAdRewared(Recorder());
    EXPECT_EQ(answers, std::vector<bool>{false});
    Settle();
    EXPECT_FALSE(Sim().Screen().fullScreen);
    EXPECT_EQ(Sim().Shows(AdKind::Interstitial) + Sim().Shows(AdKind::Rewarded), 0);
}

TEST_F(AdmobManagerTest, ABannerAskedForBeforeItLoadsShowsWhenItArrivesAndTheLatestWishHolds) {
    // The menu asks for its banner in its first frame, long before the banner has loaded.
    AdmobManager* admob = Create();
    // The wish is remembered, since there is no banner to show yet. It is applied in the third
    // frame, when the loaded banner is taken in.
    admob->ShowBanner();  // before the banner exists
    Sim().HoldCallbacks(true);
    rt->Frame(1 / 60.f);  // Start
    Sim().HoldCallbacks(false);
    ASSERT_TRUE(Sim().WaitIdle());
    rt->Frame(1 / 60.f);  // banner requested
    ASSERT_TRUE(Sim().WaitIdle());
    rt->Frame(1 / 60.f);
    EXPECT_TRUE(Sim().Screen().banner) << "shown as the screen asked";
    rt->Frame(1 / 60.f);
    EXPECT_TRUE(ads->Presenter().BannerObject()->ActiveInHierarchy());
    admob->HideBanner();
    EXPECT_FALSE(Sim().Screen().banner);

    // Hidden again before a reload arrives: the service shows it, the manager hides it.
    Restart();
    rt->AddSystem(std::make_unique<eng::UiSystem>());
    ads = rt->AddSystem(std::make_unique<eng::AdsSystem>());
    Sim().SetDelays(0, 0);
    admob = Create();
    // Both calls come before any banner exists, so only the last wish may decide what happens on
    // arrival. The later call acts at once, the banner being loaded by then.
    admob->ShowBanner();
    admob->HideBanner();
    Settle();
    EXPECT_FALSE(Sim().Screen().banner);
    EXPECT_FALSE(admob->BannerWanted());
    admob->ShowBanner();
    EXPECT_TRUE(Sim().Screen().banner);
}

TEST_F(AdmobManagerTest, AReloadedCopyRemovesItselfAndAsksTheServiceForNothing) {
    AdmobManager* admob = Ready();
    // The first manager outlives the scene change. The copy built with the new scene finds it
    // registered and gives way, so the load counts stay at one each.
    eng::Ref<AdmobManager> kept = admob;
    rt->NewScene("Menu Game");
    Create();
    Settle();
    EXPECT_EQ(AdmobManager::instance.Get(), kept.Get());
    for (AdKind kind : {AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded})
        EXPECT_EQ(Sim().LoadsRequested(kind), 1);
}

// Initialisation is let through, then the answers to the loads are held back while the manager is
// removed. When they are released there is no owner left, so the arriving adverts must be freed
// and no banner may appear.
TEST_F(AdmobManagerTest, AManagerRemovedWhileAnswersAreOnTheirWayIsNeverCalled) {
    AdmobManager* admob = Create();
    Sim().HoldCallbacks(true);
    rt->Frame(1 / 60.f);  // Start
    Sim().HoldCallbacks(false);
    ASSERT_TRUE(Sim().WaitIdle());
    Sim().HoldCallbacks(true);
    rt->Frame(1 / 60.f);  // initialised: loads on their way
    EXPECT_EQ(Sim().LoadsRequested(AdKind::Rewarded), 1);
    rt->RemoveImmediate(admob->GetObject());
    Sim().HoldCallbacks(false);
    ASSERT_TRUE(Sim().WaitIdle());
    rt->Frame(1 / 60.f);
    EXPECT_EQ(Sim().LiveAdverts(), 0) << "the adverts that arrived for no one were freed";
    EXPECT_FALSE(Sim().Screen().banner);
}

}  // namespace
