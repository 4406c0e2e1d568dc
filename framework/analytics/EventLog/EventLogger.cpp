/*
 * Decides whether an event may go out on today's play day, builds its final name and records it
 * after the hand-over to AnalyticsManager. Both SendLog overloads pass the day gate, add the tag
 * if wanted and end in SendLogToAnalytics, which applies the repeat rule to the finished name. The
 * list of sent names is loaded from the preferences at construction, kept in memory and written
 * back whole after each send.
 */
#include "framework/analytics/EventLog/EventLogger.h"

#include <stdexcept>
#include "engine/core/Debug.h"
#include "engine/prefs/Prefs.h"
#include "framework/analytics/AnalyticsManager.h"
#include "framework/analytics/EventLog/EventLogPrefsKey.h"

namespace TQUL::Scripts::Log::EventLog {

using TQUL::Manager::AnalyticsManager;

namespace {
// The function-local static is built on first use, so a provider can be installed even while other
// static objects are still being initialised.
std::function<int()>& StageProvider() {
    static std::function<int()> provider;
    return provider;
}
} // namespace

EventLogger::EventLogger(std::optional<std::string> dayPrefix, std::string daySuffix)
    : _playDayReader(),
      _dayPrefix(dayPrefix.value_or(std::string())),
      _daySuffix(std::move(daySuffix)),
      _sentLogData(LoadSentLogData()) {}

// A missing key or empty text quietly gives an empty list. A value of another type, or text that
// FromJson rejects, is reported and overwritten.
SentLogData EventLogger::LoadSentLogData() {
    const std::string key = EventLogPrefsKey::SentLogData;
    engine::Prefs::Type type{};
    if (!engine::Prefs::GetType(key, type)) return {};
    std::string problem;
    if (type != engine::Prefs::Type::String) {
        problem = "is not text";
    } else {
        const std::string text = engine::Prefs::GetString(key);
        if (text.empty()) return {};
        try {
            return SentLogData::FromJson(text);
        } catch (const std::exception& e) {
            problem = std::string("is not a sent list (") + e.what() + ")";
        }
    }
    engine::Debug::LogWarning(std::string("EventLogger: stored ") + key + " " + problem +
                              "; starting with an empty list");
    // Written back at once, so the next scene load does not warn about the same damage again.
    const SentLogData empty;
    engine::Prefs::SetString(key, empty.ToJson());
    engine::Prefs::Save();
    return empty;
}

void EventLogger::SendLog(SendDay sendDay, const ILogEvent& logEvent) {
    if (!logEvent.CanSend()) return;
    if (!CanSendLogTiming(sendDay)) return;
    std::string name = logEvent.GenerateEventName();
    // On play day 3, with no prefix and the suffix "_", "Clear" becomes "Day3_Clear" for Day1To7
    // and "ALL_Clear" for Always.
    if (logEvent.UseDayPrefix()) name = GetDayString(sendDay) + name;
    SendLogToAnalytics(name, logEvent.GetParameters(), logEvent.SameLogRepeatState());
}

void EventLogger::SendLog(SendDay sendDay, const std::string& eventName, const Parameters& parameters,
                          bool useDayPrefix, EventLogRepeatState repeatState) {
    if (!CanSendLogTiming(sendDay)) return;
    const std::string name = useDayPrefix ? GetDayString(sendDay) + eventName : eventName;
    SendLogToAnalytics(name, parameters, repeatState);
}

void EventLogger::SendLogToAnalytics(const std::string& eventName, const Parameters& parameters,
                                     EventLogRepeatState repeatState) {
    // The comparison uses the name with its tag, so a Once event sent as "Day2_Clear" may go out
    // again as "Day3_Clear". An earlier send of the same name as Every also blocks it.
    if (repeatState == EventLogRepeatState::Once && _sentLogData.IsEventAlreadySent(eventName)) return;
    if (!parameters || parameters->empty())
        AnalyticsManager::SendLogEvent(eventName, std::nullopt);
    else if (parameters->size() == 1)
        AnalyticsManager::SendLogEvent(eventName, parameters->front());
    else
        AnalyticsManager::SendLogEvents(eventName, *parameters);
    // Recorded even when the manager refused the name, and for Every events too.
    _sentLogData.AddSentLog(eventName);
    // Stored on every send rather than at shutdown, so the Once rule does not depend on an orderly
    // exit.
    engine::Prefs::SetString(EventLogPrefsKey::SentLogData, _sentLogData.ToJson());
    engine::Prefs::Save();
}

// Day 8 and later, and the negative counts of a clock set back before the first launch, pass only
// with Always.
bool EventLogger::CanSendLogTiming(SendDay sendDay) const {
    const int day = _playDayReader.PlayDayCount();
    switch (sendDay) {
        case SendDay::Day0: return day == 0;
        case SendDay::Day1To7: return day >= 1 && day <= 7;
        case SendDay::Always: return true;
    }
    // Every named value returns above, so only a number cast to SendDay from outside the enum gets
    // here.
    throw std::out_of_range("sendDay: no such SendDay (" + std::to_string(static_cast<int>(sendDay)) + ")");
}

std::string EventLogger::GetDayString(SendDay sendDay) const {
    std::string middle;
    switch (sendDay) {
        case SendDay::Day0:
        // The tag carries the actual day, not the range: Day1To7 on play day 5 gives "Day5".
        case SendDay::Day1To7: middle = "Day" + std::to_string(_playDayReader.PlayDayCount()); break;
        case SendDay::Always: middle = "ALL"; break;
        default:
            throw std::invalid_argument("sendDay: no such SendDay (" + std::to_string(static_cast<int>(sendDay)) +
                                        ")");
    }
    return _dayPrefix + middle + _daySuffix;
}

void EventLogger::SetStageProvider(std::function<int()> provider) { StageProvider() = std::move(provider); }

int EventLogger::StageNumber() {
    // The provider is asked on each call and nothing is cached, so the number follows the game's
    // progress.
    if (const auto& provider = StageProvider()) return provider();
    return engine::Prefs::GetInt("User+Data_StageID", 1);
}

} // namespace TQUL::Scripts::Log::EventLog
