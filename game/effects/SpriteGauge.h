#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine { class Text; }

// A bar stretched along x, with an optional percentage text.
class SpriteGauge : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> GaugeT;
    engine::Ref<engine::Text> _gaugeText;
    void UpdateGauge(float ratio);
};
