/*
 * Creates the counter, and so counts a session, only on the instance that became the singleton.
 */
#include "framework/analytics/Sessions/SessionCounterBehaviour.h"

namespace TQUL::Util::Sessions {

void SessionCounterBehaviour::Awake() {
    SingletonBehaviour<SessionCounterBehaviour>::Awake();
    if (Inst != this) return;
    _counter.emplace();
}

} // namespace TQUL::Util::Sessions
