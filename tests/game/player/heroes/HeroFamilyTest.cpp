// The operations the three heroes share are published once for the family; called by name (as
// clips, buttons and messages call them) they must still reach each hero's own behaviour.
#include <gtest/gtest.h>

#include "HeroTestSupport.h"

namespace {

using herotest::HeroTest;

class HeroFamilyTest : public HeroTest {
protected:
    struct Case {
        const char* name;
        CharacterHero hero;
        HeroManager* behaviour;
        const char* ready;
        const char* action;
        const char* revival;
        const char* reset;
        float gravityAfterDeath;
    };

    std::vector<Case> Cases() {
        return {{"red", CharacterHero::HeroRed, red_, "HeroRedReady", "HeroRedAction",
                 "HeroRedRevival", "ResetHeroRed", 1},
                {"blue", CharacterHero::HeroBlue, blue_, "HeroBlueReady", "HeroBlueAction",
                 "HeroBlueRevival", "ResetHeroBlue", 2},
                // Sent to the ceiling first: its death must turn it upright on gravity 2.
                {"green", CharacterHero::HeroGreen, green_, "HeroGreenReady", "HeroGreenAction",
                 "HeroGreenRevival", "ResetHeroGreen", 2}};
    }

    void Call(eng::Component* c, const char* op) {
        EXPECT_TRUE(eng::TypeRegistry::Get().Call(c, op, {})) << op;
    }
};

TEST_F(HeroFamilyTest, EachHeroAnswersTheOperationsByNameInItsOwnWay) {
    BuildPlayer(4, {}, {-30, 1});
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        Activate(c.hero, {0, 5});
        Steps(1);
        c.behaviour->AddForce({0, 0});  // the spring: only the green hero turns over

        Call(c.behaviour, "PlayerDied");
        EXPECT_TRUE(Anim(c.behaviour)->GetBool("isDied"));
        EXPECT_FLOAT_EQ(Body(c.behaviour)->GravityScale(), c.gravityAfterDeath);
        EXPECT_GT(c.behaviour->GetObject()->LocalScale().y, 0);

        Call(c.behaviour, c.ready);
        EXPECT_EQ(Body(c.behaviour)->Type(), eng::BodyType::Static);
        EXPECT_FALSE(Anim(c.behaviour)->GetBool("isDied"));
        Call(c.behaviour, c.reset);
        EXPECT_EQ(Body(c.behaviour)->Type(), eng::BodyType::Dynamic);

        Call(c.behaviour, "PlayerDied");
        Call(c.behaviour, c.revival);
        EXPECT_FALSE(Anim(c.behaviour)->GetBool("isDied"));
        Call(c.behaviour, "PlayerDied");
        Call(c.behaviour, "ResetAnimation");
        EXPECT_FALSE(Anim(c.behaviour)->GetBool("isDied"));

        Call(c.behaviour, "StatusBasicGeneral");
        EXPECT_EQ(c.behaviour->GetObject()->Position(), pm->GetObject()->Position());

        PlayerControlManager::eventButtonJump.Clear();
        PlayerManager::eventPlayerFixedUpdate.Clear();
        Call(c.behaviour, c.action);
        EXPECT_EQ(PlayerControlManager::eventButtonJump.Count(), 1u);
        EXPECT_EQ(PlayerControlManager::eventButtonAttack.Count(), 1u);
        EXPECT_EQ(PlayerManager::eventPlayerFixedUpdate.Count(), 1u);
    }
    // Clearing the flags touched only the poses each hero's animator has (a missing one is
    // reported once per animator, so the whole test is looked at).
    EXPECT_EQ(eng::Log::Count(eng::LogLevel::Warning), 0);
}

TEST_F(HeroFamilyTest, TheManagerDrivesEveryHeroFromItsSlot) {
    BuildPlayer(4, {}, {-30, 1});
    EXPECT_EQ(pm->Hero(CharacterHero::Null), nullptr);
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(pm->Hero(c.hero), c.behaviour);
        EXPECT_EQ(c.behaviour->Kind(), c.hero);
    }
    // Each switch parks the outgoing hero and activates the incoming one through the slots.
    HeroManager* before = nullptr;
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        pm->ChangeHero(c.hero);
        EXPECT_EQ(pm->characterHero(), c.hero);
        EXPECT_EQ(pm->tfHeroPlay.Get(), c.behaviour->GetObject());
        EXPECT_EQ(Body(c.behaviour)->Type(), eng::BodyType::Dynamic);
        if (before) {
            EXPECT_EQ(Body(before)->Type(), eng::BodyType::Static);
        }
        before = c.behaviour;
    }
}

}  // namespace
