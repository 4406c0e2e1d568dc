#pragma once
#include <optional>
#include <string>
#include <vector>
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "framework/data/FieldVisitor.h"
#include "framework/shell/BehaviourBase.h"
#include "sdk/analytics/Parameter.h"
#include "utils/time/DateTime.h"

namespace TQUL::Log {

// The older session-log template's base: a scene behaviour whose state is static. It persists a
// record's fields in the preference store and queues events until the analytics manager is
// initialised, then sends them in order.
class LogBase : public TQUL::Behaviour::BehaviourBase {
public:
    using Parameter = sdk::analytics::Parameter;

    static inline const std::string PREFS_KEY_PREFIX = "LOG_SAVE_DATA_";
    // Set when a persisted record has been loaded.
    static inline bool isDataLoaded = false;

    // The instance placed in a scene (nullptr when none, or once it is destroyed).
    static LogBase* Inst() { return _inst.Get(); }

    // A record T lists its persisted static fields in declaration order:
    //     static void Serialize(TQUL::Utils::FieldVisitor& v) { v.Field("StartDay", StartDay); ... }
    // Each is kept under PREFS_KEY_PREFIX + its name. Float, bool (as 1/0), string and int fields
    // are read and written; other types are skipped.
    template <class T>
    static void Load() {
        LoadFields(&T::Serialize);
    }
    template <class T>
    static void Save() {
        SaveFields(&T::Serialize);
    }

    // Sends at once when the analytics manager is initialised (then flushes the queue), otherwise
    // queues; additional parameters go after the others.
    static void LogEvent(const std::string& eventName, std::vector<Parameter> parameters,
                         const std::vector<Parameter>& additional = {});
    // One parameter, several, or none: the matching send of the analytics manager.
    static void SendLog(const std::string& eventName, const std::vector<Parameter>& parameters);
    // Sends every queued event, oldest first, and empties the queue.
    static void CheckLogQueue();
    static Parameter TextParameter(const std::string& name, const std::string& text);

    // Whole calendar days from the first play day to today.
    static float ElapsedDay();
    // Today is the first play day (false, with an error line, before the record is loaded).
    static bool isDay00();
    // Whole days between the two calendar dates; the time of day is ignored.
    static float DateDiff(const TQUL::Utils::DateTime& start, const TQUL::Utils::DateTime& end);
    // The local wall clock.
    static TQUL::Utils::DateTime Now();
    // A debug line "<color=" + color + ">" + log + "</color>".
    static void Log(const std::string& log, const std::string& color);

    // The stored text form of a local date-time ("2024/03/05 14:07:09") and its reading back.
    static std::string DateText(const TQUL::Utils::DateTime& localTime);
    static std::optional<TQUL::Utils::DateTime> ParseDateText(const std::string& text);

    static const std::vector<std::string>& QueuedEventNames() { return _logEventQueue; }

    // Forgets the static state (a fresh process, between tests).
    static void ResetStatics();

    void Awake() override;
    void Start() override;

protected:
    static inline std::vector<std::string> _logEventQueue;
    static inline std::vector<std::vector<Parameter>> _logParamQueue;
    static inline TQUL::Utils::DateTime _startDay{0.0, TQUL::Utils::DateTimeKind::Local};
    static inline TQUL::Utils::DateTime _lastPlayDay{0.0, TQUL::Utils::DateTimeKind::Local};

private:
    using FieldList = void (*)(TQUL::Utils::FieldVisitor&);
    static void LoadFields(FieldList fields);
    static void SaveFields(FieldList fields);
    engine::Routine FlushWhenAnalyticsReady();

    static inline engine::Ref<LogBase> _inst;
};

} // namespace TQUL::Log
