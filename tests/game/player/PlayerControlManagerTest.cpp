// The input hub: its two class-wide events, the on-screen buttons and keyboard polling, and
// the way a hero switch hands the buttons to the new hero.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayerTestSupport.h"
#include "engine/base/Input.h"

namespace playertest {
namespace {

class PlayerControlManagerTest : public PlayerTest {
protected:
    /// An owner for registrations made by the test itself.
    eng::Behaviour* Listener(const std::string& name) {
        return rt->CreateObject(name)->AddComponent<eng::Behaviour>();
    }
};

TEST_F(PlayerControlManagerTest, ButtonsRaiseTheirEventInRegistrationOrder) {
    BuildLevel();
    PlayerControlManager* control = PlayerControlManager::instance.Get();
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(control->isPlayControl);

    std::vector<std::string> calls;
    eng::Behaviour* a = Listener("a");
    eng::Behaviour* b = Listener("b");
    PlayerControlManager::eventButtonJump.Add(a, [&] { calls.push_back("jump a"); });
    PlayerControlManager::eventButtonJump.Add(b, [&] { calls.push_back("jump b"); });
    PlayerControlManager::eventButtonAttack.Add(a, [&] { calls.push_back("attack a"); });

    control->EventButtonJump();
    control->EventButtonAttack();
    EXPECT_EQ(calls, (std::vector<std::string>{"jump a", "jump b", "attack a"}));

    // Unsubscribing removes one registration; clearing empties both events.
    calls.clear();
    PlayerControlManager::eventButtonJump.Remove(a);
    control->EventButtonJump();
    EXPECT_EQ(calls, (std::vector<std::string>{"jump b"}));
    PlayerControlManager::ClearEventControl();
    calls.clear();
    control->EventButtonJump();
    control->EventButtonAttack();
    EXPECT_TRUE(calls.empty());
}

TEST_F(PlayerControlManagerTest, TheKeyboardIsPolledOnlyWhenAsked) {
    BuildLevel();
    Frame();  // the level start registers its hero first
    PlayerControlManager* control = PlayerControlManager::instance.Get();
    std::vector<std::string> calls;
    eng::Behaviour* owner = Listener("owner");
    PlayerControlManager::eventButtonJump.Add(owner, [&] { calls.push_back("jump"); });
    PlayerControlManager::eventButtonAttack.Add(owner, [&] { calls.push_back("attack"); });

    // The hub's own frame step ignores the keys: on the phone only the buttons count.
    eng::Input::PressKey(eng::Key::Space);
    eng::Input::PressKey(eng::Key::J);
    Frame();
    EXPECT_TRUE(calls.empty());

    control->ControlOnKeyboard();
    EXPECT_EQ(calls, (std::vector<std::string>{"jump", "attack"}));

    // Keys held from an earlier frame did not go down in this one.
    calls.clear();
    Frame();
    control->ControlOnKeyboard();
    EXPECT_TRUE(calls.empty());
    eng::Input::ReleaseKey(eng::Key::Space);
    eng::Input::ReleaseKey(eng::Key::J);
}

TEST_F(PlayerControlManagerTest, JumpBeforeAnyHeroIsActiveDoesNothing) {
    BuildLevel();
    // Built but not started: no hero has become active, so nobody is registered.
    ASSERT_EQ(pm->characterHero, CharacterHero::Null);
    EXPECT_TRUE(PlayerControlManager::eventButtonJump.Empty());
    const eng::Vec3 redAt = red->GetObject()->Position();
    const eng::Vec2 blueVelocity = blue->GetObject()->GetComponent<eng::Rigidbody>()->Velocity();
    PlayerControlManager::instance->EventButtonJump();
    PlayerControlManager::instance->EventButtonAttack();
    EXPECT_FALSE(red->IsButtonJump());
    EXPECT_EQ(red->GetObject()->Position(), redAt);
    EXPECT_EQ(blue->GetObject()->GetComponent<eng::Rigidbody>()->Velocity(), blueVelocity);
}

TEST_F(PlayerControlManagerTest, AfterASwitchOnlyTheNewHeroReacts) {
    StartLevel(CharacterHero::HeroRed);
    ASSERT_TRUE(red->IsButtonJump());  // red may flap

    pm->ChangeHero(CharacterHero::HeroBlue);
    EXPECT_EQ(PlayerControlManager::eventButtonJump.Count(), 1u);
    EXPECT_EQ(PlayerControlManager::eventButtonAttack.Count(), 1u);
    Frames(3);  // blue lands and its floor check sees the floor
    ASSERT_TRUE(blue->IsJump());

    PlayerControlManager::instance->EventButtonJump();
    EXPECT_TRUE(red->IsButtonJump()) << "the parked red hero must not start a flap";
    EXPECT_FLOAT_EQ(blue->GetObject()->GetComponent<eng::Rigidbody>()->Velocity().y,
                    blue->ForceJumpCurrent());
}

}  // namespace
}  // namespace playertest
