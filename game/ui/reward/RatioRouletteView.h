#pragma once
#include <functional>
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Transform;
}

namespace UITemplate::Scripts::Reward::Roulette {

// The roulette's look: an arrow turning about a centre, and the stop button.
class RatioRouletteView : public engine::Behaviour {
public:
    struct Parts {
        engine::Button* stopButton = nullptr;
        engine::Transform* arrowRotateCenter = nullptr;
    };
    void SetParts(const Parts& parts);

    void SetStopCallBack(std::function<void()> callback) { _stopCallbackAction = std::move(callback); }
    // The arrow at evaluateValue x 30 degrees about the screen normal.
    void OutputRoulette(float evaluateValue);

    void Awake() override;

private:
    engine::Ref<engine::Button> _stopButton;
    engine::Ref<engine::Transform> _arrowRotateCenter;
    std::function<void()> _stopCallbackAction;
};

} // namespace UITemplate::Scripts::Reward::Roulette
