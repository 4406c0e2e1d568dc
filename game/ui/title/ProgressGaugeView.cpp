/*
 * Passes the title's fill amount on to its image; without an image nothing happens.
 */
#include "game/ui/title/ProgressGaugeView.h"

#include "engine/ui/Image.h"

namespace UITemplate::Parts::Scripts::Title::Progress {

void ProgressGaugeView::Output(float fillAmount) {
    if (auto* g = _gaugeImage.Get()) g->SetFillAmount(fillAmount);
}

} // namespace UITemplate::Parts::Scripts::Title::Progress
