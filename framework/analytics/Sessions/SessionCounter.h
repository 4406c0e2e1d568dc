#pragma once

namespace TQUL::Util::Sessions {

// Counts sessions: constructing one counts one more, in total and for today's local date (the
// day count restarts on a new date), and stores both at once.
class SessionCounter {
public:
    SessionCounter();

    int AllSessionCount() const { return _allSessionCount; }
    int TodaySessionCount() const { return _todaySessionCount; }

private:
    int _allSessionCount = 0;
    int _todaySessionCount = 0;
};

} // namespace TQUL::Util::Sessions
