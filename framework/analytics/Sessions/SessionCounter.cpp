#include "framework/analytics/Sessions/SessionCounter.h"

#include "engine/prefs/Prefs.h"
#include "framework/analytics/Sessions/PrefsKeys.h"
#include "utils/DateTime.h"

namespace TQUL::Util::Sessions {

using engine::Prefs;

SessionCounter::SessionCounter() {
    const TQUL::Utils::DateTime today = TQUL::Utils::DateTime::Now();
    const int year = today.Year(), month = today.Month(), day = today.Day();

    _allSessionCount = Prefs::GetInt(PrefsKeys::AllSessionCount, 0) + 1;
    const bool sameDay = Prefs::HasKey(PrefsKeys::LastBootYear) && Prefs::HasKey(PrefsKeys::LastBootMonth) &&
                         Prefs::HasKey(PrefsKeys::LastBootDay) && Prefs::GetInt(PrefsKeys::LastBootYear) == year &&
                         Prefs::GetInt(PrefsKeys::LastBootMonth) == month && Prefs::GetInt(PrefsKeys::LastBootDay) == day;
    _todaySessionCount = sameDay ? Prefs::GetInt(PrefsKeys::TodaySessionCount, 0) + 1 : 1;

    Prefs::SetInt(PrefsKeys::AllSessionCount, _allSessionCount);
    Prefs::SetInt(PrefsKeys::TodaySessionCount, _todaySessionCount);
    Prefs::SetInt(PrefsKeys::LastBootYear, year);
    Prefs::SetInt(PrefsKeys::LastBootMonth, month);
    Prefs::SetInt(PrefsKeys::LastBootDay, day);
    Prefs::Save();
}

} // namespace TQUL::Util::Sessions
