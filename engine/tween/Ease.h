#pragma once

namespace engine {

// Easing curves for tweens: progress t in [0, 1] -> eased progress, f(0) = 0 and f(1) = 1.
// Back and elastic curves leave [0, 1] on the way.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
    // What a tween uses unless told otherwise.
    Default = OutQuad,
};

namespace EaseFunc {
// Eased progress for `t` (clamped to [0, 1]); exactly 0 at 0 and exactly 1 at 1, so a finished
// tween lands on its end value.
float Evaluate(Ease ease, float t);
} // namespace EaseFunc

} // namespace engine
