// Animators in the frame loop: clip events at the right frames, transitions on parameters and
// exit times, frames reaching the renderer, time scale, and events that change the world.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimTestSupport.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Register.h"
#include "engine/base/Log.h"
#include "engine/base/Runtime.h"
#include "engine/base/Time.h"
#include "engine/data/AssetStore.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Register.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"

using namespace eng;
using Call = test::AnimProbe::Call;
using Ops = std::vector<std::string>;

namespace {

// Steps a Runtime by fixed frame times and compares what animators did with hand-counted frames.
// Make builds an object with a probe, a renderer or image, and an animator; Frames advances the
// runtime; the probe records each operation it receives with frame number and argument, and its
// onCall hook lets a test act in the middle of an update. Within a frame transitions are taken
// first and the clip then advances, so a parameter changed by an event takes effect one frame
// later. Time scale and log are shared between tests, so the fixture resets them.
struct Actor {
    Object* object;
    test::AnimProbe* probe;
    SpriteRenderer* renderer;  // null on an interface object
    Animator* animator;
    // The default lets Make list just the first four members and still leave this one null.
    Image* image = nullptr;  // only on an interface object
};

struct AnimatorTest : ::testing::Test {
    test::AnimAssets files;
    Runtime rt;
    AssetStore assets{files.Root()};
    // Borrowed: the runtime owns the system. Kept for reading the number of running animators.
    AnimationSystem* system = nullptr;

    void SetUp() override {
        RegisterRender(TypeRegistry::Get(), assets);
        RegisterAnim(TypeRegistry::Get(), assets);
        test::AnimProbe::Register();
        system = rt.AddSystem(std::make_unique<AnimationSystem>());
        // Several tests count warnings exactly, so those logged earlier have to go.
        Log::Clear();
    }
    // The scale is static and outlives the test. Left at 0 it would freeze the animators of the
    // next one.
    void TearDown() override { Time::timeScale = 1; }

    // The store shares loaded sprites, so the pointer returned here can be compared directly with
    // the one a renderer or image shows.
    const Sprite* SpriteFile(const std::string& path) {
        std::string error;
        const Sprite* s = assets.Load<Sprite>(path, error);
        EXPECT_TRUE(s) << error;
        return s;
    }
    // Builds an actor around the given controller. Failures use EXPECT, since ASSERT cannot be
    // used in a function that returns a value.
    Actor Make(const std::string& controller, const std::string& name = "Hero",
               bool interface = false) {
        std::string error;
        const AnimatorController* c = assets.Load<AnimatorController>(controller, error);
        EXPECT_TRUE(c) << error;
        Object* o = rt.CreateObject(name);
        Actor a{o, o->AddComponent<test::AnimProbe>(), nullptr, nullptr};
        if (interface)
            a.image = o->AddComponent<Image>();
        else
            a.renderer = o->AddComponent<SpriteRenderer>();
        a.animator = o->AddComponent<Animator>();
        // Comes after the renderer or image is in place, because the first frame is shown before
        // the clock has moved at all.
        a.animator->SetController(c);
        return a;
    }
    // Runs n frames of dt seconds, dt being the time before Time::timeScale is applied.
    void Frames(int n, float dt = 0.05f) {
        for (int i = 0; i < n; ++i) rt.Frame(dt);
    }
};

TEST_F(AnimatorTest, ClipEventsFireOnceAtTheFramesTheClipTimePasses) {
    Actor hero = Make("anim/controllers/shot_only.json");
    Frames(20);  // 0.05 s a frame: the event at 0 s in frame 1, 0.1 s in frame 2, 0.4 s in 8
    // A call is the operation, the frame it came in and its argument as text. Twenty frames are 1
    // s, well past the 0.4 s clip, so a repeated event would show up here.
    EXPECT_EQ(hero.probe->calls,
              (std::vector<Call>{{"Begin", 1, ""}, {"Shot", 2, ""}, {"End", 8, ""}}));
}

TEST_F(AnimatorTest, EventsPassedInOneFrameAllFireInTimeOrder) {
    Actor hero = Make("anim/controllers/shot_only.json");
    hero.animator->SetSpeed(2);
    Frames(1, 0.25f);  // 0.5 s of clip time: past every event, the end included
    EXPECT_EQ(hero.probe->calls,
              (std::vector<Call>{{"Begin", 1, ""}, {"Shot", 1, ""}, {"End", 1, ""}}));
    Frames(5, 0.25f);
    EXPECT_EQ(hero.probe->calls.size(), 3u) << "a finished clip fires nothing more";
    // The clock runs on past the end of a clip that does not loop: the first frame alone gives 0.5
    // / 0.4 = 1.25.
    EXPECT_GT(hero.animator->NormalizedTime(), 1);
}

TEST_F(AnimatorTest, LoopingClipFiresItsEventsOnEveryLoopWhateverTheFrameLength) {
    // loop.json: 0.4 s long, Tick at 0 s and TakeInt(7) at 0.25 s.
    for (float dt : {0.05f, 0.25f}) {
        SCOPED_TRACE(dt);
        Actor hero = Make("anim/controllers/loop_only.json");
        // Adding 0.5 rounds to the nearest count, 20 or 4 frames. Plain truncation could lose a
        // frame if the quotient came out just under a whole number.
        Frames(static_cast<int>(1.0f / dt + 0.5f), dt);  // one second: 2.5 loops
        // Ticks fall at 0, 0.4 and 0.8 s, TakeInt at 0.25 and 0.65 s; the next would be at 1.05 s.
        // With the long step the events must come out in the same order.
        EXPECT_EQ(hero.probe->Ops(), (Ops{"Tick", "TakeInt", "Tick", "TakeInt", "Tick"}));
        EXPECT_EQ(hero.probe->calls[1].arg, "7");
        EXPECT_NEAR(hero.animator->NormalizedTime(), 2.5, 1e-4);
        // Takes this hero out before the next frame length, so that it does not play on beside the
        // new one.
        rt.RemoveImmediate(hero.object);
    }
}

TEST_F(AnimatorTest, SpriteFramesReachTheRenderer) {
    const Sprite* f0 = SpriteFile("sprites/f0.png");
    const Sprite* f1 = SpriteFile("sprites/f1.png");
    const Sprite* f3 = SpriteFile("sprites/f3.png");
    Actor loop = Make("anim/controllers/loop_only.json", "Loop");
    Actor shot = Make("anim/controllers/shot_only.json", "Shot");
    EXPECT_EQ(loop.renderer->GetSprite(), f0) << "the first frame shows before any advance";
    // loop.json: f0 for 0.1 s, then f1 for 0.3 s, again and again.
    std::vector<const Sprite*> expected{f0, f1, f1, f1, f1, f1, f1, f0, f0, f1};
    for (size_t i = 0; i < expected.size(); ++i) {
        // Entry i is seen after the clock has moved, at (i + 1) * 0.05 s. Entry 1 is at 0.1 s,
        // where f1 starts, and entry 7 at 0.4 s, where the loop is back at f0.
        rt.Frame(0.05f);
        EXPECT_EQ(loop.renderer->GetSprite(), expected[i]) << "frame " << i + 1;
    }
    // With the ten frames above this makes 1 s, and the shot clip ended at 0.4 s.
    Frames(10);
    EXPECT_EQ(shot.renderer->GetSprite(), f3) << "a finished clip holds its last frame";
}

TEST_F(AnimatorTest, TimeScaleZeroHaltsGameTimeAnimatorsAndNotUnscaledOnes) {
    Actor game = Make("anim/controllers/loop_only.json", "Game");
    Actor menu = Make("anim/controllers/loop_only.json", "Menu", true);
    menu.animator->SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
    Time::timeScale = 0;
    Frames(8);
    // Not even the event at 0 s has fired: with game time halted the animator does not advance at
    // all. A state whose own speed is 0 differs, as it fires its events at 0 s on entry.
    EXPECT_TRUE(game.probe->calls.empty());
    EXPECT_FLOAT_EQ(game.animator->NormalizedTime(), 0);
    EXPECT_EQ(game.renderer->GetSprite(), SpriteFile("sprites/f0.png"));
    // Frame numbers go on counting at scale 0. The unscaled clock reaches 0.25 s in frame 5 and
    // the loop's end at 0.4 s in frame 8.
    EXPECT_EQ(menu.probe->calls,
              (std::vector<Call>{{"Tick", 1, ""}, {"TakeInt", 5, "7"}, {"Tick", 8, ""}}));
    EXPECT_EQ(menu.image->GetSprite(), SpriteFile("sprites/f0.png"))
        << "an interface animator shows its frames through the object's image";
    // Frame 9 is 0.05 s into the second loop, still f0. Frame 10 is 0.1 s in, where f1 starts, and
    // 0.5 / 0.4 gives the normalised time of 1.25.
    rt.Frame(0.05f);
    EXPECT_EQ(menu.image->GetSprite(), SpriteFile("sprites/f0.png"));
    rt.Frame(0.05f);
    EXPECT_EQ(menu.image->GetSprite(), SpriteFile("sprites/f1.png"));
    EXPECT_NEAR(menu.animator->NormalizedTime(), 1.25, 1e-4);

    Time::timeScale = 0.5f;  // game time at half speed
    Frames(6);
    // Six frames of 0.05 s at half speed are 0.15 s, and 0.15 / 0.4 = 0.375. The menu has run 16
    // full frames, 0.8 s, which is two loops.
    EXPECT_NEAR(game.animator->NormalizedTime(), 0.375, 1e-4);
    EXPECT_EQ(game.probe->Ops(), (Ops{"Tick"}));
    EXPECT_NEAR(menu.animator->NormalizedTime(), 2.0, 1e-4);
}

TEST_F(AnimatorTest, BoolParametersDriveTransitionsAndEntryEventsFireOnEveryEntry) {
    Actor hero = Make("anim/controllers/hero.json");
    // An attack like the heroes': its end event clears the parameter that started it.
    hero.probe->onCall = [&](const std::string& op) {
        if (op == "End") hero.animator->SetBool("isAttack", false);
    };
    Frames(2);
    EXPECT_TRUE(hero.animator->IsInState("Idle"));
    hero.animator->SetBool("isAttack", true);
    EXPECT_TRUE(hero.animator->GetBool("isAttack"));
    // The state is entered and advanced in the same frame. At speed 2 that covers 0.1 s of clip,
    // so Begin and Shot both carry frame 3.
    Frames(1);  // frame 3
    EXPECT_EQ(hero.animator->CurrentStateName(), "Attack");
    Frames(3);  // the attack plays at speed 2: 0.1 s of clip a frame, its end in frame 6
    EXPECT_FALSE(hero.animator->GetBool("isAttack"));
    EXPECT_TRUE(hero.animator->IsInState("Attack")) << "the transition waits for the next frame";
    Frames(1);  // frame 7
    EXPECT_TRUE(hero.animator->IsInState("Idle"));
    // End in frame 6 and Tick in frame 7 show the delay: the event clears the parameter after that
    // frame's transitions were decided.
    EXPECT_EQ(
        hero.probe->calls,
        (std::vector<Call>{
            {"Tick", 1, ""}, {"Begin", 3, ""}, {"Shot", 3, ""}, {"End", 6, ""}, {"Tick", 7, ""}}));
}

TEST_F(AnimatorTest, AnyStateTransitionsInterruptAndRestartTheirTargetOnlyWhenAllowed) {
    Actor hero = Make("anim/controllers/hero.json");
    hero.animator->SetBool("isJump", true);
    Frames(1);
    ASSERT_TRUE(hero.animator->IsInState("Jump"));
    hero.animator->SetBool("isDied", true);  // dying in mid-jump: the jump never ends
    Frames(1);
    EXPECT_TRUE(hero.animator->IsInState("Died"));
    Frames(5);
    EXPECT_TRUE(hero.animator->IsInState("Died"));
    // The entry frame counts too, so six frames of 0.05 s over a 0.1 s clip give 3. A restart on
    // each frame would hold the value at 0.5.
    EXPECT_NEAR(hero.animator->NormalizedTime(), 6 * 0.05 / 0.1, 1e-4)
        << "any state does not restart the state it leads to";
    EXPECT_EQ(hero.probe->Count("JumpEnd"), 0);
    hero.animator->SetBool("isDied", false);
    hero.animator->SetBool("isJump", false);
    Frames(1);
    EXPECT_TRUE(hero.animator->IsInState("Idle"));

    // sequence.json: any state to Hit when isHit and isBack, restarting itself.
    Actor boss = Make("anim/controllers/sequence.json", "Boss");
    Frames(2);
    EXPECT_TRUE(boss.animator->IsInState("Appear")) << "isBack is still false";
    // Enough to meet both conditions, since isHit is true by default in this controller.
    boss.animator->SetBool("isBack", true);
    Frames(5);
    EXPECT_TRUE(boss.animator->IsInState("Hit"));
    // Each frame enters Hit afresh and then plays 0.05 s of its 0.5 s clip, so the value stays at
    // 0.1 and does not grow.
    EXPECT_NEAR(boss.animator->NormalizedTime(), 0.05 / 0.5, 1e-4) << "restarted every frame";
    EXPECT_EQ(boss.probe->Count("TakeInt"), 0) << "its events at 0.1 s are never reached";
}

TEST_F(AnimatorTest, ExitTimesHoldTransitionsUntilTheStateHasPlayedThatFar) {
    // sequence.json: Appear (0.4 s, no loop) goes to Idle at exit time 1; Idle (0.4 s loop)
    // goes to Leave on isLeaving once it has played twice.
    Actor boss = Make("anim/controllers/sequence.json", "Boss");
    boss.animator->SetBool("isHit", false);
    // After eight frames Appear has played its 0.4 s, normalised time 1. Exit times are tested
    // before the clip advances, so the change comes with the ninth frame, which also plays the
    // first 0.05 s of Idle.
    Frames(8);
    EXPECT_TRUE(boss.animator->IsInState("Appear"));
    Frames(1);
    EXPECT_TRUE(boss.animator->IsInState("Idle"));
    boss.animator->SetBool("isLeaving", true);
    Frames(15);  // Idle has played 0.8 s: normalised time 2
    EXPECT_TRUE(boss.animator->IsInState("Idle"));
    // Appear has already fired a Begin, so the entry into Leave is measured as a difference.
    int begins = boss.probe->Count("Begin");
    Frames(1);
    EXPECT_TRUE(boss.animator->IsInState("Leave"));
    EXPECT_EQ(boss.probe->Count("Begin"), begins + 1)
        << "a state at speed 0 still fires its events at time 0 on entry";
    Frames(5);
    EXPECT_FLOAT_EQ(boss.animator->NormalizedTime(), 0);
    EXPECT_EQ(boss.probe->Count("Shot"), 1) << "only the Appear pass reached the shot";
}

TEST_F(AnimatorTest, PlayStartsAStateAtOnceAndItsEntryEventsOnTheNextAdvance) {
    Actor hero = Make("anim/controllers/hero.json");
    hero.animator->SetBool("isAttack", true);  // else Attack goes straight back to Idle
    hero.animator->Play("Attack", 0.5f);       // 0.2 s into shot.json: the shot is behind
    EXPECT_EQ(hero.animator->CurrentStateName(), "Attack");
    EXPECT_FLOAT_EQ(hero.animator->NormalizedTime(), 0.5f);
    // Play updates the sprite without waiting for a frame: 0.2 s is the start of the third frame,
    // f2.
    EXPECT_EQ(hero.renderer->GetSprite(), SpriteFile("sprites/f2.png"));
    // At speed 2 the clip goes from 0.2 to 0.3 to 0.4 s and reaches End in the second frame. Begin
    // and Shot lie before the starting point and are not made up for.
    Frames(2);
    EXPECT_EQ(hero.probe->Ops(), (Ops{"End"}));
    hero.animator->Play("Attack");
    Frames(1);
    EXPECT_EQ(hero.probe->Ops(), (Ops{"End", "Begin", "Shot"})) << "Play restarts the state";
}

TEST_F(AnimatorTest, EventsMayDeactivateOrRemoveTheObjectMidUpdate) {
    Actor hidden = Make("anim/controllers/shot_only.json", "Hidden");
    hidden.animator->SetSpeed(4);  // every event in the first frame
    hidden.probe->onCall = [&](const std::string& op) {
        if (op == "Shot") hidden.object->SetActive(false);
    };
    std::vector<std::string> removedOps;
    Actor removed = Make("anim/controllers/shot_only.json", "Removed");
    removed.animator->SetSpeed(4);
    // Operations go into a vector outside the probe, because the probe is gone with its object
    // when the results are checked. The push comes first, since Begin removes the object.
    removed.probe->onCall = [&](const std::string& op) {
        removedOps.push_back(op);
        if (op == "Begin") rt.RemoveImmediate(removed.object);
    };
    Actor after = Make("anim/controllers/shot_only.json", "After");
    EXPECT_EQ(system->AnimatorCount(), 3u);
    // At speed 4 a frame is 0.2 s of clip, so the first one passes the events at 0 and 0.1 s. The
    // second would reach End at 0.4 s.
    Frames(3);
    EXPECT_EQ(hidden.probe->Ops(), (Ops{"Begin", "Shot"})) << "nothing after the deactivation";
    EXPECT_EQ(removedOps, (Ops{"Begin"}));
    EXPECT_EQ(after.probe->Ops(), (Ops{"Begin", "Shot"})) << "the others go on";
    // The inactive object and the removed one have both dropped out of the system's count.
    EXPECT_EQ(system->AnimatorCount(), 1u);
    EXPECT_EQ(Log::Count(LogLevel::Warning), 0) << "no event was sent to the gone objects";
}

TEST_F(AnimatorTest, EventsMayChangeStateParametersAndTheAnimatorItself) {
    Actor hero = Make("anim/controllers/hero.json");
    hero.animator->SetBool("isAttack", true);
    hero.animator->SetSpeed(4);
    hero.probe->onCall = [&](const std::string& op) {
        if (op == "Begin") hero.animator->SetBool("isJump", true);
        // The jump has a Shot of its own. Without the test for Attack that one would play Jump
        // again from the start, and JumpEnd would not be reached.
        if (op == "Shot" && hero.animator->IsInState("Attack")) hero.animator->Play("Jump");
        if (op == "JumpEnd") hero.animator->SetEnabled(false);
    };
    Frames(1);
    EXPECT_EQ(hero.probe->Ops(), (Ops{"Tick", "Begin", "Shot"}))
        << "Idle's entry event, then the attack until the new state cuts it off";
    EXPECT_TRUE(hero.animator->IsInState("Jump"));
    Frames(1);  // the jump's shot at 0.1 s and its end at 0.2 s, then the animator stops
    EXPECT_EQ(hero.probe->Ops(), (Ops{"Tick", "Begin", "Shot", "Shot", "JumpEnd"}));
    Frames(3);
    EXPECT_EQ(hero.probe->calls.size(), 5u);
    // Disabling the animator takes it out of the count although its object is still active.
    EXPECT_EQ(system->AnimatorCount(), 0u);

    // An animator made by an event starts moving on the next frame.
    Actor shooter = Make("anim/controllers/shot_only.json", "Shooter");
    Actor* bullet = nullptr;
    // Declared outside the hook so that the new actor is still there after the event. The pointer
    // stays null until Shot fires, which lets the test tell whether it did.
    Actor made{};
    shooter.probe->onCall = [&](const std::string& op) {
        if (op != "Shot") return;
        made = Make("anim/controllers/loop_only.json", "Bullet");
        bullet = &made;
    };
    // The shooter reaches its Shot at 0.1 s, in the second frame. The bullet is made in the middle
    // of that update and must not be advanced by it.
    Frames(2);
    ASSERT_TRUE(bullet);
    EXPECT_TRUE(bullet->probe->calls.empty());
    Frames(1);
    // Compared with the running frame number, as the hero's part of the test has already used up
    // several frames.
    EXPECT_EQ(bullet->probe->calls, (std::vector<Call>{{"Tick", Time::frameCount, ""}}));
}

TEST_F(AnimatorTest, EventArgumentsArriveAndAnEventNobodyReceivesIsReportedOnce) {
    Actor hero = Make("anim/controllers/args_only.json");
    Frames(3);
    // The four events are at 0.1 s, hence frame 2. Nobody stands between TakeString and TakeInt,
    // and its missing receiver does not stop the event after it.
    EXPECT_EQ(hero.probe->calls,
              (std::vector<Call>{
                  {"TakeFloat", 2, "2.500000"}, {"TakeString", 2, "hi"}, {"TakeInt", 2, "-3"}}));
    const std::string warning =
        "animation event \"Nobody\" of anim/clips/args.json has no receiver on \"Hero\"";
    EXPECT_TRUE(Log::Contains(warning, LogLevel::Warning));
    // Three frames are 0.15 s, so each round passes the events once. TakeInt then stands at 1 + 3
    // = 4, while Nobody has come up four times on this object and once more on the other.
    for (int i = 0; i < 3; ++i) {
        hero.animator->Play("Args");
        Frames(3);
    }
    Make("anim/controllers/args_only.json", "Other");  // the same clip on another object
    Frames(3);
    EXPECT_EQ(hero.probe->Count("TakeInt"), 4);
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1) << "once per clip and operation";
}

TEST_F(AnimatorTest, UnknownParametersAndStatesAreReportedAndChangeNothing) {
    Actor hero = Make("anim/controllers/hero.json");
    hero.animator->SetBool("isJunp", true);
    // The second call checks that the warning is not repeated.
    hero.animator->SetBool("isJunp", true);
    EXPECT_FALSE(hero.animator->GetBool("isJunp"));
    EXPECT_FALSE(hero.animator->HasParameter("isJunp"));
    EXPECT_TRUE(hero.animator->HasParameter("isJump"));
    hero.animator->Play("Run");
    EXPECT_TRUE(hero.animator->IsInState("Idle"));
    EXPECT_TRUE(
        Log::Contains("Animator on \"Hero\": no parameter \"isJunp\" in anim/controllers/hero.json",
                      LogLevel::Warning));
    EXPECT_TRUE(Log::Contains(
        "Animator on \"Hero\": no state \"Run\" in anim/controllers/hero.json", LogLevel::Warning));
    // One warning for the parameter, though it was set twice and read once, and one for the state.
    EXPECT_EQ(Log::Count(LogLevel::Warning), 2) << "an unknown parameter is reported once";
}

TEST_F(AnimatorTest, ReEnablingRestartsTheDefaultStateAndKeepsParameters) {
    Actor hero = Make("anim/controllers/hero.json");
    hero.animator->SetBool("isAttack", true);
    Frames(1);
    ASSERT_TRUE(hero.animator->IsInState("Attack"));
    hero.object->SetActive(false);
    EXPECT_EQ(system->AnimatorCount(), 0u);
    Frames(5);
    // Idle's Tick and the attack's Begin and Shot all come from the single frame before the object
    // was switched off.
    EXPECT_EQ(hero.probe->Ops(), (Ops{"Tick", "Begin", "Shot"}))
        << "an inactive object's clock stops";
    hero.object->SetActive(true);
    // The restart happens on activation, before a frame has run. isAttack has kept its value, so
    // the next frame goes straight back to Attack.
    EXPECT_TRUE(hero.animator->IsInState("Idle"));
    EXPECT_TRUE(hero.animator->GetBool("isAttack"));
    Frames(1);
    EXPECT_TRUE(hero.animator->IsInState("Attack"));
    EXPECT_EQ(hero.probe->Ops(), (Ops{"Tick", "Begin", "Shot", "Tick", "Begin", "Shot"}))
        << "the restarted state's entry event fires even though it is left at once";
}

}  // namespace
