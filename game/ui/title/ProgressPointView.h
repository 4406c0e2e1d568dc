#pragma once
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/ui/title/ProgressPoint.h"

namespace UITemplate::Parts::Scripts::Title::Progress {

// The row of progress markers, in display order.
class ProgressPointView : public engine::Behaviour {
public:
    void SetPoints(const std::vector<ProgressPoint*>& points);
    int PointLength() const { return static_cast<int>(_points.size()); }

    // Clears every boss mark.
    void Initialize();
    // std::out_of_range for an index outside the points.
    void SetBossStageFlag(int pointIndex, bool isBoss);
    // A count that differs from the points is warned about; points without a state keep
    // their look.
    void Output(const std::vector<ProgressState>& states);

private:
    std::vector<engine::Ref<ProgressPoint>> _points;
};

} // namespace UITemplate::Parts::Scripts::Title::Progress
