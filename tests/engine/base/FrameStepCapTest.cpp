// The frame loop's bound on physics steps: a frame never runs more than the cap, whatever the
// step is set to, and the time it could not simulate is dropped rather than carried on.
#include <gtest/gtest.h>

#include "engine/base/ProjectSettings.h"
#include "engine/base/Runtime.h"
#include "engine/base/Time.h"

namespace {
using namespace eng;

TEST(FrameLoop, PhysicsStepsPerFrameAreCappedAndTheExcessTimeDropped) {
    ProjectSettings settings;
    settings.fixedStep = 0.02f;
    Runtime rt(settings);
    rt.NewScene("Steps");
    rt.Frame(0.25f);
    EXPECT_EQ(rt.StepsLastFrame(), 12) << "an ordinary long frame runs all its steps";
    // Code may still set a step far too small for the frame.
    Time::fixedDeltaTime = 1e-7f;
    rt.Frame(0.25f);
    EXPECT_EQ(rt.StepsLastFrame(), ProjectSettings::kMaxStepsPerFrame);
    Time::fixedDeltaTime = 0.02f;
    rt.Frame(0.01f);
    EXPECT_EQ(rt.StepsLastFrame(), 0) << "the dropped time does not come back";
    rt.Frame(0.01f);
    EXPECT_EQ(rt.StepsLastFrame(), 1);
}

}  // namespace
