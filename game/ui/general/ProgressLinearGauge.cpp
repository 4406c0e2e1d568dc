/*
 * Hands the share to the image as its fill amount; without an image nothing happens.
 */
#include "game/ui/general/ProgressLinearGauge.h"

#include "engine/ui/Image.h"

namespace UITemplate::Scripts::General {

void ProgressLinearGauge::Output(Progress01 percent) {
    if (auto* g = _gauge.Get()) g->SetFillAmount(percent.Value);
}

} // namespace UITemplate::Scripts::General
