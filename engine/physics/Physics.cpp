/*
 * Runs scene-wide ray and sphere queries by testing the registered 3D colliders one after another.
 * The public casts funnel into CastFirst for the nearest hit or CastAll for a sorted list, with a
 * ray passed as a sphere of radius 0. Both filter through Considered and leave the geometry to the
 * collider. The trigger setting is one flag shared by all queries.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace engine {

namespace {
bool g_queriesHitTriggers = true;

bool Considered(const Collider* c, int layerMask) {
    // Must come first: it also establishes that the collider has a GameObject, which the layer
    // lookup below dereferences.
    if (!c->Queryable()) return false;
    if (c->IsTrigger() && !g_queriesHitTriggers) return false;
    return Physics::LayerInMask(c->GetGameObject()->Layer(), layerMask);
}

std::vector<RaycastHit> CastAll(const Ray& ray, float radius, float maxDistance, int layerMask) {
    std::vector<RaycastHit> hits;
    if (ray.direction == glm::vec3(0.0f) || !(radius >= 0.0f)) return hits;
    // Copy: a collider's hooks cannot run during a query, but keep iteration independent of
    // the registry anyway.
    for (Collider* c : std::vector<Collider*>(Collider::All())) {
        if (!Considered(c, layerMask)) continue;
        RaycastHit h;
        if (c->SphereCast(ray, radius, h, maxDistance)) hits.push_back(h);
    }
    // Stable, so hits at equal distance, such as several colliders already touching at 0, stay in
    // creation order.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

bool CastFirst(const Ray& ray, float radius, float maxDistance, int layerMask, RaycastHit& out) {
    if (ray.direction == glm::vec3(0.0f) || !(radius >= 0.0f)) return false;
    bool found = false;
    for (Collider* c : Collider::All()) {
        if (!Considered(c, layerMask)) continue;
        RaycastHit h;
        // The strict comparison keeps the older collider on a tie, which matches the first entry
        // of CastAll. Distances 3, 1, 1 select the second collider.
        if (c->SphereCast(ray, radius, h, maxDistance) && (!found || h.distance < out.distance)) {
            out = h;
            found = true;
        }
    }
    return found;
}
} // namespace

bool Physics::LayerInMask(int layer, int layerMask) {
    // Layers outside 0 to 31 have no bit and would fail the test below, yet they belong to "all
    // layers".
    if (layerMask == kAllLayers) return true;
    // Layer 3 has bit 8: a mask of 12 (8 + 4) includes it, a mask of 4 does not.
    return (LayerBit(layer) & layerMask) != 0;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    return CastFirst(ray, 0.0f, maxDistance, layerMask, hit);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
    return CastAll(ray, 0.0f, maxDistance, layerMask);
}

bool Physics::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                         float maxDistance, int layerMask) {
    return CastFirst(Ray(origin, direction), radius, maxDistance, layerMask, hit);
}

std::vector<RaycastHit> Physics::SphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                               float maxDistance, int layerMask) {
    return CastAll(Ray(origin, direction), radius, maxDistance, layerMask);
}

bool Physics::QueriesHitTriggers() { return g_queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool hit) { g_queriesHitTriggers = hit; }
void Physics::ResetSettings() { g_queriesHitTriggers = true; }

} // namespace engine
