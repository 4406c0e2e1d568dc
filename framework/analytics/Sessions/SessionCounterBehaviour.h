#pragma once
#include <optional>
#include "framework/analytics/Sessions/SessionCounter.h"
#include "framework/shell/SingletonBehaviour.h"

namespace TQUL::Util::Sessions {

// A scene singleton that counts one session when the surviving instance is created and shows
// the counts (0 on a duplicate, which is on its way out).
class SessionCounterBehaviour : public TQUL::Behaviour::SingletonBehaviour<SessionCounterBehaviour> {
public:
    int AllSessionCount() const { return _counter ? _counter->AllSessionCount() : 0; }
    int TodaySessionCount() const { return _counter ? _counter->TodaySessionCount() : 0; }

    void Awake() override;

private:
    std::optional<SessionCounter> _counter;
};

} // namespace TQUL::Util::Sessions
