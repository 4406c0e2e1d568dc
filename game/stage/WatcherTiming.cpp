/*
 * Checks one stage's timing rule by rule and returns a message for the first rule broken, so later
 * problems stay unreported until that one is solved.
 */
#include "game/stage/WatcherTiming.h"

#include <cmath>
#include <sstream>
#include "game/stage/Enemy.h"

std::optional<std::string> WatcherTiming::Problem() const {
    std::ostringstream why;
    const struct {
        const char* name;
        float value;
    } positive[] = {{"board", boardTime}, {"class", classTime}, {"tell", tellTime}};
    // NaN fails every ordered comparison, so it would pass a plain `<= 0` test; hence the separate
    // finite check.
    for (const auto& p : positive)
        if (!std::isfinite(p.value) || p.value <= 0.0f) {
            why << p.name << " " << p.value << " is not a positive time";
            return why.str();
        }
    if (tellTime < Enemy::MIN_TELL_LEAD) {
        why << "tell " << tellTime << " is under " << Enemy::MIN_TELL_LEAD << " s, too short to react to";
        return why.str();
    }
    if (!std::isfinite(spread) || spread < 0.0f) {
        why << "spread " << spread << " is negative";
        return why.str();
    }
    // Tests the shortest possible board turn: 3 s with a spread of 2 s leaves 1 s, which is
    // refused for a tell of 1.2 s.
    if (boardTime - spread <= tellTime) {
        why << "a board turn of " << boardTime << " - " << spread << " s leaves no time before the tell of " << tellTime << " s";
        return why.str();
    }
    if (!std::isfinite(feintChance) || feintChance < 0.0f || feintChance >= 1.0f) {
        why << "feint " << feintChance << " is outside 0 to below 1";
        return why.str();
    }
    return std::nullopt;
}
