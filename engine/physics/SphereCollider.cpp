/*
 * Answers closest-point and sweep queries for a sphere from its world centre and radius, both
 * computed from the Transform on every call.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>
#include "engine/core/Transform.h"
#include "engine/physics/CastMath.h"

namespace engine {

glm::vec3 SphereCollider::WorldCenter() const { return GetTransform()->TransformPoint(_center); }

float SphereCollider::WorldRadius() const {
    glm::mat3 m(GetTransform()->LocalToWorldMatrix());
    float s = std::max({glm::length(m[0]), glm::length(m[1]), glm::length(m[2])});
    return std::abs(_radius) * s;
}

glm::vec3 SphereCollider::ClosestPoint(const glm::vec3& p) const {
    glm::vec3 c = WorldCenter();
    float r = WorldRadius();
    glm::vec3 d = p - c;
    float len = glm::length(d);
    // Past this return len exceeds a non-negative r, so the division below cannot be by zero.
    if (len <= r) return p;
    return c + d * (r / len);
}

bool SphereCollider::Cast(const glm::vec3& origin, const glm::vec3& dir, float radius, float& distance,
                          glm::vec3& point, glm::vec3& normal) const {
    glm::dvec3 c(WorldCenter());
    double r = WorldRadius();
    if (r <= 0.0) return false;
    double t;
    // Sweeping a sphere equals casting a ray at a target grown by its radius: r 1 and radius 0.5
    // give 1.5, so a head-on cast from 5 away has t = 3.5.
    if (!castmath::RaySphere(glm::dvec3(origin), glm::dvec3(dir), c, r + radius, t)) return false;
    distance = static_cast<float>(t);
    if (t == 0.0) {
        point = ClosestPoint(origin);
        normal = -dir;
        return true;
    }
    glm::dvec3 n = glm::normalize(glm::dvec3(origin) + glm::dvec3(dir) * t - c);
    normal = glm::vec3(n);
    // Uses r, not the grown radius, to land on this collider's surface.
    point = glm::vec3(c + n * r);
    return true;
}

} // namespace engine
