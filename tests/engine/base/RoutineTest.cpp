// Routines wait game seconds or frames, halt while time is stopped and die with their owner.
#include <gtest/gtest.h>

#include "engine/base/Behaviour.h"
#include "engine/base/Runtime.h"
#include "engine/base/Time.h"

using namespace eng;

namespace {

struct Counter : Behaviour {
    int ticks = 0;
    bool childDone = false;
    Routine CountEverySecond() {
        for (;;) {
            co_await WaitSeconds{1.0f};
            ++ticks;
        }
    }
    Routine EveryFrame() {
        for (;;) {
            ++ticks;
            co_await NextFrame{};
        }
    }
    Routine Child() {
        co_await WaitSeconds{0.5f};
        childDone = true;
    }
    // Resumes only after Child has run to its end, so ticks jumps to 100 after childDone is set.
    Routine Parent() {
        co_await Child();
        ticks = 100;
    }
    // Reaches 2 ticks if stopping lets the current step finish, and -1 if the routine is wrongly
    // resumed after its last wait.
    Routine StopsItself() {
        ++ticks;
        co_await NextFrame{};
        StopAllRoutines();
        ++ticks;  // still runs to the next wait
        co_await NextFrame{};
        ticks = -1;
    }
};

// The test framework builds a new fixture for each test, so every test has its own runtime and a
// counter at zero.
struct RoutineTest : ::testing::Test {
    Runtime rt;
    Counter* c = nullptr;
    void SetUp() override { c = rt.CreateObject("o")->AddComponent<Counter>(); }
    void Run(int frames, float dt = 0.1f) {
        for (int i = 0; i < frames; ++i) rt.Frame(dt);
    }
};

TEST_F(RoutineTest, WaitsCountGameSecondsAndHaltAtTimeScaleZero) {
    c->StartRoutine(c->CountEverySecond());
    // Ten frames of 0.1 s make up the one second of the first wait.
    Run(10);
    EXPECT_EQ(c->ticks, 1);
    Time::timeScale = 0;
    Run(50);
    EXPECT_EQ(c->ticks, 1) << "game-time waits halt while time is stopped";
    Time::timeScale = 1;
    Run(10);
    EXPECT_EQ(c->ticks, 2);
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrameAndTheFirstStepRunsAtOnce) {
    c->StartRoutine(c->EveryFrame());
    // StartRoutine itself ran the body up to its first wait, before any frame; three frames then
    // bring the count to 4.
    EXPECT_EQ(c->ticks, 1);
    Run(3);
    EXPECT_EQ(c->ticks, 4);
}

TEST_F(RoutineTest, AwaitingAChildWaitsForIt) {
    c->StartRoutine(c->Parent());
    // 0.4 s is short of the child's 0.5 s wait, and the two frames after it reach 0.6 s.
    Run(4);
    EXPECT_FALSE(c->childDone);
    Run(2);
    EXPECT_TRUE(c->childDone);
    // Leaves one more frame for the parent to resume after its child.
    Run(1);
    EXPECT_EQ(c->ticks, 100);
}

TEST_F(RoutineTest, RoutinesEndWithDeactivationRemovalOrStop) {
    RoutineHandle h = c->StartRoutine(c->CountEverySecond());
    EXPECT_TRUE(rt.RoutineRunning(h));
    c->GetObject()->SetActive(false);
    // Deactivation ends the routine at once, without a frame in between.
    EXPECT_FALSE(rt.RoutineRunning(h));
    c->GetObject()->SetActive(true);
    EXPECT_TRUE(static_cast<bool>(c->StartRoutine(c->StopsItself())));
    Run(3);
    EXPECT_EQ(c->ticks, 2) << "a routine stopped from inside ends at its next wait";
    h = c->StartRoutine(c->CountEverySecond());
    // Removal is deferred, so a frame has to run before the routine is gone with its owner.
    rt.Remove(c->GetObject());
    Run(1);
    EXPECT_EQ(rt.RoutineCount(), 0u);
}

TEST_F(RoutineTest, RoutinesDoNotStartOnInactiveObjects) {
    c->GetObject()->SetActive(false);
    RoutineHandle h = c->StartRoutine(c->CountEverySecond());
    // No routine was started, so the handle is empty and tests false.
    EXPECT_FALSE(h);
}

}  // namespace
