#pragma once
#include <cstdint>

namespace engine {

// Game time. Scaled values follow TimeScale (0 freezes them); unscaled ones follow the frame's
// real step. Inside FixedUpdate, DeltaTime() is the fixed step.
class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static double TimeSinceStart();       // scaled game time
    static double UnscaledTime();         // real time summed over frames
    static double RealtimeSinceStartup(); // same as UnscaledTime (the clock is the frame loop's)
    static float TimeScale();
    static void SetTimeScale(float scale); // negative values clamp to 0
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float dt);
    static double FixedTime();
    static int64_t FrameCount();
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps); // <= 0: unlimited
    static bool InFixedStep();
};

} // namespace engine
