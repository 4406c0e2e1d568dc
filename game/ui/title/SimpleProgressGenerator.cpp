/*
 * Derives a state for each marker by comparing its index, counted from 0, with the current
 * progress.
 */
#include "game/ui/title/SimpleProgressGenerator.h"

namespace UITemplate::Parts::Scripts::Title::Progress {

// nowProgress 2 with 4 markers gives Cleared, Cleared, Next, None; a markerCount of 0 or less
// gives an empty list.
std::vector<ProgressState> SimpleProgressGenerator::Generate(int nowProgress, int markerCount) const {
    std::vector<ProgressState> out;
    for (int i = 0; i < markerCount; ++i) out.push_back(GetProgressState(i, nowProgress));
    return out;
}

ProgressState SimpleProgressGenerator::GetProgressState(int target, int nowProgress) const {
    if (target == nowProgress) return ProgressState::Next;
    if (target < nowProgress) return ProgressState::Cleared;
    return ProgressState::None;
}

} // namespace UITemplate::Parts::Scripts::Title::Progress
