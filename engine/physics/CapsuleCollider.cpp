/*
 * Answers closest-point and cast queries for a capsule by reducing it to a world-space segment and
 * a radius. Both queries call WorldSegment anew, so Transform changes count at once and nothing is
 * cached. Cast treats a moving sphere as a ray against a capsule fattened by the sphere's radius,
 * then maps the hit back onto the real surface.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>
#include "engine/core/Transform.h"
#include "engine/physics/CastMath.h"

namespace engine {

void CapsuleCollider::WorldSegment(glm::vec3& a, glm::vec3& b, float& radius) const {
    glm::mat4 m = GetTransform()->LocalToWorldMatrix();
    int axis = std::clamp(_direction, 0, 2);
    glm::vec3 along(m[axis]);
    float alongScale = glm::length(along);
    float radial = std::max(glm::length(glm::vec3(m[(axis + 1) % 3])), glm::length(glm::vec3(m[(axis + 2) % 3])));
    radius = std::abs(_radius) * radial;
    glm::vec3 c(m * glm::vec4(_center, 1.0f));
    // A height of 2 and radius of 0.5 at unit scale give 1.0 - 0.5 = 0.5; a height below the
    // diameter clamps to 0 and leaves a sphere.
    float halfSegment = std::max(std::abs(_height) * 0.5f * alongScale - radius, 0.0f);
    glm::vec3 dir = alongScale > 0.0f ? along / alongScale : glm::vec3(0.0f);
    a = c - dir * halfSegment;
    b = c + dir * halfSegment;
}

glm::vec3 CapsuleCollider::ClosestPoint(const glm::vec3& p) const {
    glm::vec3 a, b;
    float r;
    WorldSegment(a, b, r);
    glm::vec3 q(castmath::ClosestOnSegment(glm::dvec3(p), glm::dvec3(a), glm::dvec3(b)));
    glm::vec3 d = p - q;
    float len = glm::length(d);
    if (len <= r) return p;
    return q + d * (r / len);
}

bool CapsuleCollider::Cast(const glm::vec3& origin, const glm::vec3& dir, float radius, float& distance,
                           glm::vec3& point, glm::vec3& normal) const {
    glm::vec3 a, b;
    float r;
    WorldSegment(a, b, r);
    if (r <= 0.0f) return false;
    double t;
    glm::dvec3 o(origin), d(dir), da(a), db(b);
    if (!castmath::RayCapsule(o, d, da, db, static_cast<double>(r) + radius, t)) return false;
    distance = static_cast<float>(t);
    if (t == 0.0) {
        point = ClosestPoint(origin);
        normal = -dir;
        return true;
    }
    glm::dvec3 c = o + d * t;
    glm::dvec3 q = castmath::ClosestOnSegment(c, da, db);
    // c lies r + radius from the axis, so stepping only r out from q lands on the capsule itself.
    glm::dvec3 n = glm::normalize(c - q);
    normal = glm::vec3(n);
    point = glm::vec3(q + n * static_cast<double>(r));
    return true;
}

} // namespace engine
