/*
 * Builds the logger in Awake once the base class has settled which instance survives; a duplicate
 * builds none.
 */
#include "framework/analytics/EventLog/EventLoggerBehaviour.h"

namespace TQUL::Scripts::Log::EventLog {

void EventLoggerBehaviour::Awake() {
    SingletonBehaviour<EventLoggerBehaviour>::Awake();
    if (Inst != this) return;
    _eventLogger = std::make_unique<EventLog::EventLogger>(_dayPrefix, _daySuffix);
}

} // namespace TQUL::Scripts::Log::EventLog
