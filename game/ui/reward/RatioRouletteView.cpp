/*
 * Turns the arrow and forwards clicks on the stop button to whichever callback is set at that
 * moment.
 */
#include "game/ui/reward/RatioRouletteView.h"

#include "engine/core/Transform.h"
#include "engine/ui/Button.h"

namespace UITemplate::Scripts::Reward::Roulette {

void RatioRouletteView::SetParts(const Parts& parts) {
    _stopButton = parts.stopButton;
    _arrowRotateCenter = parts.arrowRotateCenter;
}

// The button is looked up here once, so SetParts has to come before Awake, while the callback may
// be set later.
void RatioRouletteView::Awake() {
    if (auto* b = _stopButton.Get()) b->onClick.AddListener(this, [](RatioRouletteView& view) {
        if (view._stopCallbackAction) view._stopCallbackAction();
    });
}

void RatioRouletteView::OutputRoulette(float evaluateValue) {
    // A value of -0.5 turns the arrow to -15 degrees.
    if (auto* centre = _arrowRotateCenter.Get()) centre->SetLocalEulerAngles({0.0f, 0.0f, evaluateValue * 30.0f});
}

} // namespace UITemplate::Scripts::Reward::Roulette
