/*
 * Picks the winning virtual camera and works out its placement from its own transform and the
 * optional follow and look-at targets. Each enabling takes a new serial from a shared counter,
 * which Live uses to settle equal priorities.
 */
#include "engine/render/VirtualCamera.h"

#include "engine/core/World.h"

namespace engine {
namespace {
int64_t g_enableCounter = 0;

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    // The direction must not be zero; CurrentState checks that before calling.
    glm::vec3 f = glm::normalize(forward);
    // Looking almost straight along up would make the cross product below vanish, so world Z
    // stands in.
    glm::vec3 u = std::abs(glm::dot(f, up)) > 0.9999f ? glm::vec3(0, 0, 1) : up;
    glm::vec3 r = glm::normalize(glm::cross(u, f));
    // The columns are right, up and forward, so local +Z faces the target.
    return glm::quat_cast(glm::mat3(r, glm::cross(f, r), f));
}
} // namespace

void VirtualCamera::OnEnable() { _enableSerial = ++g_enableCounter; }

VirtualCamera::State VirtualCamera::CurrentState() const {
    const Transform* t = GetTransform();
    State s;
    s.position = follow ? follow->Position() + followOffset : t->Position();
    s.rotation = t->Rotation();
    if (lookAt) {
        glm::vec3 d = lookAt->Position() - s.position;
        // A target within about 1e-6 units gives no usable direction, and the object's own
        // rotation stays.
        if (glm::dot(d, d) > 1e-12f) s.rotation = LookRotation(d, {0, 1, 0});
    }
    s.fieldOfView = fieldOfView;
    return s;
}

VirtualCamera* VirtualCamera::Live() {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : InstanceList<VirtualCamera>::Active()) {
        if (!v->Enabled()) continue;
        if (!best || v->priority > best->priority ||
            (v->priority == best->priority && v->_enableSerial > best->_enableSerial))
            best = v;
    }
    return best;
}

} // namespace engine
