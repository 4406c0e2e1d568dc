#pragma once
#include <limits>
#include <vector>
#include <glm/glm.hpp>
#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

// Scene queries against every 3D Collider. Layer masks carry one bit per layer (bit n is
// Layer() n); -1 means every layer. Disabled colliders and colliders of inactive objects are
// never hit. Triggers are hit unless SetQueriesHitTriggers(false).
//
// A cast that starts inside (or, for sphere casts, touching) a collider hits it at distance 0
// with the normal facing back along the cast: the game casts from touches and wants "already
// over it" to count as a hit rather than be silently skipped.
class Physics {
public:
    static constexpr int kAllLayers = -1;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    static int LayerBit(int layer) { return layer >= 0 && layer < 32 ? static_cast<int>(1u << layer) : 0; }
    static bool LayerInMask(int layer, int layerMask);

    // Nearest hit within maxDistance.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity, int layerMask = kAllLayers);
    static bool Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit) {
        return Raycast(ray, hit, maxDistance, layerMask);
    }
    // Every collider the ray crosses within maxDistance (one hit each), nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                              int layerMask = kAllLayers);

    // A sphere of `radius` swept from `origin` along `direction`.
    static bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                           float maxDistance = kInfinity, int layerMask = kAllLayers);
    static bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance = kInfinity,
                           int layerMask = kAllLayers) {
        return SphereCast(ray.origin, radius, ray.direction, hit, maxDistance, layerMask);
    }
    static std::vector<RaycastHit> SphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                                 float maxDistance = kInfinity, int layerMask = kAllLayers);
    static std::vector<RaycastHit> SphereCastAll(const Ray& ray, float radius, float maxDistance = kInfinity,
                                                 int layerMask = kAllLayers) {
        return SphereCastAll(ray.origin, radius, ray.direction, maxDistance, layerMask);
    }

    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
    // Back to defaults (the physics system calls this on reset).
    static void ResetSettings();
};

} // namespace engine
