#pragma once
// Internal to engine/physics: geometry for ray and swept-sphere casts. Computed in double so
// far-away or thin shapes do not lose their hits to rounding.
#include <glm/glm.hpp>

namespace engine::castmath {

// Entry of the ray o + d t (d unit length) into a sphere; t = 0 when o is inside.
bool RaySphere(const glm::dvec3& o, const glm::dvec3& d, const glm::dvec3& c, double r, double& t);
// Entry into the capsule around segment a-b; t = 0 when o is inside.
bool RayCapsule(const glm::dvec3& o, const glm::dvec3& d, const glm::dvec3& a, const glm::dvec3& b, double r,
                double& t);
// Slab test against the box lo..hi; d need not be unit length (t is in units of d). On a hit
// tEnter <= tExit, tExit >= 0, and axis is the slab whose plane was entered last (-1 when the
// origin is inside on every axis).
bool RayBox(const glm::dvec3& o, const glm::dvec3& d, const glm::dvec3& lo, const glm::dvec3& hi, double& tEnter,
            double& tExit, int& axis);
glm::dvec3 ClosestOnSegment(const glm::dvec3& p, const glm::dvec3& a, const glm::dvec3& b);

// Swept sphere of radius r against the box centred at the origin with half extents h (the
// box's own orthonormal frame). Returns the first contact distance (0 when touching at the
// start) plus the contact point on the box and the outward normal there.
bool SweepSphereBox(const glm::dvec3& o, const glm::dvec3& d, double r, const glm::dvec3& h, double& t,
                    glm::dvec3& point, glm::dvec3& normal);

} // namespace engine::castmath
