#include "framework/analytics/Sessions/SessionCounter.h"

#include <string>
#include "engine/core/Debug.h"
#include "engine/prefs/Prefs.h"
#include "framework/analytics/Sessions/PrefsKeys.h"
#include "utils/time/DateTime.h"
#include "utils/values/SaturatingAdd.h"

namespace TQUL::Util::Sessions {

using engine::Prefs;

namespace {

// A stored count as read for counting on: absent is 0; one that is not an integer or is
// negative cannot be a count of sessions and starts again from 0, with a warning.
int StoredCount(const char* key) {
    Prefs::Type type{};
    if (!Prefs::GetType(key, type)) return 0;
    if (type != Prefs::Type::Int) {
        engine::Debug::LogWarning(std::string("saved value of ") + key + " is not an integer; counting from 0");
        return 0;
    }
    const int count = Prefs::GetInt(key);
    if (count < 0) {
        engine::Debug::LogWarning(std::string("saved value of ") + key + " (" + std::to_string(count) +
                                  ") is out of range; counting from 0");
        return 0;
    }
    return count;
}

} // namespace

SessionCounter::SessionCounter() {
    const TQUL::Utils::DateTime today = TQUL::Utils::DateTime::Now();
    const int year = today.Year(), month = today.Month(), day = today.Day();

    // Held at the top rather than wrapped to a negative count.
    _allSessionCount = Vantor::VTUL::Utils::SaturatingAdd(StoredCount(PrefsKeys::AllSessionCount), 1);
    const bool sameDay = Prefs::HasKey(PrefsKeys::LastBootYear) && Prefs::HasKey(PrefsKeys::LastBootMonth) &&
                         Prefs::HasKey(PrefsKeys::LastBootDay) && Prefs::GetInt(PrefsKeys::LastBootYear) == year &&
                         Prefs::GetInt(PrefsKeys::LastBootMonth) == month && Prefs::GetInt(PrefsKeys::LastBootDay) == day;
    _todaySessionCount = sameDay ? Vantor::VTUL::Utils::SaturatingAdd(StoredCount(PrefsKeys::TodaySessionCount), 1) : 1;

    Prefs::SetInt(PrefsKeys::AllSessionCount, _allSessionCount);
    Prefs::SetInt(PrefsKeys::TodaySessionCount, _todaySessionCount);
    Prefs::SetInt(PrefsKeys::LastBootYear, year);
    Prefs::SetInt(PrefsKeys::LastBootMonth, month);
    Prefs::SetInt(PrefsKeys::LastBootDay, day);
    Prefs::Save();
}

} // namespace TQUL::Util::Sessions
