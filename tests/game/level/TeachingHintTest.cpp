// The hints for a new player: one comes up when the hero first reaches its place, fades out
// after its time without holding up the play or catching a touch, and never comes back once
// shown, in this run or a later one.
#include <gtest/gtest.h>

#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/WidgetGroup.h"
#include "game/hazards/HazardTestSupport.h"
#include "game/level/TeachingHint.h"

namespace hazardtest {
namespace {

class TeachingHintTest : public HazardTest {
protected:
    /// A hint panel on a canvas of its own, as the level generator writes it; its data even
    /// asks for a group that blocks the pointer.
    static Json Hints(std::vector<std::pair<float, int>> hints) {
        Json children = Json::array();
        for (auto [x, bit] : hints)
            children.push_back({{"name", "Hint " + std::to_string(bit)},
                                {"components",
                                 {{{"type", "RectLayout"}, {"sizeDelta", {600, 90}}},
                                  {{"type", "WidgetGroup"},
                                   {"alpha", 1},
                                   {"interactable", true},
                                   {"blocksInput", true}},
                                  {{"type", "Image"}, {"raycastTarget", true}},
                                  {{"type", "TeachingHint"},
                                   {"positionX", x},
                                   {"hintBit", bit},
                                   {"timeShow", 2},
                                   {"timeFade", 0.5}}}}});
        return {{"name", "Hints"},
                {"components", {{{"type", "Canvas"}, {"sortOrder", 5}}}},
                {"children", children}};
    }
    TeachingHint* Hint(int bit) {
        eng::Object* o = Find("Hints/Hint " + std::to_string(bit));
        return o ? o->GetComponent<TeachingHint>() : nullptr;
    }
    float Alpha(int bit) {
        return Hint(bit)->GetObject()->GetComponent<eng::WidgetGroup>()->Alpha();
    }
};

TEST_F(TeachingHintTest, ComesUpWhereTheHeroGetsFadesOutAndNeverHoldsUpPlay) {
    StartLevel(CharacterHero::HeroBlue, 0, {Hints({{6, 3}})});
    if (HasFatalFailure()) return;
    TeachingHint* hint = Hint(3);
    ASSERT_NE(hint, nullptr);
    auto* group = hint->GetObject()->GetComponent<eng::WidgetGroup>();
    EXPECT_EQ(group->Alpha(), 0) << "hidden until the hero comes";
    EXPECT_FALSE(group->BlocksInput());
    EXPECT_FALSE(group->Interactable());
    EXPECT_FALSE(TeachingHint::WasShown(3));

    ASSERT_TRUE(StepUntil([&] { return hint->State() == TeachingHint::Phase::Showing; }, 400));
    EXPECT_GE(heroObject->Position().x, 6);
    EXPECT_LT(heroObject->Position().x, 6.2f);
    EXPECT_TRUE(TeachingHint::WasShown(3));
    Run(0.25f);
    EXPECT_GT(group->Alpha(), 0.3f);
    EXPECT_LT(group->Alpha(), 0.7f) << "fading in";
    Run(0.5f);
    EXPECT_EQ(group->Alpha(), 1);
    // The game runs on underneath: no pause, the hero still running.
    EXPECT_EQ(eng::Time::timeScale, 1);
    EXPECT_TRUE(GameLevelManager::isPlayGame);
    const float x = heroObject->Position().x;
    Run(2);
    EXPECT_GT(heroObject->Position().x, x + 3);
    EXPECT_LT(group->Alpha(), 0.7f) << "fading out";
    EXPECT_GT(group->Alpha(), 0.3f);
    Run(0.5f);
    EXPECT_EQ(group->Alpha(), 0);
    EXPECT_EQ(hint->State(), TeachingHint::Phase::Done);
    EXPECT_FALSE(group->BlocksInput());
    EXPECT_EQ(Lives(), 3);
}

TEST_F(TeachingHintTest, AHintShownOnceStaysAwayInALaterRunAndOthersStillCome) {
    StartLevel(CharacterHero::HeroBlue, 0, {Hints({{4, 0}})});
    if (HasFatalFailure()) return;
    ASSERT_TRUE(StepUntil([&] { return Hint(0)->State() == TeachingHint::Phase::Showing; }, 400));

    // The next start of the game, on the same data folder: the record is on storage.
    Restart();
    EXPECT_EQ(eng::Platform::Prefs().GetInt(TeachingHint::kPreference, 0), 1);
    StartLevel(CharacterHero::HeroBlue, 0, {Hints({{4, 0}, {8, 5}})});
    if (HasFatalFailure()) return;
    EXPECT_EQ(Hint(0)->State(), TeachingHint::Phase::Done);
    ASSERT_TRUE(StepUntil([&] { return Hint(5)->State() == TeachingHint::Phase::Showing; }, 400));
    Run(1);
    EXPECT_EQ(Alpha(0), 0) << "shown before: it never comes back";
    EXPECT_EQ(Alpha(5), 1);
    EXPECT_EQ(eng::Platform::Prefs().GetInt(TeachingHint::kPreference, 0), 1 | (1 << 5));
}

}  // namespace
}  // namespace hazardtest
