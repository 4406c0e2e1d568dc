#pragma once
#include <memory>
#include <string>
#include "framework/analytics/EventLog/EventLogger.h"
#include "framework/shell/SingletonBehaviour.h"

namespace TQUL::Scripts::Log::EventLog {

// A scene singleton holding one EventLogger, for scenes that want the logger as a component. The
// surviving instance builds its logger on creation from the two tag strings it was given; the
// game scenes do not use it (they construct their own logger).
class EventLoggerBehaviour : public TQUL::Behaviour::SingletonBehaviour<EventLoggerBehaviour> {
public:
    explicit EventLoggerBehaviour(std::string dayPrefix = "", std::string daySuffix = "_")
        : _dayPrefix(std::move(dayPrefix)), _daySuffix(std::move(daySuffix)) {}

    // The logger; nullptr on a duplicate (which is on its way out) or before creation.
    EventLog::EventLogger* EventLogger() const { return _eventLogger.get(); }

    void Awake() override;

private:
    std::string _dayPrefix;
    std::string _daySuffix;
    std::unique_ptr<EventLog::EventLogger> _eventLogger;
};

} // namespace TQUL::Scripts::Log::EventLog
