#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/routine/Routine.h"

// Static helpers of the game, timing and animation side: routines that call back with a
// progress value, a timeout list, chained frame animations, tweeners, easing curves, wall-clock
// performance timers, a coloured debug log and time formatting.
//
// Placed in a scene, the behaviour advances the timeout list once per frame (Update). The
// routines here are hosted by whichever behaviour starts them and stop with it.
class Util : public engine::Behaviour {
public:
    using UpdateFunc = std::function<void(float ratio)>;
    // An easing curve: progress 0..1 in, eased progress out.
    using Curve = std::function<float(float)>;

    struct Timeout {
        float timeoutManagerID = 0.0f;
        float timeoutTime = 0.0f;
        std::function<void()> callback;
        float elapsedTime = 0.0f;
        // Counts real time: the scaled frame time is divided by the time scale.
        bool isTimeScale = false;
    };

    class SingleRoutineManager;
    class FuncAnimatorManager;
    class ValueAnimator;
    class MoveAnimator;
    class Easing;
    class LockData;
    class UnlockData;

    static inline float TimeoutIDCounter = 0.0f;
    static inline std::vector<Timeout> TimeoutList;
    static inline std::map<std::string, std::chrono::steady_clock::time_point> stopwatches;

    void Update() override;

    // ---- timeouts
    static void setTimeout(std::function<void()> callback, float time, bool isTimeScale);
    // Adds d to every timeout (d = dt, or real time for isTimeScale ones) and fires those whose
    // elapsed time has passed theirs, in list order; then drops the fired ones. Timeouts added by
    // a callback are visited in the same pass.
    static void timeoutUpdate(float dt);

    // ---- routines
    // func(0) first, then once per frame (at the end of the frame) with the elapsed share of
    // AnimationTime in scaled game time, ending with func(1). AnimationTime <= 0: one call of func(1).
    static engine::Routine PlayFuncAnimationRoutine(std::function<void(float)> func, float AnimationTime);
    // update(ratio) once per frame with ratio = min(1, elapsed / endTime), elapsed counted from
    // the first frame's time on (so the first ratio is one frame's worth); ends after ratio 1.
    static engine::Routine ElapsedTimeRoutine(float endTime, UpdateFunc update);
    // callback at 0, interval, 2 x interval, ... while the sum of intervals is below time: that is
    // ceiling(time / interval) calls, waiting in scaled game time. A non-positive interval calls
    // once per frame until time has passed.
    static engine::Routine TickRoutine(float time, float interval, std::function<void()> callback);
    // Waits AnimationTime seconds of scaled game time, then calls the callback once.
    static engine::Routine SetTimeoutRoutine(std::function<void()> callback, float AnimationTime);
    // Calls the callback, then waits interval seconds (at least one frame), for ever.
    static engine::Routine SetIntervalRoutine(float interval, std::function<void()> callback);

    // ---- performance timers (wall clock, for debugging)
    // Starts a stopwatch under the key; a key already running keeps its first start.
    static void performanceTime(const std::string& key);
    // Logs key + " : " + whole milliseconds + "ms" and forgets the key; nothing for an unknown key.
    static void performanceTimeEnd(const std::string& key);

    // ---- text
    // Debug line wrapped in a rich-text colour tag.
    static void Log(const std::string& log, const std::string& Color);
    static std::string GetFormattedTimeHMS(float seconds); // "hh:mm:ss"
    static std::string GetFormattedTimeMS(float seconds);  // "mm:ss"; 100 minutes or more lose digits
    // Exactly `digits` characters (at least 1): zeros in front, or only the last characters kept.
    static std::string zerofillText(const std::string& text, int digits);
    static std::string zerofillText(float value, int digits);
    // The shortest text that reads back as the same float ("7", "0.3", "1e+07").
    static std::string FormatGeneral(float value);

    // Empties the timeout list and stopwatches (between tests).
    static void ResetStatics();

private:
    // Several Util behaviours in a scene still advance the shared list only once a frame.
    static inline int64_t _lastAdvancedFrame = -1;
};

// Ids that are locked; everything else is open.
class Util::LockData {
public:
    LockData() = default;
    // Takes the list over (moved in, not copied).
    explicit LockData(std::vector<int> lockList) : LockList(std::move(lockList)) {}

    bool IsLock(int id) const;

    std::vector<int> LockList;
};

// Ids that are unlocked; everything else is locked.
class Util::UnlockData {
public:
    bool IsLock(int id) const;
    // Adds the id unless it is already there.
    void Unlock(int id);

    std::vector<int> UnlockList;
};
