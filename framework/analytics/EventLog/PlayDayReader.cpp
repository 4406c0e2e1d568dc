/*
 * Works out the play day as the difference between two local day numbers, that of the stored first
 * launch and that of now. The constructor reads the stored text, which ParseInt64 and FromBinary
 * turn into wall-clock seconds, and DayOf reduces both moments to days. Without a usable value it
 * stores the current moment through ToBinary and leaves the count at 0.
 */
#include "framework/analytics/EventLog/PlayDayReader.h"

#include <charconv>
#include <cmath>
#include <string>
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/prefs/Prefs.h"
#include "framework/analytics/EventLog/EventLogPrefsKey.h"

namespace TQUL::Scripts::Log::EventLog {
namespace {

constexpr uint64_t kLocalMask = 1ULL << 63;
constexpr uint64_t kUtcMask = 1ULL << 62;
constexpr uint64_t kTicksMask = kUtcMask - 1;
constexpr int64_t kTicksCeiling = int64_t{1} << 62;

// Floor, unlike truncation, keeps days before 1970 apart: -1 second belongs to day -1, not to day
// 0.
int64_t DayOf(double wallSeconds) { return static_cast<int64_t>(std::floor(wallSeconds / 86400.0)); }

std::optional<int64_t> ParseInt64(const std::string& text) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be one number in range, so "12x" is refused as well as an overflowing
    // value.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

} // namespace

int64_t PlayDayReader::ToBinary(double unixSeconds) {
    const double whole = std::floor(unixSeconds);
    int64_t fractionTicks = std::llround((unixSeconds - whole) * TicksPerSecond);
    // A fraction such as 0.99999999 rounds up to 10,000,000 ticks; the cap keeps it within its own
    // second.
    if (fractionTicks >= TicksPerSecond) fractionTicks = TicksPerSecond - 1;
    int64_t ticks = UnixEpochTicks + static_cast<int64_t>(whole) * TicksPerSecond + fractionTicks;
    // Makes a negative count fit into the low 62 bits, with both flag bits clear: -1 becomes 2^62
    // - 1.
    if (ticks < 0) ticks += kTicksCeiling;
    return static_cast<int64_t>(static_cast<uint64_t>(ticks) | kLocalMask);
}

std::optional<double> PlayDayReader::FromBinary(int64_t binary) {
    const auto bits = static_cast<uint64_t>(binary);
    auto ticks = static_cast<int64_t>(bits & kTicksMask);
    bool utc = true;
    // Only counts within a day of 2^62 (about 4.61e18) are taken as wrapped. MaxTicks is about
    // 3.16e18, so no valid date is mistaken for one.
    if (bits & kLocalMask) {
        // Undo the wrap of a UTC count that was slightly negative (a local time just after year 1).
        if (ticks > kTicksCeiling - TicksPerDay) ticks -= kTicksCeiling;
    } else if (!(bits & kUtcMask)) {
        utc = false; // a form without zone: the ticks are the wall clock itself
    }
    // Whole seconds and leftover ticks are converted apart, because a present-day tick count
    // exceeds the 53 bits a double holds exactly.
    const double seconds =
        static_cast<double>((ticks - UnixEpochTicks) / TicksPerSecond) +
        static_cast<double>((ticks - UnixEpochTicks) % TicksPerSecond) / static_cast<double>(TicksPerSecond);
    const double wall = utc ? seconds + engine::Clock::UtcOffsetSeconds() : seconds;
    const double minWall = -static_cast<double>(UnixEpochTicks / TicksPerSecond);
    const double maxWall = static_cast<double>((MaxTicks - UnixEpochTicks) / TicksPerSecond) + 1.0;
    // Written as a negated test so that a NaN is refused too.
    if (!(wall >= minWall && wall < maxWall)) return std::nullopt;
    return wall;
}

PlayDayReader::PlayDayReader() {
    const std::string key = EventLogPrefsKey::FirstAwakeTime;
    const double nowWall = engine::Clock::NowLocalSeconds();

    std::string problem;
    engine::Prefs::Type type{};
    if (engine::Prefs::GetType(key, type)) {
        if (type != engine::Prefs::Type::String) {
            problem = "is not text";
        } else {
            const std::string text = engine::Prefs::GetString(key);
            // Empty text sets no problem, so it counts as a first launch without a warning, just
            // like a missing key.
            if (!text.empty()) {
                const auto binary = ParseInt64(text);
                const auto storedWall = binary ? FromBinary(*binary) : std::nullopt;
                if (storedWall) {
                    // Counts midnights, not spans of 24 hours: first launch at 23:50 and now 00:10
                    // gives 1 after twenty minutes.
                    _playDayCount = static_cast<int>(DayOf(nowWall) - DayOf(*storedWall));
                    return;
                }
                problem = "\"" + text + "\" is not a date";
            }
        }
    }
    if (!problem.empty())
        engine::Debug::LogWarning(std::string("EventLogger: stored ") + key + " " + problem +
                                  "; counting this launch as the first");

    // First launch (or a value that could not be read): today is play day 0 from now on.
    engine::Prefs::SetString(key, std::to_string(ToBinary(engine::Clock::NowUnix())));
    engine::Prefs::Save();
    _playDayCount = 0;
}

} // namespace TQUL::Scripts::Log::EventLog
