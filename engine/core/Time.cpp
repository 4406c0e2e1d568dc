/*
 * Reads and writes the time record kept in the world state. During a fixed step DeltaTime and
 * TimeSinceStart switch to the fixed clock, so the same code can run in either kind of update; the
 * unscaled values do not switch.
 */
#include "engine/core/Time.h"

#include "engine/core/WorldState.h"

namespace engine {

float Time::DeltaTime() { return W().time.inFixedStep ? W().time.fixedDeltaTime : W().time.deltaTime; }
float Time::UnscaledDeltaTime() { return W().time.unscaledDeltaTime; }
double Time::TimeSinceStart() { return W().time.inFixedStep ? W().time.fixedTime : W().time.time; }
double Time::UnscaledTime() { return W().time.unscaledTime; }
double Time::RealtimeSinceStartup() { return W().time.unscaledTime; }
float Time::TimeScale() { return W().time.timeScale; }
// NaN fails the comparison too and becomes 0.
void Time::SetTimeScale(float scale) { W().time.timeScale = scale > 0.0f ? scale : 0.0f; }
float Time::FixedDeltaTime() { return W().time.fixedDeltaTime; }
void Time::SetFixedDeltaTime(float dt) {
    // A step of 0.0001 s or less, or NaN, is ignored and the previous step stays.
    if (dt > 0.0001f) W().time.fixedDeltaTime = dt;
}
double Time::FixedTime() { return W().time.fixedTime; }
int64_t Time::FrameCount() { return W().time.frameCount; }
int Time::TargetFrameRate() { return W().time.targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { W().time.targetFrameRate = fps; }
bool Time::InFixedStep() { return W().time.inFixedStep; }

} // namespace engine
