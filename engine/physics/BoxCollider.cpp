#include "engine/physics/BoxCollider.h"

#include <cmath>
#include "engine/core/Transform.h"
#include "engine/physics/CastMath.h"

namespace engine {

namespace {

// The box's world frame: centre, orthonormal axes and half extents. Rotation and scale are
// exact; a shear from a rotated child of a non-uniformly scaled parent is approximated.
struct WorldBox {
    glm::dvec3 center;
    glm::dmat3 axes; // columns
    glm::dvec3 half;
};

bool MakeWorldBox(const Transform& t, const glm::vec3& center, const glm::vec3& size, WorldBox& out) {
    glm::dmat4 m(t.LocalToWorldMatrix());
    glm::dvec3 c0(m[0]), c1(m[1]), c2(m[2]);
    double l0 = glm::length(c0), l1 = glm::length(c1), l2 = glm::length(c2);
    if (l0 < 1e-12 || l1 < 1e-12 || l2 < 1e-12) return false;
    glm::dvec3 a0 = c0 / l0;
    glm::dvec3 a1 = c1 - a0 * glm::dot(c1, a0);
    double la1 = glm::length(a1);
    if (la1 < 1e-12) return false;
    a1 /= la1;
    glm::dvec3 a2 = glm::cross(a0, a1);
    if (glm::dot(a2, c2) < 0.0) a2 = -a2; // mirrored scale
    out.center = glm::dvec3(m * glm::dvec4(glm::dvec3(center), 1.0));
    out.axes = glm::dmat3(a0, a1, a2);
    out.half = glm::abs(glm::dvec3(size)) * 0.5 * glm::dvec3(l0, l1, l2);
    return true;
}

} // namespace

glm::vec3 BoxCollider::ClosestPoint(const glm::vec3& p) const {
    WorldBox box;
    if (!MakeWorldBox(*GetTransform(), _center, _size, box)) return glm::vec3(GetTransform()->Position());
    glm::dvec3 local = glm::transpose(box.axes) * (glm::dvec3(p) - box.center);
    glm::dvec3 q = glm::clamp(local, -box.half, box.half);
    return glm::vec3(box.center + box.axes * q);
}

bool BoxCollider::Cast(const glm::vec3& origin, const glm::vec3& dir, float radius, float& distance,
                       glm::vec3& point, glm::vec3& normal) const {
    const Transform& t = *GetTransform();
    if (radius <= 0.0f) {
        // Rays go through the exact inverse placement, so sheared boxes are hit exactly too.
        // The ray parameter is unchanged by an affine map, so t stays a world distance.
        glm::dmat4 m(t.LocalToWorldMatrix());
        glm::dmat3 m3(m);
        if (std::abs(glm::determinant(m3)) < 1e-18) return false;
        glm::dmat4 inv = glm::inverse(m);
        glm::dvec3 lo = glm::dvec3(inv * glm::dvec4(glm::dvec3(origin), 1.0));
        glm::dvec3 ld = glm::dmat3(inv) * glm::dvec3(dir);
        glm::dvec3 half = glm::abs(glm::dvec3(_size)) * 0.5;
        glm::dvec3 c(_center);
        double te, tx;
        int axis;
        if (!castmath::RayBox(lo, ld, c - half, c + half, te, tx, axis)) return false;
        if (axis < 0) { // starts inside
            distance = 0.0f;
            point = origin;
            normal = -dir;
            return true;
        }
        glm::dvec3 n(0.0);
        n[axis] = ld[axis] > 0.0 ? -1.0 : 1.0;
        glm::dvec3 wn = glm::transpose(glm::inverse(m3)) * n;
        distance = static_cast<float>(te);
        point = origin + dir * distance;
        normal = glm::vec3(glm::normalize(wn));
        return true;
    }
    WorldBox box;
    if (!MakeWorldBox(t, _center, _size, box)) return false;
    glm::dmat3 toLocal = glm::transpose(box.axes);
    glm::dvec3 o = toLocal * (glm::dvec3(origin) - box.center);
    glm::dvec3 d = toLocal * glm::dvec3(dir);
    double tt;
    glm::dvec3 p, n;
    if (!castmath::SweepSphereBox(o, d, radius, box.half, tt, p, n)) return false;
    distance = static_cast<float>(tt);
    point = glm::vec3(box.center + box.axes * p);
    normal = tt == 0.0 ? -dir : glm::vec3(glm::normalize(box.axes * n));
    return true;
}

} // namespace engine
