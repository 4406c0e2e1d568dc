#pragma once
#include <functional>
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/routine/Coroutine.h"
#include "engine/routine/Routine.h"
#include "game/ui/reward/RatioRouletteView.h"

namespace UITemplate::Scripts::Reward::Roulette {



// A swinging arrow that pays a coin multiplier by where it is stopped: x5 near the centre down
// to x2 at the ends. The swing is sin(t x speed) between -30 and +30 degrees.
class RatioRoulette : public engine::Behaviour {
public:
    void SetView(RatioRouletteView* view) { _view = view; }

    void Initialize(float speedRatio) { _speedRatio = speedRatio; }
    // Starts a fresh spin (a running one is stopped first). The stop button reports the
    // multiplier of the arrow position last shown.
    void Ignite(std::function<void(float)> resultCallback);
    // Stops the spin without a result.
    void Break();
    bool IsSpinning() const { return _spin.IsRunning(); }

    // By the magnitude, strictly: below 0.16 -> 5, below 0.47 -> 4, below 0.77 -> 3, else 2.
    static float ToRatio(float evaluateValue);
    float NowArrowRatio() const { return _nowArrowRatio; }

private:
    engine::Routine Spin(std::function<void(float)> resultCallback);

    engine::Ref<RatioRouletteView> _view;
    float _speedRatio = 1.0f;
    float _nowArrowRatio = 0.0f;
    engine::Coroutine _spin;
};

} // namespace UITemplate::Scripts::Reward::Roulette
