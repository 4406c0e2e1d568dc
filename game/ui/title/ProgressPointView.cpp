/*
 * Hands boss flags and progress states to the row's markers by index. SetPoints has to come first,
 * since the other calls work on the markers stored there.
 */
#include "game/ui/title/ProgressPointView.h"

#include <stdexcept>
#include "engine/core/Debug.h"

namespace UITemplate::Parts::Scripts::Title::Progress {

void ProgressPointView::SetPoints(const std::vector<ProgressPoint*>& points) {
    _points.clear();
    // A null entry still takes a slot, so later markers keep their index.
    for (auto* p : points) _points.emplace_back(p);
}

void ProgressPointView::Initialize() {
    for (auto& p : _points)
        if (auto* point = p.Get()) point->SetBoss(false);
}

void ProgressPointView::SetBossStageFlag(int pointIndex, bool isBoss) {
    if (pointIndex < 0 || pointIndex >= PointLength()) throw std::out_of_range("pointIndex");
    if (auto* point = _points[static_cast<size_t>(pointIndex)].Get()) point->SetBoss(isBoss);
}

void ProgressPointView::Output(const std::vector<ProgressState>& states) {
    if (states.size() != _points.size())
        engine::Debug::LogWarning("Statusの数が画面上のポイントの数と一致していません。");
    // With 5 points and 3 states, points 0 to 2 are redrawn; surplus states are ignored.
    for (size_t i = 0; i < _points.size() && i < states.size(); ++i)
        if (auto* point = _points[i].Get()) point->Output(states[i]);
}

} // namespace UITemplate::Parts::Scripts::Title::Progress
