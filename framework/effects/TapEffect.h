#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"

namespace TQUL::Utils {

// A small particle puff wherever the screen is pressed: each frame the primary pointer goes down
// (the first touch, or the left mouse button when nothing touches), the emitter moves to the
// world point 10 units in front of the camera under the press and emits one particle.
class TapEffect : public engine::Behaviour {
public:
    static constexpr float DEPTH = 10.0f;

    engine::Ref<engine::ParticleSystem> _tapEffect;
    engine::Ref<engine::Camera> _camera;

    void Update() override;
};

} // namespace TQUL::Utils
