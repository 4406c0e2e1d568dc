/*
 * Stores a log record's fields in the preference store and passes analytics events to
 * AnalyticsManager, holding them back while the manager is not ready. Loading and saving hand a
 * visitor to the record's own field list, so the record decides which fields are kept and the
 * visitor how each type is stored. Events go straight through SendLog or wait in two parallel
 * static queues, emptied by the next LogEvent after initialisation or by the coroutine begun in
 * Start. The day helpers count from _startDay, which a derived class fills in after loading.
 */
#include "framework/analytics/LogBase.h"

#include <charconv>
#include "engine/core/NumberText.h"
#include <cstdio>
#include <span>
#include "engine/core/Debug.h"
#include "engine/prefs/Prefs.h"
#include "engine/routine/Wait.h"
#include "framework/analytics/AnalyticsManager.h"
#include "engine/core/Statics.h"

namespace {
// Forgotten with the rest of the process-wide state (between tests).
[[maybe_unused]] const bool kResetRegistered = (engine::Statics::Register(&TQUL::Log::LogBase::ResetStatics), true);
} // namespace

namespace TQUL::Log {

using TQUL::Manager::AnalyticsManager;
using TQUL::Utils::DateTime;
using TQUL::Utils::DateTimeKind;
using TQUL::Utils::FieldVisitor;

namespace {

std::string FloatText(float v) {
    char buf[32];
    auto r = engine::num::ToChars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Reads each listed field whose key exists.
class PrefsFieldReader final : public FieldVisitor {
public:
    // A missing key leaves the field as it was, so a first launch keeps the defaults in memory. A
    // stored 1 reads as true, any other number as false.
    void Field(const char* name, bool& value) override {
        if (!Has(name)) return;
        value = engine::Prefs::GetInt(Key(name)) == 1;
        Report(name, value ? "True" : "False");
    }
    void Field(const char* name, int32_t& value) override {
        if (!Has(name)) return;
        value = engine::Prefs::GetInt(Key(name));
        Report(name, std::to_string(value));
    }
    void Field(const char* name, float& value) override {
        if (!Has(name)) return;
        value = engine::Prefs::GetFloat(Key(name));
        Report(name, FloatText(value));
    }
    void Field(const char* name, std::string& value) override {
        if (!Has(name)) return;
        value = engine::Prefs::GetString(Key(name));
        Report(name, value);
    }
    // The store has no 64-bit or double slot; such fields are not persisted.
    void Field(const char*, int64_t&) override {}
    void Field(const char*, double&) override {}

protected:
    void EnumField(const char*, int64_t&, std::span<const EnumName>) override {}

private:
    static std::string Key(const char* name) { return LogBase::PREFS_KEY_PREFIX + name; }
    static bool Has(const char* name) { return engine::Prefs::HasKey(Key(name)); }
    static void Report(const char* name, const std::string& value) {
        LogBase::Log(std::string("load Log SaveData") + name + " : " + value, "yellow");
    }
};

// Writes every listed field, flushing after each so a crash keeps what was written before it.
class PrefsFieldWriter final : public FieldVisitor {
public:
    void Field(const char* name, bool& value) override {
        engine::Prefs::SetInt(Key(name), value ? 1 : 0);
        engine::Prefs::Save();
    }
    void Field(const char* name, int32_t& value) override {
        engine::Prefs::SetInt(Key(name), value);
        engine::Prefs::Save();
    }
    void Field(const char* name, float& value) override {
        engine::Prefs::SetFloat(Key(name), value);
        engine::Prefs::Save();
    }
    void Field(const char* name, std::string& value) override {
        engine::Prefs::SetString(Key(name), value);
        engine::Prefs::Save();
    }
    void Field(const char*, int64_t&) override {}
    void Field(const char*, double&) override {}

protected:
    void EnumField(const char*, int64_t&, std::span<const EnumName>) override {}

private:
    // Must build the same key as PrefsFieldReader::Key, or saved values would not be found again.
    static std::string Key(const char* name) { return LogBase::PREFS_KEY_PREFIX + name; }
};

} // namespace

// The flag is set even when no key existed: it says that loading was done, not that a stored
// record was found.
void LogBase::LoadFields(FieldList fields) {
    PrefsFieldReader reader;
    fields(reader);
    isDataLoaded = true;
}

void LogBase::SaveFields(FieldList fields) {
    PrefsFieldWriter writer;
    fields(writer);
}

void LogBase::LogEvent(const std::string& eventName, std::vector<Parameter> parameters,
                       const std::vector<Parameter>& additional) {
    parameters.insert(parameters.end(), additional.begin(), additional.end());
    AnalyticsManager* manager = AnalyticsManager::Inst;
    if (manager && manager->Initialized()) {
        // The new event goes out before those still queued; the backlog follows directly after it.
        SendLog(eventName, parameters);
        CheckLogQueue();
        return;
    }
    // Both queues grow together, so index i in one belongs to index i in the other; CheckLogQueue
    // pairs them that way.
    _logEventQueue.push_back(eventName);
    _logParamQueue.push_back(std::move(parameters));
}

void LogBase::SendLog(const std::string& eventName, const std::vector<Parameter>& parameters) {
    if (parameters.size() == 1)
        AnalyticsManager::SendLogEvent(eventName, parameters.front());
    else if (parameters.size() > 1)
        AnalyticsManager::SendLogEvents(eventName, parameters);
    else
        AnalyticsManager::SendLogEvent(eventName, std::nullopt);
}

void LogBase::CheckLogQueue() {
    if (_logEventQueue.empty()) return;
    // Taken out first, so an event logged from inside a send is queued afresh, not lost.
    auto names = std::move(_logEventQueue);
    auto params = std::move(_logParamQueue);
    _logEventQueue = {};
    _logParamQueue = {};
    for (std::size_t i = 0; i < names.size(); ++i)
        SendLog(names[i], i < params.size() ? params[i] : std::vector<Parameter>{});
}

sdk::analytics::Parameter LogBase::TextParameter(const std::string& name, const std::string& text) {
    return Parameter(name, text);
}

float LogBase::ElapsedDay() { return DateDiff(_startDay, Now()); }

// The exact comparison with 0 works because DateDiff gives whole days.
bool LogBase::isDay00() {
    if (!isDataLoaded) {
        engine::Debug::LogError("ログの初期化が終わってない！！");
        return false;
    }
    return ElapsedDay() == 0.0f;
}

// Negative when end is the earlier date, for instance after the clock was set back. From 23:50 to
// 00:10 the next day gives 1, although only twenty minutes passed.
float LogBase::DateDiff(const DateTime& start, const DateTime& end) {
    return static_cast<float>(end.DayNumber() - start.DayNumber());
}

DateTime LogBase::Now() { return DateTime::Now(); }

void LogBase::Log(const std::string& log, const std::string& color) {
    engine::Debug::Log("<color=" + color + ">" + log + "</color>");
}

std::string LogBase::DateText(const DateTime& localTime) {
    const engine::CivilTime c = localTime.Civil();
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d/%02d/%02d %02d:%02d:%02d", c.year, c.month, c.day, c.hour, c.minute,
                  c.second);
    return buf;
}

std::optional<DateTime> LogBase::ParseDateText(const std::string& text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    char tail = 0;
    // The extra %c catches trailing text: "2024/03/05 14:07:09" converts six items, the same text
    // with an x behind it seven, and a cut-off text fewer than six. Only six is accepted.
    if (std::sscanf(text.c_str(), "%4d/%2d/%2d %2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6)
        return std::nullopt;
    // %2d also accepts a sign, so "-1" can arrive here as a negative number. Upper limits other
    // than the month's are left to the comparison below.
    if (y < 1 || mo < 1 || mo > 12 || d < 1 || h < 0 || mi < 0 || s < 0) return std::nullopt;
    const DateTime t = DateTime::FromCivil(y, mo, d, h, mi, s, DateTimeKind::Local);
    // A field out of range (Feb 30, 25:00) would roll over into another moment; refuse it instead.
    const engine::CivilTime c = t.Civil();
    if (c.year != y || c.month != mo || c.day != d || c.hour != h || c.minute != mi || c.second != s)
        return std::nullopt;
    return t;
}

// Clears memory only; the stored preferences remain, so a later Load can read them again.
void LogBase::ResetStatics() {
    isDataLoaded = false;
    _logEventQueue.clear();
    _logParamQueue.clear();
    _startDay = DateTime(0.0, DateTimeKind::Local);
    _lastPlayDay = DateTime(0.0, DateTimeKind::Local);
    _inst.Reset();
}

void LogBase::Awake() { _inst.Reset(this); }

void LogBase::Start() { StartCoroutine(FlushWhenAnalyticsReady()); }

// Sends the events queued early even when no later LogEvent comes to flush them. The manager
// pointer is read afresh at each check, since the manager may appear after this object starts.
engine::Routine LogBase::FlushWhenAnalyticsReady() {
    co_await engine::Wait::Until([] {
        AnalyticsManager* m = AnalyticsManager::Inst;
        return m != nullptr && m->Initialized();
    });
    CheckLogQueue();
}

} // namespace TQUL::Log
