// The finish and game-over screens: the reveal of stars and the count of points frame by frame,
// the banner advert while open, and the buttons that leave the level.
#include <algorithm>

#include "UiLevelTestSupport.h"

namespace uileveltest {
namespace {

using eng::Log;

// Plays level 2 of 3, so that retry leads to level 2 and next to level 3. The controls are shown
// underneath, where an open result screen has to cover them. Tests open a screen directly and then
// choose the number and length of the frames, since the stars and the points both advance by each
// frame's game time.
struct ResultScreensTest : UiLevelTest {
    void SetUp() override {
        UiLevelTest::SetUp();
        Build({.levels = 3, .currentLevel = 2});
        hub->OffAllDisplay();
        ShowControls();
    }
    /// Stars shown full, as "110" for the first two.
    std::string Stars() const {
        std::string out;
        for (auto* s :
             {finish->imageStar_1.Get(), finish->imageStar_2.Get(), finish->imageStar_3.Get()})
            out += s->GetSprite() == &starFull ? '1' : s->GetSprite() == &starFail ? '0' : '?';
        return out;
    }
    /// Frames of 0.1 s until the reveal ends; -1 when it does not within the limit.
    int FramesUntilRevealed(int limit = 100) {
        // Counting starts at 1 and the check follows the frame, so a reveal that ends on the first
        // frame gives 1, never 0.
        for (int i = 1; i <= limit; ++i) {
            Frame(0.1f);
            if (!finish->Revealing()) return i;
        }
        return -1;
    }
};

TEST_F(ResultScreensTest, TheFinishScreenShowsThePointsAtOnceAndTheStarsHalfASecondApart) {
    finish->ShowDisplayFinish(1, 57);
    EXPECT_TRUE(DisplayPanel::IsShown(finish->Group()));
    EXPECT_TRUE(BannerShown());
    EXPECT_EQ(TextOf(finish->textPoint), "57");
    EXPECT_EQ(Stars(), "000");
    Frames(28);  // with the starting frame's time, 29/60 s
    EXPECT_EQ(Stars(), "000");
    Frames(2);  // 31/60 s
    EXPECT_EQ(Stars(), "100");
    EXPECT_EQ(finish->starCurrent, 1);
    // One more frame lets the reveal find that no earned star is left.
    Frame();
    EXPECT_FALSE(finish->Revealing());
    Frames(120);
    EXPECT_EQ(Stars(), "100") << "the second and third stay not earned";
}

TEST_F(ResultScreensTest, EachStarNeedsMoreThanHalfASecondAndTheRestIsDropped) {
    struct Case {
        int stars;
        float dt;
        std::vector<std::string> after;  // the stars after each frame
    } cases[] = {
        // 0.2, 0.4, 0.6 (> 0.5: a star, the count back to 0 and the 0.1 beyond dropped), ...
        {3, 0.2f, {"000", "000", "100", "100", "100", "110", "110", "110", "111", "111"}},
        // 0.5 is not above 0.5.
        {2, 0.25f, {"000", "000", "100", "100", "100", "110", "110"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stars);
        // Closing the screen ends the last case, so the next one starts with no star shown.
        finish->OffDisplayGameFinish();
        eng::Time::deltaTime = c.dt;  // the starting frame's time counts toward the first star
        finish->ShowDisplayFinish(c.stars, 100);
        std::vector<std::string> seen;
        for (size_t i = 0; i < c.after.size(); ++i) {
            // Entry 0 is the opening itself, whose time already counts, so no frame runs for it.
            // With 0.25 s the sums are 0.25, 0.5 and 0.75, and the star comes at entry 2. A frame
            // run at entry 0 would shift every row by one.
            if (i > 0) Frame(c.dt);
            seen.push_back(Stars());
        }
        EXPECT_EQ(seen, c.after);
    }
}

TEST_F(ResultScreensTest, ThreeStarsAreAllShownALittleAfterOneAndAHalfSeconds) {
    eng::Time::deltaTime = 0.03f;  // the frame the screen opens in
    finish->ShowDisplayFinish(3, 1250);
    // The opening frame and these 49 make 50 steps. Two stars take 34 of them, which leaves 16
    // steps, or 0.48 s, for the third. The 51st step brings it to 0.51 s and shows the star.
    Frames(49, 0.03f);  // 1.5 s in all: each star needs 17 steps of 0.03 (0.51 s)
    EXPECT_EQ(Stars(), "110");
    Frame(0.03f);
    EXPECT_EQ(Stars(), "111");
    EXPECT_EQ(TextOf(finish->textPoint), "1250");
    // With no star to show the reveal ends at once.
    finish->OffDisplayGameFinish();
    finish->ShowDisplayFinish(0, 5);
    EXPECT_EQ(Stars(), "000");
    EXPECT_EQ(TextOf(finish->textPoint), "5");
    EXPECT_EQ(FramesUntilRevealed(), 1);
}

TEST_F(ResultScreensTest, TheNextLevelButtonIsHiddenOnlyAfterTheCatalogsLastLevel) {
    finish->ShowDisplayFinish(2, 10);
    EXPECT_TRUE(finish->imageButtonLoadNextLevel->Enabled()) << "level 2 of 3";
    finish->OffDisplayGameFinish();
    // The index counts from 1, so 3 is the last level of three and has no next one.
    levels->indexLevelLoadScene = 3;
    finish->ShowDisplayFinish(2, 10);
    EXPECT_FALSE(finish->imageButtonLoadNextLevel->Enabled());
    Tap(kNext);
    EXPECT_FALSE(Log::Contains("Button Next Level")) << "it cannot be pressed";
    EXPECT_EQ(levels->indexLevelLoadScene, 3);
    // Nothing draws it again while the scene lasts.
    finish->OffDisplayGameFinish();
    levels->indexLevelLoadScene = 1;
    finish->ShowDisplayFinish(2, 10);
    EXPECT_FALSE(finish->imageButtonLoadNextLevel->Enabled());
}

TEST_F(ResultScreensTest, HomeWhileTheStarsAppearStopsTheRevealHidesAllAndLoadsTheMenu) {
    finish->ShowDisplayFinish(3, 300);
    // With the opening frame this is 41/60 s, about 0.68 s: past the first star, and well before
    // the second, which needs more than 1 s.
    Frames(40);
    ASSERT_EQ(Stars(), "100");
    Tap(kHome);
    EXPECT_FALSE(finish->Revealing());
    EXPECT_FALSE(DisplayPanel::IsShown(finish->Group()));
    EXPECT_FLOAT_EQ(finish->Group()->Alpha(), 0);
    EXPECT_FALSE(BannerShown());
    Frames(3);
    EXPECT_EQ(Stars(), "100") << "no star after the screen closed";
    EXPECT_EQ(scenesAsked, (std::vector<std::string>{"Menu Game"}));
}

TEST_F(ResultScreensTest, RetryAndNextLevelLoadThroughTheLoadingScreen) {
    finish->ShowDisplayFinish(1, 10);
    Tap(kRetry);
    EXPECT_FALSE(DisplayPanel::IsShown(finish->Group()));
    EXPECT_FALSE(BannerShown());
    Frames(3);
    EXPECT_EQ(scenesAsked, (std::vector<std::string>{"Level 2"}));
    EXPECT_EQ(levels->indexLevelLoadScene, 2) << "a retry keeps the level";
    Frames(200);  // the failed load leaves the loading screen

    // The list is emptied so that the comparison below also proves that the button asked for one
    // scene only.
    scenesAsked.clear();
    finish->ShowDisplayFinish(1, 10);
    Log::Clear();
    Tap(kNext);
    EXPECT_TRUE(Log::Contains("Button Next Level"));
    // The index has already moved on when the tap returns, before the scene is asked for.
    EXPECT_EQ(levels->indexLevelLoadScene, 3);
    Frames(3);
    EXPECT_EQ(scenesAsked, (std::vector<std::string>{"Level 3"}));
}

TEST_F(ResultScreensTest, TheGameOverScreenCountsThePointsUpInAboutASecondWhateverTheScore) {
    // A long run's score must not take minutes to show.
    for (int points : {3, 170, 5000}) {
        SCOPED_TRACE(points);
        over->ShowDisplayGameOver(points);
        EXPECT_TRUE(DisplayPanel::IsShown(over->Group()));
        EXPECT_TRUE(BannerShown());
        // The frame it opens in counts: one frame's share at most.
        EXPECT_LE(std::stoi(TextOf(over->textPoint)), points / 50);
        std::vector<int> shown{std::stoi(TextOf(over->textPoint))};
        int frames = 0;
        for (; frames < 600 && over->Counting(); ++frames) {
            Frame(1 / 60.f);
            const int now = std::stoi(TextOf(over->textPoint));
            // Only changes are recorded, so the size of the list is the number of different texts
            // seen in a row.
            if (now != shown.back()) shown.push_back(now);
        }
        EXPECT_FALSE(over->Counting());
        EXPECT_GE(frames, 55) << "counted, not written at once";
        EXPECT_LE(frames, 65);
        EXPECT_EQ(shown.back(), points);
        EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
        // For 3 points every number must appear: 0, 1, 2 and 3, which is points + 1. Larger scores
        // cannot show each number in some 60 frames, so at least 50 changes of text are asked for
        // instead.
        EXPECT_GE(shown.size(), points < 60 ? static_cast<size_t>(points + 1) : 50u)
            << "it climbs through the numbers";
        EXPECT_FLOAT_EQ(over->pointCurrent, static_cast<float>(points));
    }
}

TEST_F(ResultScreensTest, TheLevelEndsAdvertWaitsUntilTheResultHasBeenSeen) {
    // Each round lets the advert simulator finish its work and then gives the game a frame to take
    // up the result. An interstitial must be ready before the level ends, or there would be
    // nothing to wait for.
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(ads->Simulator().WaitIdle());
        Frame();
    }
    ASSERT_TRUE(admob->HasInterstitial());
    finish->ShowDisplayFinish(3, 90);
    notification->AdvertAfterResult();
    int thirdStar = -1, advert = -1;
    // The loop ends on the frame the advert appears, or after 240 frames, 4 s. A value still at -1
    // means that the event never came, and the checks below stop there.
    for (int frame = 1; frame <= 240 && advert < 0; ++frame) {
        Frame();
        if (thirdStar < 0 && finish->starCurrent == 3) thirdStar = frame;
        if (ads->Simulator().Screen().fullScreen) advert = frame;
    }
    ASSERT_GT(thirdStar, 0);
    ASSERT_GT(advert, 0);
    EXPECT_GE(advert, 90) << "1.5 s with the result in view";
    // This is the stricter limit when the last star comes late: a third star at frame 92 allows no
    // advert before frame 106.
    EXPECT_GE(advert - thirdStar, 14) << "and the last star seen";
    EXPECT_EQ(ads->Simulator().Screen().fullScreenKind, eng::AdKind::Interstitial);
    EXPECT_TRUE(DisplayPanel::IsShown(finish->Group())) << "the result waits under it";

    // The first advert must be closed and the simulator at rest, so that a full screen seen after
    // the button could only be a second advert.
    ads->Simulator().CloseShown();
    ASSERT_TRUE(ads->Simulator().WaitIdle());
    Frames(2);
    finish->EventButtonNextLevel();
    EXPECT_FALSE(ads->Simulator().Screen().fullScreen) << "one advert per level end";
    Frames(3);
    EXPECT_EQ(scenesAsked, (std::vector<std::string>{"Level 3"}));
}

TEST_F(ResultScreensTest, ZeroPointsEndTheCountOnTheNextFrame) {
    over->ShowDisplayGameOver(0);
    EXPECT_EQ(TextOf(over->textPoint), "0");
    // Even with nothing to count, the count is still running after the opening call and ends only
    // in a frame.
    EXPECT_TRUE(over->Counting());
    Frame();
    EXPECT_FALSE(over->Counting());
    EXPECT_EQ(TextOf(over->textPoint), "0");
}

TEST_F(ResultScreensTest, TheCountsStandStillWhileTheGameClockIsStopped) {
    over->ShowDisplayGameOver(2);
    finish->ShowDisplayFinish(3, 40);
    // Both screens are open and share the game clock, so one stop must hold the stars and the
    // points together.
    eng::Time::timeScale = 0;
    Frames(200);
    EXPECT_EQ(TextOf(over->textPoint), "0");
    EXPECT_EQ(Stars(), "000");
    EXPECT_TRUE(over->Counting());
    eng::Time::timeScale = 1;
    // About 0.67 s of running time, enough for one star but not for two.
    Frames(40);
    EXPECT_EQ(Stars(), "100");
}

TEST_F(ResultScreensTest, GameOverButtonsLeaveTheLevel) {
    over->ShowDisplayGameOver(100);
    Tap(kRetry);
    EXPECT_FALSE(over->Counting());
    EXPECT_FALSE(DisplayPanel::IsShown(over->Group()));
    EXPECT_FALSE(BannerShown());
    Frames(3);
    EXPECT_EQ(scenesAsked, (std::vector<std::string>{"Level 2"}));
    // The loading screen started by the retry has to be gone before the next tap, or it would
    // catch the touch.
    Frames(200);

    scenesAsked.clear();
    over->ShowDisplayGameOver(100);
    Tap(kHome);
    EXPECT_FALSE(over->Counting());
    Frames(2);
    EXPECT_EQ(scenesAsked, (std::vector<std::string>{"Menu Game"}));
}

TEST_F(ResultScreensTest, AnOpenScreenCatchesTouchesMeantForTheControls) {
    EventCounter* counter = CountInput();
    over->ShowDisplayGameOver(10);
    Tap(kJump);
    EXPECT_EQ(counter->jumps, 0);
    // The same tap must work once the screen is closed. This shows that the screen, not a dead
    // button, stopped the first one.
    over->OffDisplayGameOver();
    Tap(kJump);
    EXPECT_EQ(counter->jumps, 1);
}

// A fixture of its own, because the other one has already built its level with adverts by the time
// a test body runs.
struct NoAdvertsTest : UiLevelTest {};

TEST_F(NoAdvertsTest, WithoutAnAdvertisingManagerTheScreensWorkAllTheSame) {
    Build({.adverts = false});
    hub->OffAllDisplay();
    finish->ShowDisplayFinish(2, 9);
    EXPECT_TRUE(DisplayPanel::IsShown(finish->Group()));
    EXPECT_EQ(TextOf(finish->textPoint), "9");
    EXPECT_TRUE(finish->imageButtonLoadNextLevel->Enabled()) << "no catalogue, no last level";
    // 70 frames are about 1.17 s: enough for two stars at just over half a second each, and
    // further down for the points to count up.
    Frames(70);
    EXPECT_EQ(finish->starCurrent, 2);
    over->ShowDisplayGameOver(1);
    Frames(70);
    EXPECT_EQ(TextOf(over->textPoint), "1");
    EXPECT_FALSE(BannerShown());
}

}  // namespace
}  // namespace uileveltest
