#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>
#include "framework/analytics/EventLog/EventLogRepeatState.h"
#include "framework/analytics/EventLog/ILogEvent.h"
#include "framework/analytics/EventLog/PlayDayReader.h"
#include "framework/analytics/EventLog/SendDay.h"
#include "framework/analytics/EventLog/SentLogData.h"
#include "sdk/analytics/Parameter.h"

namespace TQUL::Scripts::Log::EventLog {

// Sends game events through the analytics manager, gated by the player's play day: an event is
// let through only on the days its SendDay allows, gets a day tag in front ("Day3_", "ALL_"),
// and, when marked Once, goes out at most once per exact name. Every name sent is remembered
// under "EL_SentLogs", so Once survives restarts. A scene constructs one when it loads; the play
// day is read then.
class EventLogger {
public:
    using Parameters = std::optional<std::vector<sdk::analytics::Parameter>>;

    // An absent prefix counts as empty. The game uses no prefix and the suffix "_".
    EventLogger(std::optional<std::string> dayPrefix, std::string daySuffix);

    // The usual entry point: the event's filter, the gate, the name with its tag, then the send.
    void SendLog(SendDay sendDay, const ILogEvent& logEvent);
    // The same without an event object (and without its CanSend filter).
    void SendLog(SendDay sendDay, const std::string& eventName, const Parameters& parameters, bool useDayPrefix,
                 EventLogRepeatState repeatState);
    // The repeat check, the hand-over to the analytics manager and the bookkeeping.
    void SendLogToAnalytics(const std::string& eventName, const Parameters& parameters,
                            EventLogRepeatState repeatState);

    // Whether today's play day lets sendDay through; std::out_of_range for a value outside 0-2.
    bool CanSendLogTiming(SendDay sendDay) const;
    // Prefix + "Day<n>" or "ALL" + suffix; std::invalid_argument for a value outside 0-2.
    std::string GetDayString(SendDay sendDay) const;

    int PlayDayCount() const { return _playDayReader.PlayDayCount(); }
    const SentLogData& GetSentLogData() const { return _sentLogData; }

    // The player's current stage number, for the stage events. Until the game installs its own
    // source it is read from the player records' stored "User+Data_StageID" (default 1).
    static void SetStageProvider(std::function<int()> provider); // empty: back to the default
    static int StageNumber();

private:
    static SentLogData LoadSentLogData();

    PlayDayReader _playDayReader;
    std::string _dayPrefix;
    std::string _daySuffix;
    SentLogData _sentLogData;
};

} // namespace TQUL::Scripts::Log::EventLog
