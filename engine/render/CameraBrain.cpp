/*
 * Moves the real camera to match whichever virtual camera is live. ManualUpdate compares that
 * camera with the one held from the previous call, decides on a change between a cut and a blend,
 * and writes the outcome through Apply. Current reads the same three values back and supplies a
 * blend's starting point.
 */
#include "engine/render/CameraBrain.h"

#include <algorithm>
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace engine {

VirtualCamera::State CameraBrain::Current() const {
    VirtualCamera::State s;
    s.position = GetTransform()->Position();
    s.rotation = GetTransform()->Rotation();
    if (auto* cam = GetComponent<Camera>()) s.fieldOfView = cam->fieldOfView;
    return s;
}

void CameraBrain::Apply(const VirtualCamera::State& s) {
    GetTransform()->SetPosition(s.position);
    GetTransform()->SetRotation(s.rotation);
    if (auto* cam = GetComponent<Camera>()) cam->fieldOfView = s.fieldOfView;
}

void CameraBrain::ManualUpdate(float dt, float unscaledDt) {
    VirtualCamera* live = VirtualCamera::Live();
    if (!live) {
        _live.Reset();
        // Clearing this makes the next live camera a cut, as if it were the first.
        _hadLive = false;
        _blending = false;
        return;
    }
    if (live != _live.Get()) {
        // The first camera ever taken is a cut; later changes blend from where we are now,
        // which also covers a change in the middle of a blend.
        _blending = _hadLive && blendTime > 0.0f;
        _blendFrom = Current();
        _blendElapsed = 0.0f;
        _live.Reset(live);
        _hadLive = true;
    }
    // Read again on each call, so a blend ends on the target's present place even if it moves
    // meanwhile.
    VirtualCamera::State target = live->CurrentState();
    if (!_blending) {
        Apply(target);
        return;
    }
    _blendElapsed += ignoreTimeScale ? unscaledDt : dt;
    float t = std::clamp(_blendElapsed / blendTime, 0.0f, 1.0f);
    // Smoothstep: the slope is zero at both ends. For t = 0.25 it gives 0.0625 * 2.5 = 0.156.
    float e = t * t * (3.0f - 2.0f * t);
    VirtualCamera::State s;
    s.position = glm::mix(_blendFrom.position, target.position, e);
    s.rotation = glm::slerp(_blendFrom.rotation, target.rotation, e);
    s.fieldOfView = glm::mix(_blendFrom.fieldOfView, target.fieldOfView, e);
    Apply(s);
    if (t >= 1.0f) _blending = false;
}

} // namespace engine
