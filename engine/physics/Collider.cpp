/*
 * Keeps the process-wide list of live 3D colliders and wraps each shape's own Cast in shared
 * argument and range checks. Raycast is a SphereCast of radius 0, so both follow one path.
 * Queryable is left to the caller: the casts here do not consult it.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include "engine/core/GameObject.h"

namespace engine {

namespace {
// Never destroyed: colliders freed during static teardown still unregister safely.
std::vector<Collider*>& Registry() {
    static auto* colliders = new std::vector<Collider*>();
    return *colliders;
}
} // namespace

Transform* RaycastHit::GetTransform() const { return collider ? collider->GetTransform() : nullptr; }

Collider::Collider() { Registry().push_back(this); }

Collider::~Collider() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

const std::vector<Collider*>& Collider::All() { return Registry(); }

bool Collider::Queryable() const {
    GameObject* go = GetGameObject();
    return _enabled && go && !IsDestroyed() && !go->IsDestroyed() && go->ActiveInHierarchy();
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    return SphereCast(ray, 0.0f, hit, maxDistance);
}

bool Collider::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance) const {
    // Written as a negated comparison so that a NaN radius is rejected along with negative ones;
    // the distance check below does the same.
    if (ray.direction == glm::vec3(0.0f) || !(radius >= 0.0f) || !GetGameObject()) return false;
    float distance = 0.0f;
    glm::vec3 point, normal;
    if (!Cast(ray.origin, ray.direction, radius, distance, point, normal)) return false;
    if (!(distance <= maxDistance)) return false;
    // The hit is filled in only after every check has passed, so a miss leaves the caller's value
    // untouched.
    hit.collider = const_cast<Collider*>(this);
    hit.distance = distance;
    hit.point = point;
    hit.normal = normal;
    return true;
}

} // namespace engine
