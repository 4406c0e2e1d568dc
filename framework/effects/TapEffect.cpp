#include "framework/effects/TapEffect.h"

#include "engine/core/Transform.h"
#include "engine/input/Input.h"

namespace TQUL::Utils {

void TapEffect::Update() {
    bool pressed = false;
    glm::vec2 screen{0.0f};
    // The primary pointer is the first touch; the mouse stands in when nothing touches.
    if (engine::Input::TouchCount() > 0) {
        engine::Touch first = engine::Input::GetTouch(0);
        pressed = first.phase == engine::TouchPhase::Began;
        screen = first.position;
    } else if (engine::Input::GetMouseButtonDown(0)) {
        pressed = true;
        screen = engine::Input::MousePosition();
    }
    engine::ParticleSystem* effect = _tapEffect.Get();
    engine::Camera* camera = _camera.Get();
    if (!pressed || !effect || !camera) return;

    // The forward offset only sets the depth: for a camera looking straight ahead its x and y
    // are zero, and z is the distance in front of the camera.
    glm::vec3 point = glm::vec3(screen, 0.0f) + DEPTH * camera->GetTransform()->Forward();
    effect->GetTransform()->SetPosition(camera->ScreenToWorldPoint(point));
    effect->Emit(1);
}

} // namespace TQUL::Utils
