#pragma once
#include <string>
#include <vector>
#include "framework/analytics/LogBase.h"
#include "framework/data/FieldVisitor.h"

namespace TQUL::Log {

// The session-log template: persisted session counters and the new-user retention events named
// by play day and play count, plus session-time and session-count events at each pause. Only a
// scene that carries one puts it to work (the test scene); it initialises lazily on its first event.
class LogTemplate : public LogBase {
public:
    struct CONST {
        // Marks a day not yet set.
        static constexpr const char* DEFAULT_DAY = "YYYYMMDD";
    };

    // The persisted record, each field under PREFS_KEY_PREFIX + its name.
    struct Data {
        static inline std::string StartDay = CONST::DEFAULT_DAY;
        static inline std::string LastPlayDay = CONST::DEFAULT_DAY;
        static inline float SessionCount = 0.0f;
        static inline float TotalSessionTime = 0.0f; // seconds
        static inline float TodaySessionCount = 0.0f;
        static inline float PlayCount = 1.0f;

        static void Serialize(TQUL::Utils::FieldVisitor& v) {
            v.Field("StartDay", StartDay);
            v.Field("LastPlayDay", LastPlayDay);
            v.Field("SessionCount", SessionCount);
            v.Field("TotalSessionTime", TotalSessionTime);
            v.Field("TodaySessionCount", TodaySessionCount);
            v.Field("PlayCount", PlayCount);
        }
    };

    // First-day events.
    enum class EvRetention0 { SPLASH = 0, LOADING_0 = 1, LOADING_50 = 2, LOADING_100 = 3, TITLE = 4 };
    // Days 1-7 retention events: none defined yet.
    enum class EvRetention {};
    // Every-day events.
    enum class EvAll { TIME = 0, NUM = 1, Test = 2 };

    // Seconds since the application was last resumed.
    static inline float SessionTime = 0.0f;
    // Types whose name carries the play count.
    static inline const std::vector<EvRetention0> PlayCountList{EvRetention0::TITLE};

    // Once per run: loads the record, counts this session (today's count restarts on a new
    // calendar day) and saves it.
    static void Init();
    // Sent only on the first play day.
    static void Retention0(EvRetention0 type, const std::vector<Parameter>& additional = {});
    // Sent only on play days 1 to 7.
    static void Retention(EvRetention type, const std::vector<Parameter>& additional = {});
    // Sent every day.
    static void All(EvAll type, const std::vector<Parameter>& additional = {});

    static void AddPlayCount();
    // For SPLASH..LOADING_100: whether it was marked before (marking it now if not). TITLE: false.
    static bool isSent(EvRetention0 type);
    static bool CanSendLogBetWeenDay7();

    // Names and parameters; a value outside the enumeration's table is std::out_of_range.
    static std::string GetEventName(EvRetention0 type);
    static std::string GetEventName(EvRetention type);
    static std::string GetEventName(EvAll type);
    static std::vector<Parameter> GetParameters(EvRetention0 type);
    static std::vector<Parameter> GetParameters(EvRetention type);
    static std::vector<Parameter> GetParameters(EvAll type);

    // Today's session count as text below 10, "Over10" from 10 on.
    static std::string ParamSessionCount();

    static bool IsInitialized() { return _isInitialized; }
    // Back to the initial record and an uninitialised run (a fresh process, between tests).
    static void ResetStatics();

    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    static inline bool _isInitialized = false;
};

} // namespace TQUL::Log
