/*
 * Forwards coin, progress and level values to the overlay's views and shows or hides its object.
 * SetParts supplies the views, and a value meant for an absent view is dropped.
 */
#include "game/ui/title/UIMain.h"

#include "engine/core/GameObject.h"
#include "game/ui/general/CoinView.h"
#include "game/ui/general/LevelView.h"
#include "game/ui/general/ProgressLinearGauge.h"

namespace UITemplate {

void UIMain::SetParts(const Parts& parts) {
    _coinView = parts.coinView;
    _gauge = parts.gauge;
    _levelView = parts.levelView;
}

engine::Transform* UIMain::CoinViewTransform() const {
    auto* coin = _coinView.Get();
    return coin ? coin->GetTransform() : nullptr;
}

void UIMain::ShowCoin(int coin) {
    // A float holds every whole number exactly only up to 16,777,216; larger amounts may be
    // rounded.
    if (auto* v = _coinView.Get()) v->Output(static_cast<float>(coin));
}
void UIMain::ShowProgress(::UITemplate::Scripts::General::Progress01 percent) {
    if (auto* g = _gauge.Get()) g->Output(percent);
}
void UIMain::ShowLevel(int level) {
    if (auto* v = _levelView.Get()) v->Output(level);
}
void UIMain::Activate() { GetGameObject()->SetActive(true); }
void UIMain::Close() { GetGameObject()->SetActive(false); }

} // namespace UITemplate
