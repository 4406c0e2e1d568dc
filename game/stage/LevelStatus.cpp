/*
 * Keeps a level number and announces its changes to listeners. Each operation stores its result in
 * NowLevel before calling Notify, so a listener already sees the new level. Raise caps at
 * LEVEL_MAX, Drop and ChangeLevel keep MinLevel as a floor, and RaiseTimes and Divide wrap
 * instead.
 */
#include "game/stage/LevelStatus.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include "game/stage/GameParams.h"
#include <climits>
#include <cstdint>

namespace Assets::MainGame::InGame::Players {

namespace {
// Two's-complement wrap, as the level arithmetic is meant to behave at its limits.
int WrapMul(int a, int b) { return static_cast<int>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)); }
int WrapDiv(int a, int b) { return (a == INT_MIN && b == -1) ? INT_MIN : a / b; }
} // namespace

void LevelStatus::Notify(int change) const {
    // A listener must not add to or remove from OnLevelChanged, as this loop is walking that
    // vector.
    for (const auto& l : OnLevelChanged)
        if (l) l(NowLevel, change);
}

void LevelStatus::Raise(int level) {
    const int64_t sum = static_cast<int64_t>(NowLevel) + level;
    NowLevel = sum >= GameParams::LEVEL_MAX + 1 ? GameParams::LEVEL_MAX : static_cast<int>(sum);
    Notify(level);
}

void LevelStatus::RaiseTimes(int times) {
    if (times == 0) throw std::invalid_argument("LevelStatus.RaiseTimes: times must not be 0");
    NowLevel = WrapMul(NowLevel, times);
    // The earlier level is worked back by division: 5 times 3 stores 15, and 15 - 15 / 3 reports
    // 10.
    Notify(static_cast<int>(static_cast<uint32_t>(NowLevel) - static_cast<uint32_t>(WrapDiv(NowLevel, times))));
}

void LevelStatus::Drop(int level) {
    const int64_t dropped = static_cast<int64_t>(NowLevel) - level;
    NowLevel = static_cast<int>(std::clamp<int64_t>(dropped, MinLevel, INT_MAX));
    // Negating INT_MIN would overflow an int, so it is passed on as it is.
    Notify(level == INT_MIN ? INT_MIN : -level);
}

void LevelStatus::Divide(int times) {
    if (times == 0) throw std::invalid_argument("LevelStatus.Divide: times must not be 0");
    NowLevel = WrapDiv(NowLevel, times);
    Notify(static_cast<int>(static_cast<uint32_t>(NowLevel) - static_cast<uint32_t>(WrapMul(times, NowLevel))));
}

void LevelStatus::ChangeLevel(FieldObjects::IChangeLevel& c) {
    const int old = NowLevel;
    // Fractions round up, so a result of 2.1 becomes level 3.
    NowLevel = std::max(static_cast<int>(std::ceil(c.CalcLevel(static_cast<float>(NowLevel)))), MinLevel);
    Notify(NowLevel - old);
}

} // namespace Assets::MainGame::InGame::Players
