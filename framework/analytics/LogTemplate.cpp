/*
 * Counts sessions and play time in a persisted record and builds the names and parameters of the
 * events that report them. Init loads the record, settles the first and last play days, raises the
 * counters and saves; after that it does nothing until ResetStatics. The sending methods call it
 * first and then hand name and parameters to LogBase::LogEvent, which sends or queues them. Update
 * adds up the time, and OnApplicationPause reports it and restarts the session clock on return.
 */
#include "framework/analytics/LogTemplate.h"

#include <charconv>
#include "engine/core/NumberText.h"
#include <cmath>
#include <map>
#include <stdexcept>
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/core/Statics.h"

namespace {
// Forgotten with the rest of the process-wide state (between tests).
[[maybe_unused]] const bool kResetRegistered = (engine::Statics::Register(&TQUL::Log::LogTemplate::ResetStatics), true);
} // namespace

namespace TQUL::Log {

using TQUL::Utils::DateTime;

namespace {

const std::map<LogTemplate::EvRetention0, const char*> kRetention0Names{
    {LogTemplate::EvRetention0::SPLASH, "_010_Sprash"},
    {LogTemplate::EvRetention0::LOADING_0, "_020_Loading0"},
    {LogTemplate::EvRetention0::LOADING_50, "_030_Loading50"},
    {LogTemplate::EvRetention0::LOADING_100, "_040_Loading100"},
    {LogTemplate::EvRetention0::TITLE, "_010_Top"},
};
const std::map<LogTemplate::EvRetention, const char*> kRetentionNames{};
const std::map<LogTemplate::EvAll, const char*> kAllNames{
    {LogTemplate::EvAll::TIME, "_SessionTime"},
    {LogTemplate::EvAll::NUM, "_SessionNum"},
    {LogTemplate::EvAll::Test, "_TextLog"},
};

template <class E>
const char* NamePart(const std::map<E, const char*>& table, E type, const char* enumName) {
    auto it = table.find(type);
    if (it == table.end())
        throw std::out_of_range(std::string(enumName) + " has no name for value " +
                                std::to_string(static_cast<int>(type)));
    return it->second;
}

// These texts become part of the preference keys in isSent; changing one makes an event already
// marked count as unsent.
const char* TypeName(LogTemplate::EvRetention0 type) {
    switch (type) {
        case LogTemplate::EvRetention0::SPLASH: return "SPLASH";
        case LogTemplate::EvRetention0::LOADING_0: return "LOADING_0";
        case LogTemplate::EvRetention0::LOADING_50: return "LOADING_50";
        case LogTemplate::EvRetention0::LOADING_100: return "LOADING_100";
        case LogTemplate::EvRetention0::TITLE: return "TITLE";
    }
    throw std::out_of_range("EvRetention0 has no value " + std::to_string(static_cast<int>(type)));
}

std::string FloatText(float v) {
    char buf[32];
    auto r = engine::num::ToChars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// A day field read back; a damaged text counts as today so the counters keep working.
DateTime ParseDay(std::string& field, const DateTime& now, const char* name) {
    // The field is rewritten too, so the Save in Init replaces the damaged text. For StartDay this
    // makes today the first play day again.
    if (auto d = LogBase::ParseDateText(field)) return *d;
    engine::Debug::LogWarning(std::string("LogTemplate: stored ") + name + " \"" + field +
                              "\" is not a date; using today");
    field = LogBase::DateText(now);
    return now;
}

} // namespace

void LogTemplate::Init() {
    if (_isInitialized) return;
    Load<Data>();
    const DateTime now = Now();
    if (Data::StartDay == CONST::DEFAULT_DAY) {
        Data::StartDay = DateText(now);
        Data::LastPlayDay = Data::StartDay;
    }
    _startDay = ParseDay(Data::StartDay, now, "StartDay");
    _lastPlayDay = ParseDay(Data::LastPlayDay, now, "LastPlayDay");
    // _lastPlayDay was parsed before Data::LastPlayDay is overwritten below, so it still holds the
    // previous session's day. Last played on 4 March at 23:50 and started on 5 March at 00:10, the
    // difference is 1, so today's count drops to 0 and then becomes 1.
    if (DateDiff(_lastPlayDay, now) > 0) Data::TodaySessionCount = 0;
    Data::SessionCount += 1;
    Data::TodaySessionCount += 1;
    Data::LastPlayDay = DateText(now);
    Save<Data>();
    _isInitialized = true;
}

void LogTemplate::Retention0(EvRetention0 type, const std::vector<Parameter>& additional) {
    Init();
    // Init has to come first, since isDay00 returns false until the record is loaded. After the
    // first play day the event is dropped, not queued.
    if (!isDay00()) return;
    LogEvent(GetEventName(type), GetParameters(type), additional);
}

void LogTemplate::Retention(EvRetention type, const std::vector<Parameter>& additional) {
    Init();
    const float day = ElapsedDay();
    if (day < 1 || day > 7) return;
    LogEvent(GetEventName(type), GetParameters(type), additional);
}

void LogTemplate::All(EvAll type, const std::vector<Parameter>& additional) {
    Init();
    LogEvent(GetEventName(type), GetParameters(type), additional);
}

// Expects the record to be loaded already, because Save writes every listed field from memory, not
// just the play count.
void LogTemplate::AddPlayCount() {
    Data::PlayCount += 1;
    Save<Data>();
}

// Checks and marks in one step: the first call for a type stores its key and returns false, later
// calls return true, even after a restart. TITLE is never marked, so it may repeat.
bool LogTemplate::isSent(EvRetention0 type) {
    if (type == EvRetention0::TITLE) return false;
    const std::string key = std::string("LOG_EvRetention") + TypeName(type);
    if (engine::Prefs::HasKey(key)) return true;
    engine::Prefs::SetInt(key, 1);
    engine::Prefs::Save();
    return false;
}

// Both ends count, so days 0 and 7 pass. A clock set back before the start day gives a negative
// number and false.
bool LogTemplate::CanSendLogBetWeenDay7() {
    const float day = ElapsedDay();
    return day >= 0 && day <= 7;
}

std::string LogTemplate::GetEventName(EvRetention0 type) {
    const char* part = NamePart(kRetention0Names, type, "EvRetention0");
    std::string playTag = "P00";
    for (EvRetention0 t : PlayCountList)
        if (t == type) {
            // Keeps the last two characters: 3 gives "003" and then P03, 12 gives "0012" and then
            // P12, while 100 ends as P00.
            const std::string padded = "00" + FloatText(Data::PlayCount);
            playTag = "P" + padded.substr(padded.size() - 2);
        }
    return "Day0_" + playTag + part;
}

std::string LogTemplate::GetEventName(EvRetention type) {
    return std::string("ALL_") + "St" + "000" + NamePart(kRetentionNames, type, "EvRetention");
}

std::string LogTemplate::GetEventName(EvAll type) {
    const char* part = NamePart(kAllNames, type, "EvAll");
    return "Day" + FloatText(ElapsedDay()) + part;
}

std::vector<sdk::analytics::Parameter> LogTemplate::GetParameters(EvRetention0 type) {
    // Called only for its exception, so a type without a name fails here as well.
    NamePart(kRetention0Names, type, "EvRetention0");
    return {};
}

std::vector<sdk::analytics::Parameter> LogTemplate::GetParameters(EvRetention type) {
    NamePart(kRetentionNames, type, "EvRetention");
    return {};
}

std::vector<sdk::analytics::Parameter> LogTemplate::GetParameters(EvAll type) {
    switch (type) {
        case EvAll::TIME: return {Parameter("Seconds", std::floor(static_cast<double>(SessionTime)))};
        case EvAll::NUM: return {TextParameter("SessionCount", ParamSessionCount())};
        case EvAll::Test:
            // LastPlayDay is taken from _lastPlayDay, the value read before Init replaced the
            // stored day with the current launch.
            return {Parameter("SessionCount", static_cast<double>(Data::SessionCount)),
                    Parameter("TodaySessionCount", static_cast<double>(Data::TodaySessionCount)),
                    TextParameter("StartDay", Data::StartDay), TextParameter("LastPlayDay", DateText(_lastPlayDay))};
    }
    throw std::out_of_range("EvAll has no value " + std::to_string(static_cast<int>(type)));
}

// Uses today's count, not the total: 9 is sent as "9", 10 and above as "Over10".
std::string LogTemplate::ParamSessionCount() {
    return Data::TodaySessionCount < 10 ? FloatText(Data::TodaySessionCount) : std::string("Over10");
}

void LogTemplate::ResetStatics() {
    LogBase::ResetStatics();
    Data::StartDay = CONST::DEFAULT_DAY;
    Data::LastPlayDay = CONST::DEFAULT_DAY;
    Data::SessionCount = 0.0f;
    Data::TotalSessionTime = 0.0f;
    Data::TodaySessionCount = 0.0f;
    Data::PlayCount = 1.0f;
    SessionTime = 0.0f;
    _isInitialized = false;
}

void LogTemplate::Update() {
    const float dt = engine::Time::UnscaledDeltaTime();
    SessionTime += dt;
    Data::TotalSessionTime += dt;
}

void LogTemplate::OnApplicationPause(bool paused) {
    if (paused) {
        // Sent while SessionTime still holds the stretch just played; it is zeroed only on return.
        // Returning does not raise the session counters, since Init has already run.
        All(EvAll::TIME);
        All(EvAll::NUM);
    } else {
        SessionTime = 0.0f;
    }
}

} // namespace TQUL::Log
