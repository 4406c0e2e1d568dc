#pragma once
#include <vector>
#include "game/ui/title/ProgressState.h"

namespace UITemplate::Parts::Scripts::Title::Progress {

// Stateless: markers before nowProgress are cleared, the one at it is next.
class SimpleProgressGenerator {
public:
    std::vector<ProgressState> Generate(int nowProgress, int markerCount) const;
    ProgressState GetProgressState(int target, int nowProgress) const;
};

} // namespace UITemplate::Parts::Scripts::Title::Progress
