// The simulated advertising service: answers from its own thread, settable fill and failures,
// adverts that run in real time and a rewarded video that pays only when watched to its end,
// and its presentation made of the interface's widgets.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Input.h"
#include "engine/base/Runtime.h"
#include "engine/base/Time.h"
#include "engine/platform/AdsSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiSystem.h"

namespace eng {
namespace {

/// What the service reported, from whichever thread it reported it.
class Events {
public:
    // Event and thread id are stored under one lock, so the two lists stay the same length and
    // entry i of each belongs to the same report, even with the test and the service calling at
    // once.
    void Add(std::string event) {
        std::lock_guard lock(mutex_);
        events_.push_back(std::move(event));
        threads_.push_back(std::this_thread::get_id());
    }
    // Returns a copy, so a test can compare it at leisure while the service thread goes on adding.
    std::vector<std::string> All() const {
        std::lock_guard lock(mutex_);
        return events_;
    }
    bool AllOffThread(std::thread::id game) const {
        std::lock_guard lock(mutex_);
        for (auto id : threads_)
            if (id == game) return false;
        // No reports at all counts as a failure, since otherwise a service that never called back
        // would pass the thread check.
        return !threads_.empty();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> events_;
    std::vector<std::thread::id> threads_;
};

// Zero delays let a load answer as soon as the service thread reaches it. The lengths of 3 and 6
// seconds are what the tests' run times are built around, such as 5.9 s and then 0.2 s for the
// rewarded video, so changing them here means changing those too.
AdsSimulatorSettings Instant() {
    AdsSimulatorSettings s;
    s.initDelay = 0;
    s.loadDelay = 0;
    s.interstitialSeconds = 3;
    s.rewardedSeconds = 6;
    return s;
}

class AdsSimulatorTest : public ::testing::Test {
protected:
    template <class Ad, class LoadFn>
    std::shared_ptr<Ad> Load(LoadFn load, const std::string& unit) {
        // The callback writes to these locals from the service thread, so it has to run before
        // this function returns; WaitIdle below does that waiting. The mutex guards the handover
        // of the handle between the two threads.
        std::mutex m;
        std::shared_ptr<Ad> got;
        (sim.*load)(unit, AdRequest{}, [&](std::shared_ptr<Ad> ad, std::optional<AdError> error) {
            std::lock_guard lock(m);
            // The handle is moved into got first, so the event text below must read the unit from
            // got, not from the emptied parameter. A failed load is recorded by its numeric code,
            // which lets tests compare whole event lists as strings.
            got = std::move(ad);
            events.Add(error ? "load failed " + std::to_string(static_cast<int>(error->code))
                             : "loaded " + got->UnitId());
        });
        EXPECT_TRUE(sim.WaitIdle());
        std::lock_guard lock(m);
        return got;
    }
    std::shared_ptr<AdInterstitial> Interstitial(const std::string& unit = "unit-i") {
        auto ad = Load<AdInterstitial>(&AdsSimulator::LoadInterstitial, unit);
        // A failed load gives no handle, so there is nothing to listen to and the caller gets
        // null.
        if (ad) Listen(*ad);
        return ad;
    }
    std::shared_ptr<AdRewarded> Rewarded(const std::string& unit = "unit-r") {
        auto ad = Load<AdRewarded>(&AdsSimulator::LoadRewarded, unit);
        if (ad) Listen(*ad);
        return ad;
    }
    // The handlers capture the fixture and not the advert's handle, so they do not keep the advert
    // alive. DestroyedAdvertsGoQuietly depends on that when it drops a handle and expects its
    // advert to be gone.
    void Listen(AdFullScreen& ad) {
        ad.OnAdFullScreenContentClosed([this] { events.Add("closed"); });
        ad.OnAdFullScreenContentFailed([this](const AdError& e) {
            events.Add("show failed " + std::to_string(static_cast<int>(e.code)));
        });
    }
    std::function<void(const AdReward&)> RewardRecorder() {
        return [this](const AdReward& r) { events.Add("reward " + r.type); };
    }
    /// Runs the shown advert on in frames of 1/60 s.
    void Run(float seconds) {
        // Adding a half rounds to the nearest frame, so a product that lands just under a whole
        // number loses none: 5.9 s gives 354 frames and 0.2 s gives 12. Time passes only through
        // Advance, so ten advert seconds need no real waiting.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) sim.Advance(1 / 60.f);
        // Rewards and closes caused by these frames are delivered on the service thread, so the
        // events may be read only after it has gone idle.
        ASSERT_TRUE(sim.WaitIdle());
    }

    AdsSimulator sim{Instant()};
    Events events;
};

TEST_F(AdsSimulatorTest, CallbacksArriveOnTheServiceThread) {
    sim.Initialize([this] { events.Add("initialised"); });
    ASSERT_TRUE(sim.WaitIdle());
    auto ad = Interstitial();
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(events.All(), (std::vector<std::string>{"initialised", "loaded unit-i"}));
    // Holds for both events, the initialisation and the load, so neither may be answered directly
    // inside the call that asked for it.
    EXPECT_TRUE(events.AllOffThread(std::this_thread::get_id()));
    EXPECT_TRUE(ad->CanShowAd());
    EXPECT_EQ(sim.LoadsRequested(AdKind::Interstitial), 1);
}

TEST_F(AdsSimulatorTest, HeldCallbacksWaitAndThenArriveInOrder) {
    sim.HoldCallbacks(true);
    sim.Initialize([this] { events.Add("initialised"); });
    sim.LoadRewarded(
        "unit-r", AdRequest{},
        [this](std::shared_ptr<AdRewarded>, std::optional<AdError>) { events.Add("loaded"); });
    // WaitIdle must report failure here, because callbacks still held back count as unfinished
    // work. The short timeout keeps the expected failure from slowing the test.
    EXPECT_FALSE(sim.WaitIdle(0.05));
    EXPECT_TRUE(events.All().empty());
    sim.HoldCallbacks(false);
    ASSERT_TRUE(sim.WaitIdle());
    EXPECT_EQ(events.All(), (std::vector<std::string>{"initialised", "loaded"}));
}

TEST_F(AdsSimulatorTest, LoadsAnswerAsTheFillSettingSays) {
    struct Case {
        AdFill fill;
        std::string unit;
        std::string expected;
    };
    const Case cases[] = {
        {AdFill::Fill, "unit-r", "loaded unit-r"},
        {AdFill::NoFill, "unit-r", "load failed 3"},
        {AdFill::LoadError, "unit-r", "load failed 2"},
        {AdFill::Fill, "", "load failed 1"},  // a unit identifier is required
    };
    for (const Case& c : cases) {
        // The first field picks the load's answer. The second says whether the loaded advert is
        // ready to show and the third whether showing it fails;
        // ShowFailuresAndUnreadyAdvertsAreReported sets those two.
        sim.SetKindBehaviour(AdKind::Rewarded, {c.fill, true, false});
        const size_t seen = events.All().size();
        auto ad = Rewarded(c.unit);
        // rfind with position 0 is a starts-with test: "loaded unit-r" passes, while "load failed
        // 3" differs at its fifth character. A handle must come back exactly when the load
        // succeeded.
        EXPECT_EQ(ad != nullptr, c.expected.rfind("loaded", 0) == 0) << c.expected;
        // Exactly one answer for each load; a second callback, or none, would show up as a wrong
        // count before the text is compared.
        ASSERT_EQ(events.All().size(), seen + 1);
        EXPECT_EQ(events.All().back(), c.expected);
    }
    // Requests are counted whether or not they are filled, so the failed cases are included in the
    // four.
    EXPECT_EQ(sim.LoadsRequested(AdKind::Rewarded), 4);
}

TEST_F(AdsSimulatorTest, InterstitialShowsOnceAndReportsItsClose) {
    auto ad = Interstitial();
    ASSERT_NE(ad, nullptr);
    ad->Show();
    // Read straight after Show without waiting: the screen changes within the call itself, and
    // only the callbacks come later from the service thread.
    AdsScreen screen = sim.Screen();
    EXPECT_TRUE(screen.fullScreen);
    EXPECT_EQ(screen.fullScreenKind, AdKind::Interstitial);
    EXPECT_EQ(screen.fullScreenUnit, "unit-i");
    EXPECT_FALSE(ad->CanShowAd()) << "an advert shows once";

    Run(10);  // without closeByItself it waits for the user, however long
    EXPECT_TRUE(sim.Screen().fullScreen);
    sim.CloseShown();
    ASSERT_TRUE(sim.WaitIdle());
    EXPECT_FALSE(sim.Screen().fullScreen);

    ad->Show();  // used
    ASSERT_TRUE(sim.WaitIdle());
    // The second Show changes nothing on the screen and reports code 10 through the failure
    // handler. It is not counted either, so Shows stays at 1.
    EXPECT_EQ(events.All(),
              (std::vector<std::string>{"loaded unit-i", "closed", "show failed 10"}));
    EXPECT_EQ(sim.Shows(AdKind::Interstitial), 1);
}

TEST_F(AdsSimulatorTest, ShowFailuresAndUnreadyAdvertsAreReported) {
    // The advert loads and is ready, but its showing is set to fail: the failure handler gets code
    // 0 and no page may appear.
    sim.SetKindBehaviour(AdKind::Interstitial, {AdFill::Fill, true, true});
    auto failing = Interstitial();
    failing->Show();
    ASSERT_TRUE(sim.WaitIdle());
    EXPECT_FALSE(sim.Screen().fullScreen);
    EXPECT_EQ(events.All().back(), "show failed 0");

    // Here the load succeeds and hands out an advert that is not ready. CanShowAd warns of it
    // beforehand, and showing it regardless gives code 11, distinct from the 10 of a used one.
    sim.SetKindBehaviour(AdKind::Interstitial, {AdFill::Fill, false, false});
    auto unready = Interstitial();
    EXPECT_FALSE(unready->CanShowAd());
    unready->Show();
    ASSERT_TRUE(sim.WaitIdle());
    EXPECT_EQ(events.All().back(), "show failed 11");

    // One full-screen advert at a time.
    sim.SetKindBehaviour(AdKind::Interstitial, {});
    auto first = Interstitial();
    auto second = Interstitial();
    first->Show();
    second->Show();
    ASSERT_TRUE(sim.WaitIdle());
    EXPECT_EQ(events.All().back(), "show failed 12");
    EXPECT_TRUE(second->CanShowAd()) << "refused because of the other, not used up";
    // Four Show calls were made in this test and only the one that reached the screen counts; the
    // failing, the unready and the refused ones do not.
    EXPECT_EQ(sim.Shows(AdKind::Interstitial), 1);
}

TEST_F(AdsSimulatorTest, RewardedVideoPaysOnlyWhenWatchedToItsEnd) {
    auto watched = Rewarded();
    watched->Show(RewardRecorder());
    // 354 frames of 1/60 s stop at 5.9 of the 6 seconds, so the single event so far is the load.
    // The next 12 frames bring the total to 6.1 s and cross the end.
    Run(5.9f);
    EXPECT_FALSE(sim.Screen().rewardEarned);
    EXPECT_EQ(events.All().size(), 1u) << "nothing before the end";
    Run(0.2f);
    EXPECT_TRUE(sim.Screen().rewardEarned);
    Run(5);  // the reward is paid once, however long the finished video stays open
    sim.CloseShown();
    ASSERT_TRUE(sim.WaitIdle());

    auto skipped = Rewarded();
    skipped->Show(RewardRecorder());
    Run(3);
    sim.CloseShown();  // the close button before the end
    ASSERT_TRUE(sim.WaitIdle());
    // Long past the six seconds the skipped video would have needed, so a reward still being
    // counted for a closed advert would turn up in the list below.
    Run(10);
    EXPECT_EQ(events.All(), (std::vector<std::string>{"loaded unit-r", "reward coins", "closed",
                                                      "loaded unit-r", "closed"}));
}

TEST_F(AdsSimulatorTest, WithCloseByItselfAdvertsEndWhenTheirTimeIsUp) {
    AdsSimulatorSettings headless = Instant();
    headless.closeByItself = true;
    // Configure takes the complete settings, so they start from Instant and change one field; the
    // 3 and 6 second lengths stay in force.
    sim.Configure(headless);
    auto interstitial = Interstitial();
    interstitial->Show();
    // 174 frames reach 2.9 of the 3 seconds and the page is still open; 12 more make 3.1 s, and it
    // has closed with no call to CloseShown.
    Run(2.9f);
    EXPECT_TRUE(sim.Screen().fullScreen);
    Run(0.2f);
    EXPECT_FALSE(sim.Screen().fullScreen);

    auto rewarded = Rewarded();
    rewarded->Show(RewardRecorder());
    Run(6.1f);
    EXPECT_FALSE(sim.Screen().fullScreen);
    // The order matters as well as the content: the reward arrives before the close, so a game can
    // treat a close without an earlier reward as a skipped video.
    EXPECT_EQ(events.All(), (std::vector<std::string>{"loaded unit-i", "closed", "loaded unit-r",
                                                      "reward coins", "closed"}));
}

TEST_F(AdsSimulatorTest, BannerShowsItselfWhenLoadedAndObeysShowAndHide) {
    auto banner = sim.CreateBanner("unit-b", AdSize::Banner, AdPosition::Top);
    banner->OnAdLoaded([this] { events.Add("banner loaded"); });
    banner->Show();
    EXPECT_FALSE(sim.Screen().banner) << "nothing to show before an advert has loaded";
    banner->LoadAd(AdRequest{});
    ASSERT_TRUE(sim.WaitIdle());
    EXPECT_TRUE(sim.Screen().banner);
    EXPECT_EQ(sim.Screen().bannerUnit, "unit-b");
    banner->Hide();
    EXPECT_FALSE(sim.Screen().banner);
    banner->Show();
    EXPECT_TRUE(sim.Screen().banner);

    // Changing the behaviour affects the next load of the same banner object: its first load
    // filled, this one reports code 3. The loaded handler is still attached and must stay silent.
    sim.SetKindBehaviour(AdKind::Banner, {AdFill::NoFill, true, false});
    banner->OnAdLoadFailed([this](const AdError& e) {
        events.Add("banner failed " + std::to_string(static_cast<int>(e.code)));
    });
    banner->LoadAd(AdRequest{});
    ASSERT_TRUE(sim.WaitIdle());
    EXPECT_EQ(events.All(), (std::vector<std::string>{"banner loaded", "banner failed 3"}));
    banner->Destroy();
    EXPECT_FALSE(sim.Screen().banner);
    // Both loads went through one banner object and each counts, the unfilled one included.
    EXPECT_EQ(sim.LoadsRequested(AdKind::Banner), 2);
}

TEST_F(AdsSimulatorTest, DestroyedAdvertsGoQuietly) {
    auto ad = Rewarded();
    ad->Show(RewardRecorder());
    EXPECT_EQ(sim.LiveAdverts(), 1);
    ad->Destroy();
    EXPECT_EQ(sim.LiveAdverts(), 0);
    EXPECT_FALSE(sim.Screen().fullScreen);
    Run(10);
    // A destroyed advert ignores Show without a word, unlike a used one, which reports a failure.
    // The event list below therefore holds only the load.
    ad->Show(RewardRecorder());
    EXPECT_FALSE(ad->CanShowAd());
    ASSERT_TRUE(sim.WaitIdle());
    EXPECT_EQ(events.All(), (std::vector<std::string>{"loaded unit-r"}));
    // A handle dropped without Destroy frees its advert too.
    Interstitial().reset();
    EXPECT_EQ(sim.LiveAdverts(), 0);
}

TEST(AdsSimulatorLifetimeTest, StoppingDropsPendingCallbacksAndLeavesHandlesHarmless) {
    std::atomic<int> delivered{0};
    std::shared_ptr<AdBanner> banner;
    {
        AdsSimulatorSettings slow = Instant();
        slow.loadDelay = 30;  // still on its way when the service stops
        AdsSimulator sim(slow);
        banner = sim.CreateBanner("unit-b", AdSize::Banner, AdPosition::Top);
        banner->OnAdLoaded([&] { ++delivered; });
        banner->LoadAd(AdRequest{});
        sim.LoadInterstitial(
            "unit-i", AdRequest{},
            [&](std::shared_ptr<AdInterstitial>, std::optional<AdError>) { ++delivered; });
    }
    // The service was destroyed at the closing brace with both loads still pending. Its destructor
    // must neither wait out the 30 seconds nor run the callbacks early.
    EXPECT_EQ(delivered.load(), 0);
    // The banner handle outlives its service from here on. Each call must return without effect,
    // and the unit name has to be readable even after Destroy.
    banner->Show();
    banner->LoadAd(AdRequest{});
    banner->Destroy();
    EXPECT_EQ(banner->UnitId(), "unit-b");
}

TEST(AdsSimulatorThreadsTest, ManyAdvertsLoadAndCloseWhileTheServiceDelivers) {
    // Game-thread calls racing the service thread's deliveries (run under the thread
    // sanitizer too).
    AdsSimulator sim(Instant());
    sim.SetCloseByItself(true);
    std::mutex m;
    std::vector<std::shared_ptr<AdRewarded>> loaded;
    std::atomic<int> rewards{0}, closes{0};
    for (int i = 0; i < 40; ++i)
        sim.LoadRewarded("unit-r", AdRequest{},
                         [&](std::shared_ptr<AdRewarded> ad, std::optional<AdError>) {
                             // The handler is attached before the handle is published in loaded,
                             // so the game loop cannot show an advert whose close would go
                             // uncounted. It captures the counter and not the handle, which lets
                             // the final clear free the adverts.
                             ad->OnAdFullScreenContentClosed([&] { ++closes; });
                             std::lock_guard lock(m);
                             loaded.push_back(std::move(ad));
                         });
    int shown = 0;
    // Bounds the loop in real time: if a delivery went missing, shown would stop short of 40 and
    // the checks below would fail instead of the test hanging.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int frame = 0; shown < 40 && std::chrono::steady_clock::now() < deadline; ++frame) {
        std::shared_ptr<AdRewarded> next;
        {
            std::lock_guard lock(m);
            // shown doubles as the index of the next unused advert. It moves on only after a Show,
            // so each handle is shown once, in order of arrival, and only while the screen is
            // free.
            if (!sim.Screen().fullScreen && static_cast<size_t>(shown) < loaded.size())
                next = loaded[shown];
        }
        if (next && next->CanShowAd()) {
            next->Show([&](const AdReward&) { ++rewards; });
            ++shown;
        }
        // A whole second per pass, so a six-second video runs through in about six passes and the
        // next can follow.
        sim.Advance(1.0f);
        // A short pause on every seventh pass gives the service thread room to deliver and varies
        // how the two threads interleave.
        if (frame % 7 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // The loop ends right after the last advert's first second, so it needs about five more to pay
    // and close; ten leave a margin.
    for (int i = 0; i < 10; ++i) sim.Advance(1.0f);
    ASSERT_TRUE(sim.WaitIdle());
    EXPECT_EQ(shown, 40);
    EXPECT_EQ(rewards.load(), 40);
    EXPECT_EQ(closes.load(), 40);
    std::lock_guard lock(m);
    // These are the last handles to the forty adverts, so clearing the list must bring the live
    // count to zero.
    loaded.clear();
    EXPECT_EQ(sim.LiveAdverts(), 0);
}

// --- the presentation -------------------------------------------------------------------------

class AdsPresentationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The runtime owns the systems; ui and ads are borrowed pointers, valid as long as rt.
        ui = rt.AddSystem(std::make_unique<UiSystem>());
        ads = rt.AddSystem(std::make_unique<AdsSystem>(Instant()));
        // The game's own screen: a button over the whole screen.
        Object* canvas = rt.CreateObject("Game Canvas");
        canvas->AddComponent<Canvas>()->SetSortOrder(100);
        Object* o = rt.CreateObject("Game Button", canvas);
        auto* layout = o->AddComponent<RectLayout>();
        layout->SetAnchors({0, 0}, {1, 1});
        layout->SetSizeDelta({0, 0});
        o->AddComponent<Image>();
        o->AddComponent<Button>()->onClick.Add([this] { ++gameClicks; });
        // Input is reached through static functions, so a press left over from an earlier test
        // could otherwise reach this one.
        Input::Reset();
    }
    void Frame(float dt = 1 / 60.f) { rt.Frame(dt); }
    void Frames(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) Frame();
    }
    // Press and release are fed before separate frames, so the interface sees the button go down
    // in one and come up in the next, which makes a click.
    void Tap(Vec2 p) {
        Input::Pointer(PointerPhase::Down, p);
        Frame();
        Input::Pointer(PointerPhase::Up, p);
        Frame();
    }
    Vec2 CloseButtonCentre() {
        Rect r =
            ads->Presenter().CloseButton()->GetObject()->GetComponent<RectLayout>()->ScreenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    template <class Ad, class LoadFn>
    std::shared_ptr<Ad> Load(LoadFn load) {
        // As in the simulator fixture, the callback fills these locals before WaitIdle returns.
        // This version drops the error and uses the handle at once, so call it only where the load
        // is set to succeed.
        std::mutex m;
        std::shared_ptr<Ad> got;
        (ads->Simulator().*load)("unit-7", AdRequest{},
                                 [&](std::shared_ptr<Ad> ad, std::optional<AdError>) {
                                     std::lock_guard lock(m);
                                     got = std::move(ad);
                                 });
        EXPECT_TRUE(ads->Simulator().WaitIdle());
        std::lock_guard lock(m);
        got->OnAdFullScreenContentClosed([this] { events.Add("closed"); });
        return got;
    }

    Runtime rt;
    UiSystem* ui = nullptr;
    AdsSystem* ads = nullptr;
    int gameClicks = 0;
    Events events;
};

TEST_F(AdsPresentationTest, FullScreenAdvertIsANeutralPageThatCoversTheGameAndClosesWithItsButton) {
    auto ad = Load<AdInterstitial>(&AdsSimulator::LoadInterstitial);
    const Vec2 centre{640, 360};
    // A control tap: it proves that the button is hit at this point, so the unchanged count under
    // the advert means something.
    Tap(centre);
    EXPECT_EQ(gameClicks, 1) << "nothing is shown yet";

    ad->Show();
    Frame();
    AdsPresenter& view = ads->Presenter();
    ASSERT_NE(view.Root(), nullptr);
    EXPECT_EQ(view.Root()->GetScene(), rt.PersistentScene());
    EXPECT_EQ(view.Root()->GetComponent<Canvas>()->SortOrder(), AdsPresenter::kSortOrder);
    EXPECT_TRUE(view.FullScreenObject()->ActiveInHierarchy());
    EXPECT_EQ(view.Title(), "Advertisement");
    EXPECT_EQ(view.KindText(), "Sponsored");
    EXPECT_EQ(view.CloseLabel(), "Close");
    // The advert was loaded as "unit-7", so a page that leaked its identifier into any widget
    // would contain "unit" and fail here.
    for (const std::string& text : view.Texts())
        EXPECT_EQ(text.find("unit"), std::string::npos) << text << ": a neutral page";
    EXPECT_FALSE(view.ProgressBar()->GetObject()->ActiveSelf()) << "it waits for the user";

    Tap(centre);
    EXPECT_EQ(gameClicks, 1) << "the advert takes every touch";
    Tap(CloseButtonCentre());
    ASSERT_TRUE(ads->Simulator().WaitIdle());
    Frame();
    EXPECT_FALSE(view.FullScreenObject()->ActiveInHierarchy());
    EXPECT_EQ(events.All(), (std::vector<std::string>{"closed"}));
    Tap(centre);
    // Exactly 2 also shows that the tap on the close button did not fall through to the game
    // button beneath it.
    EXPECT_EQ(gameClicks, 2);
}

TEST_F(AdsPresentationTest, RewardedVideoCountsDownInRealTimeWhileGameTimeIsStopped) {
    auto ad = Load<AdRewarded>(&AdsSimulator::LoadRewarded);
    Time::timeScale = 0;  // the shop stops the game while it is open
    ad->Show([this](const AdReward&) { events.Add("reward"); });
    Frames(2.5f);
    AdsPresenter& view = ads->Presenter();
    EXPECT_EQ(view.KindText(), "Rewarded video");
    // After 150 frames 3.5 of the 6 seconds remain, and the notice rounds up to 4, so it does not
    // promise the reward too early.
    EXPECT_EQ(view.Notice(), "Watch to the end for the reward: 4 s");
    EXPECT_EQ(view.CloseLabel(), "Skip (no reward)");
    // The bar shows the elapsed share, 2.5 / 6 or about 0.417; the tolerance of 0.01 covers
    // roughly three frames of the video.
    EXPECT_NEAR(view.ProgressBar()->NormalizedValue(), 2.5f / 6, 0.01f);
    EXPECT_TRUE(events.All().empty());

    // 216 more frames make 6.1 s in all, just past the end; the page stays open for the user to
    // close.
    Frames(3.6f);
    ASSERT_TRUE(ads->Simulator().WaitIdle());
    Frame();
    EXPECT_EQ(events.All(), (std::vector<std::string>{"reward"}));
    EXPECT_EQ(view.Notice(), "Reward earned - close the advert");
    EXPECT_EQ(view.CloseLabel(), "Close");
    Tap(CloseButtonCentre());
    ASSERT_TRUE(ads->Simulator().WaitIdle());
    EXPECT_EQ(events.All(), (std::vector<std::string>{"reward", "closed"}));
    Time::timeScale = 1;
}

TEST_F(AdsPresentationTest, BannerStripAtTheTopAndSurvivingSceneChanges) {
    auto banner = ads->Simulator().CreateBanner("unit-b", AdSize::Banner, AdPosition::Top);
    // Show is not called here: a banner appears by itself once its load has succeeded.
    banner->LoadAd(AdRequest{});
    ASSERT_TRUE(ads->Simulator().WaitIdle());
    Frame();
    AdsPresenter& view = ads->Presenter();
    ASSERT_TRUE(view.BannerObject()->ActiveInHierarchy());
    EXPECT_EQ(view.BannerText(), "Advertisement");
    for (const std::string& text : view.Texts())
        EXPECT_EQ(text.find("unit"), std::string::npos) << text << ": a neutral banner";
    const Rect r = view.BannerObject()->GetComponent<RectLayout>()->ScreenRect();
    // Screen y grows upwards, so the top edge of the strip is y plus height, which must meet the
    // screen height.
    EXPECT_FLOAT_EQ(r.y + r.height, Canvas::ScreenSize().y) << "at the top edge";
    EXPECT_FLOAT_EQ(r.x + r.width / 2, Canvas::ScreenSize().x / 2);

    // The presentation hangs under the persistent scene, so replacing the game's scene must leave
    // its root and the visible banner alone.
    rt.NewScene("Level 1");
    Frame();
    ASSERT_NE(view.Root(), nullptr) << "kept across scenes";
    EXPECT_TRUE(view.BannerObject()->ActiveInHierarchy());
    banner->Hide();
    Frame();
    EXPECT_FALSE(view.BannerObject()->ActiveInHierarchy());
}

TEST_F(AdsPresentationTest, HeadlessAdvertsEndByThemselves) {
    ads->Simulator().SetCloseByItself(true);
    auto ad = Load<AdInterstitial>(&AdsSimulator::LoadInterstitial);
    ad->Show();
    Frame();
    // One frame has passed, leaving about 2.98 s, which rounds up to 3. The progress bar is
    // visible because the end is now a matter of time; without closing by itself an interstitial
    // hides it.
    EXPECT_EQ(ads->Presenter().Notice(), "Closes by itself in 3 s");
    EXPECT_TRUE(ads->Presenter().ProgressBar()->GetObject()->ActiveInHierarchy());
    // 186 frames cover the 3 seconds and leave about six for the presenter to notice the close and
    // hide the page.
    Frames(3.1f);
    ASSERT_TRUE(ads->Simulator().WaitIdle());
    EXPECT_EQ(events.All(), (std::vector<std::string>{"closed"}));
    EXPECT_FALSE(ads->Presenter().FullScreenObject()->ActiveInHierarchy());
}

}  // namespace
}  // namespace eng
