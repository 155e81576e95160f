#pragma once
// The clocks of the frame loop. One global time scale: 0 stops physics steps and game-time
// waits; frames still run, with a frame time of 0.

namespace eng {

class Time {
public:
    /// Game seconds of this frame (scaled); the fixed step length while inside a physics step.
    static float deltaTime;
    /// Real seconds of this frame.
    static float unscaledDeltaTime;
    /// Length of one physics step in game seconds (project settings, 0.02).
    static float fixedDeltaTime;
    /// Multiplies game time; 0 halts it.
    static float timeScale;
    /// Game seconds since the run started.
    static double time;
    /// Real seconds since the run started.
    static double unscaledTime;
    /// Game time at the current physics step.
    static double fixedTime;
    static unsigned long long frameCount;
    /// Physics steps begun since the run started (the current one while inside a step).
    static unsigned long long fixedStepCount;
    static bool inFixedStep;

    static void Reset(float fixedStep = 0.02f);
};

}  // namespace eng
