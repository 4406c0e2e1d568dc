/*
 * Swings a value along a sine, shows it through the view and turns the position into a multiplier
 * when stopped. The view's stop callback only raises a flag; the Spin coroutine sees it on its
 * next pass, reports the result and ends. Ignite and Break share the handle in _spin, so one spin
 * runs at a time.
 */
#include "game/ui/reward/RatioRoulette.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/routine/Wait.h"
#include "game/ui/reward/RatioRouletteView.h"

namespace UITemplate::Scripts::Reward::Roulette {

// The sign is dropped, so both sides pay alike: -0.3 has magnitude 0.3 and gives 4, while exactly
// 0.16 already falls to 4.
float RatioRoulette::ToRatio(float evaluateValue) {
    float m = std::fabs(evaluateValue);
    if (m < 0.16f) return 5.0f;
    if (m < 0.47f) return 4.0f;
    if (m < 0.77f) return 3.0f;
    return 2.0f;
}

void RatioRoulette::Ignite(std::function<void(float)> resultCallback) {
    Break();
    _spin = StartCoroutine(Spin(std::move(resultCallback)));
}

void RatioRoulette::Break() {
    if (_spin) StopCoroutine(_spin);
    _spin = {};
}

engine::Routine RatioRoulette::Spin(std::function<void(float)> resultCallback) {
    float elapsed = 0.0f, value = 0.0f;
    // Shared with the view's callback, which may outlive this spin.
    auto stop = std::make_shared<bool>(false);
    if (auto* view = _view.Get()) view->SetStopCallBack([stop] { *stop = true; });
    for (;;) {
        // Checked before advancing, so the result is the position the player saw.
        if (*stop) {
            float ratio = ToRatio(value);
            char line[64];
            std::snprintf(line, sizeof line, "roulette stop info\n ratio : %g", static_cast<double>(ratio));
            engine::Debug::Log(line);
            if (resultCallback) resultCallback(ratio);
            co_return;
        }
        // The phase is in radians: at 0.5 the value is sin 0.5, about 0.479, which pays 3.
        elapsed += engine::Time::DeltaTime() * _speedRatio;
        value = std::sin(elapsed);
        _nowArrowRatio = ToRatio(value);
        if (auto* view = _view.Get()) view->OutputRoulette(value);
        co_await engine::Wait::NextFrame();
    }
}

} // namespace UITemplate::Scripts::Reward::Roulette
