/*
 * Runs the reward screen: Activate sets the gauge, markers and picture, then starts RewardFlow,
 * which waits for the get-coin button and pays out. Parts and actions come in beforehand through
 * setters, and an absent one is skipped where it would be used. The flow and the button's listener
 * share one ratio, 0 until the press, and _flow keeps the handle by which a reopening stops the
 * earlier flow.
 */
#include "game/ui/reward/UIReward.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include "engine/core/GameObject.h"
#include "engine/routine/Wait.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ui/general/CoinView.h"
#include "game/ui/reward/DisposableRoutine.h"
#include "game/ui/reward/RatioRoulette.h"

namespace UITemplate {

using ::UITemplate::Scripts::Helpers::DisposableRoutines;

namespace {
// The share of right answers. A paper without questions reads as nothing right, and more right
// answers than questions as all right, so the gauge and the picture index stay in range.
float Share(int correct, int max) {
    if (max <= 0) return 0.0f;
    return std::clamp(static_cast<float>(correct) / static_cast<float>(max), 0.0f, 1.0f);
}
} // namespace

void UIReward::SetParts(const Parts& parts) {
    _roulette = parts.roulette;
    _getCoinButton = parts.getCoinButton;
    _adCoinView = parts.adCoinView;
    _baseCoinView = parts.baseCoinView;
    _holdCoinView = parts.holdCoinView;
    _results.assign(parts.results.begin(), parts.results.end());
    _gaugeParts.assign(parts.gaugeParts.begin(), parts.gaugeParts.end());
    _imgGauge = parts.imgGauge;
}

// The fraction is cut off, so the last picture needs a full share: 7 of 10 with 4 pictures gives
// 0.7 x 3 = 2.1, index 2. With one picture the index is always 0.
int UIReward::ResultIndex(int correct, int max, int count) {
    if (count <= 0) return -1;
    return static_cast<int>(Share(correct, max) * static_cast<float>(count - 1));
}

void UIReward::Activate(int baseCoinAmount, int correct, int max) {
    if (auto* g = _imgGauge.Get()) g->SetFillAmount(Share(correct, max));
    // Markers with an index below max are shown: 3 questions with 5 markers leave the last two
    // hidden. Questions beyond the number of markers get none.
    for (size_t i = 0; i < _gaugeParts.size(); ++i)
        if (auto* part = _gaugeParts[i].Get()) part->SetActive(static_cast<int>(i) < max);
    if (!_results.empty()) {
        int index = ResultIndex(correct, max, static_cast<int>(_results.size()));
        for (size_t i = 0; i < _results.size(); ++i)
            if (auto* r = _results[i].Get()) r->SetActive(static_cast<int>(i) == index);
    }
    // Initialize leaves the object inactive, so it is switched on before the flow is started on
    // it.
    GetGameObject()->SetActive(true);
    if (_flow) StopCoroutine(_flow);
    _flow = StartCoroutine(RewardFlow(baseCoinAmount));
}

void UIReward::Close() { GetGameObject()->SetActive(false); }

engine::Routine UIReward::RewardFlow(int baseCoinAmount) {
    if (auto* hold = _holdCoinView.Get()) hold->Output(static_cast<float>(_readHoldCoinFunc ? _readHoldCoinFunc() : 0));
    if (auto* base = _baseCoinView.Get()) base->Output(static_cast<float>(baseCoinAmount));

    // Shared with the button's listener, which outlives a flow that is stopped.
    auto coinRatio = std::make_shared<float>(0.0f);
    // The value is both the signal that ends the wait below and the multiplier used for the
    // payout.
    if (auto* b = _getCoinButton.Get()) b->onClick.AddListener([coinRatio] { *coinRatio = 1.0f; });

    {
        DisposableRoutines routines(this);
        // Runs beside the wait, hiding the button at its start and showing it after the delay.
        routines.Add(StartCoroutine(DelayGetCoinButtonAppear(_parameters.RouletteCancelButtonDelayTime())));
        // Only the listener raises the ratio, so the flow stays here until a press.
        auto pressed = engine::Wait::Until([coinRatio] { return *coinRatio > 0.0f; });
        co_await pressed;
        routines.Dispose();
    }
    // Clears all listeners of the button, including those left by flows stopped before a press, so
    // they do not pile up over openings.
    if (auto* b = _getCoinButton.Get()) b->onClick.RemoveAllListeners();

    // The button promises the stage's coins: credit them (the controller saves them with the
    // next save of the player's records) and show the new total.
    const float ratio = *coinRatio;
    // The credit comes before the read below, so a reader of the live balance returns the new
    // total.
    if (_coinControlAction) _coinControlAction(static_cast<int>(std::ceil(static_cast<float>(baseCoinAmount) * ratio)));
    if (auto* hold = _holdCoinView.Get(); hold && _readHoldCoinFunc) hold->Output(static_cast<float>(_readHoldCoinFunc()));

    if (_flowEndAction) _flowEndAction(ratio != 1.0f);
}

// Has no end of its own, so whoever starts it must stop it. The parts are looked up again each
// frame, and a frame without both is skipped. A base of 50 at multiplier 3 shows 150.
engine::Routine UIReward::ApplyRouletteResult(int baseCoinAmount) {
    for (;;) {
        auto* roulette = _roulette.Get();
        auto* view = _adCoinView.Get();
        if (roulette && view)
            view->Output(std::ceil(roulette->NowArrowRatio() * static_cast<float>(baseCoinAmount)));
        co_await engine::Wait::NextFrame();
    }
}

engine::Routine UIReward::DelayGetCoinButtonAppear(float delayTime) {
    if (auto* b = _getCoinButton.Get()) b->GetGameObject()->SetActive(false);
    co_await engine::Wait::Seconds(delayTime);
    // Looked up again, so no raw pointer is carried across the wait.
    if (auto* b = _getCoinButton.Get()) b->GetGameObject()->SetActive(true);
}

engine::Button* UIReward::GetCoinButton() const { return _getCoinButton.Get(); }

} // namespace UITemplate
