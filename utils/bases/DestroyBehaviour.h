#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Vantor::VTUL::Utils {

// Before its first frame, destroys _target (or its own object when there is none) once
// _delay seconds of game time have passed.
class DestroyBehaviour : public engine::Behaviour {
public:
    void Start() override;

    engine::Ref<engine::Object> _target; // set by the scene builder; may be absent
    float _delay = 0.0f;                 // seconds, set by the scene builder
};

} // namespace Vantor::VTUL::Utils
