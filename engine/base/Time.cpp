/*
 * Defines the frame loop's clocks as plain statics, one set shared by the whole process.
 */
#include "engine/base/Time.h"

namespace eng {

float Time::deltaTime = 0;
float Time::unscaledDeltaTime = 0;
float Time::fixedDeltaTime = 0.02f;
float Time::timeScale = 1;
double Time::time = 0;
double Time::unscaledTime = 0;
double Time::fixedTime = 0;
unsigned long long Time::frameCount = 0;
unsigned long long Time::fixedStepCount = 0;
bool Time::inFixedStep = false;

// Also puts timeScale back to 1, so a halt left by an earlier run does not carry over.
void Time::Reset(float fixedStep) {
    deltaTime = unscaledDeltaTime = 0;
    fixedDeltaTime = fixedStep;
    timeScale = 1;
    time = unscaledTime = fixedTime = 0;
    frameCount = 0;
    fixedStepCount = 0;
    inFixedStep = false;
}

}  // namespace eng
