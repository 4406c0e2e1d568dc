/*
 * Index wrapping, shuffled integer keys, and the seeding that Shuffle uses around a seeded run on
 * the shared random generator.
 */
#include "utils/util/UtilList.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include "engine/core/Clock.h"

int Util::GetLoopID(int id, int length) {
    if (length <= 0) return id;
    // The remainder takes the sign of id, so negatives need a shift: id -1 with length 5 gives -1,
    // then 4.
    const int r = id % length;
    return r < 0 ? r + length : r;
}

std::vector<int> Util::List::GetShuffledListKey(int start, int count, bool isSeed, int seed) {
    std::vector<int> keys;
    if (count > 0) keys.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) keys.push_back(start + i);
    Shuffle(keys, isSeed, seed);
    return keys;
}

void Util::List::SeedShared(int seed) {
    engine::Random::InitState(static_cast<uint64_t>(static_cast<int64_t>(seed)));
}

void Util::List::ReseedFromClock() {
    const double now = engine::Clock::NowUnix();
    const int ms = static_cast<int>(std::floor((now - std::floor(now)) * 1000.0));
    engine::Random::InitState(static_cast<uint64_t>(std::clamp(ms, 0, 999)));
}
