/*
 * Solves ray and swept-sphere intersections by combining a few primitives. SweepSphereBox builds
 * on RayBox and RayCapsule, and RayCapsule on ClosestOnSegment and RaySphere. The sphere, capsule
 * and sweep tests first settle the case of an origin already in contact, and the root selection
 * after that relies on the origin being outside. Output parameters are written only when a
 * function returns true.
 */
#include "engine/physics/CastMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::castmath {

namespace {
constexpr double kInf = std::numeric_limits<double>::infinity();
}

bool RaySphere(const glm::dvec3& o, const glm::dvec3& d, const glm::dvec3& c, double r, double& t) {
    glm::dvec3 m = o - c;
    double b = glm::dot(m, d);
    // Squared distance to the centre minus the squared radius: zero or less means the origin is on
    // or in the sphere.
    double cc = glm::dot(m, m) - r * r;
    if (cc <= 0.0) {
        t = 0.0;
        return true;
    }
    if (b > 0.0) return false; // outside and moving away
    double disc = b * b - cc;
    if (disc < 0.0) return false;
    // Smaller root of t*t + 2*b*t + cc = 0. From 5 units away, aimed at the centre of a sphere of
    // radius 1: b = -5, cc = 24, disc = 1, so t = 5 - 1 = 4.
    t = std::max(0.0, -b - std::sqrt(disc));
    return true;
}

glm::dvec3 ClosestOnSegment(const glm::dvec3& p, const glm::dvec3& a, const glm::dvec3& b) {
    glm::dvec3 ab = b - a;
    double len2 = glm::dot(ab, ab);
    // A segment of no length would divide zero by zero below; it stands for the single point a.
    if (len2 <= 0.0) return a;
    double s = std::clamp(glm::dot(p - a, ab) / len2, 0.0, 1.0);
    return a + ab * s;
}

bool RayCapsule(const glm::dvec3& o, const glm::dvec3& d, const glm::dvec3& a, const glm::dvec3& b, double r,
                double& t) {
    glm::dvec3 q = ClosestOnSegment(o, a, b);
    if (glm::dot(o - q, o - q) <= r * r) {
        t = 0.0;
        return true;
    }
    // The origin is outside, so the first hit on the union (side wall and two end spheres) is
    // the earliest first hit of its parts.
    double best = kInf;
    glm::dvec3 ba = b - a;
    double baba = glm::dot(ba, ba);
    // A segment this short has no usable side wall, and the end spheres below cover the whole
    // shape.
    if (baba > 1e-18) {
        glm::dvec3 oa = o - a;
        double bard = glm::dot(ba, d);
        double baoa = glm::dot(ba, oa);
        double rdoa = glm::dot(d, oa);
        double oaoa = glm::dot(oa, oa);
        // Quadratic for the infinite cylinder, A*t*t + 2*B*t + C = 0, with every term multiplied
        // by baba to avoid dividing by the axis length. A shrinks to zero as the ray turns
        // parallel to the axis.
        double A = baba - bard * bard;
        double B = baba * rdoa - baoa * bard;
        double C = baba * oaoa - baoa * baoa - r * r * baba;
        if (A > 1e-12 * baba) { // not parallel to the axis
            double h = B * B - A * C;
            if (h >= 0.0) {
                double tc = (-B - std::sqrt(h)) / A;
                // Position of the hit along the axis, scaled so that 0 is end a and baba is end b.
                // Outside that range only the endless cylinder was hit, and the end spheres
                // decide.
                double y = baoa + tc * bard;
                if (tc >= 0.0 && y >= 0.0 && y <= baba) best = tc;
            }
        }
    }
    double ts;
    if (RaySphere(o, d, a, r, ts)) best = std::min(best, ts);
    if (RaySphere(o, d, b, r, ts)) best = std::min(best, ts);
    if (best == kInf) return false;
    t = best;
    return true;
}

bool RayBox(const glm::dvec3& o, const glm::dvec3& d, const glm::dvec3& lo, const glm::dvec3& hi, double& tEnter,
            double& tExit, int& axis) {
    double t0 = -kInf, t1 = kInf;
    int enterAxis = -1;
    for (int i = 0; i < 3; ++i) {
        // Dividing by a zero component could yield NaN when the origin lies on a plane. A parallel
        // ray either misses the slab for good or is not limited by it.
        if (std::abs(d[i]) < 1e-300) {
            if (o[i] < lo[i] || o[i] > hi[i]) return false;
            continue;
        }
        double inv = 1.0 / d[i];
        double a = (lo[i] - o[i]) * inv;
        double b = (hi[i] - o[i]) * inv;
        if (a > b) std::swap(a, b);
        if (a > t0) {
            t0 = a;
            enterAxis = i;
        }
        // The ray is inside the box from the latest slab entry to the earliest slab exit; once
        // these cross there is no common stretch.
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    if (t1 < 0.0) return false;
    tEnter = t0;
    tExit = t1;
    axis = t0 > 0.0 ? enterAxis : -1;
    return true;
}

bool SweepSphereBox(const glm::dvec3& o, const glm::dvec3& d, double r, const glm::dvec3& h, double& t,
                    glm::dvec3& point, glm::dvec3& normal) {
    // The clamped origin is the box point nearest to it, so this distance test covers faces, edges
    // and corners alike.
    glm::dvec3 q0 = glm::clamp(o, -h, h);
    if (glm::dot(o - q0, o - q0) <= r * r) {
        t = 0.0;
        point = q0;
        normal = -d;
        return true;
    }
    // The rounded box is the union of the box grown by r along each single axis and the twelve
    // edge capsules (which carry the corner spheres); the origin is outside all of them.
    double best = kInf;
    for (int i = 0; i < 3; ++i) {
        glm::dvec3 g = h;
        g[i] += r;
        double te, tx;
        int ax;
        if (RayBox(o, d, -g, g, te, tx, ax) && te >= 0.0) best = std::min(best, te);
    }
    // With radius 0 the three grown boxes all equal the plain box, so the edges add nothing.
    if (r > 0.0) {
        for (int axis = 0; axis < 3; ++axis) {
            int u = (axis + 1) % 3, v = (axis + 2) % 3;
            for (int su = -1; su <= 1; su += 2)
                for (int sv = -1; sv <= 1; sv += 2) {
                    glm::dvec3 a(0.0), b(0.0);
                    a[axis] = -h[axis];
                    b[axis] = h[axis];
                    // The two signs select one of the four edges parallel to this axis; a and b
                    // differ only along the axis itself.
                    a[u] = b[u] = su * h[u];
                    a[v] = b[v] = sv * h[v];
                    double tc;
                    if (RayCapsule(o, d, a, b, r, tc)) best = std::min(best, tc);
                }
        }
    }
    if (best == kInf) return false;
    t = best;
    glm::dvec3 c = o + d * t;
    point = glm::clamp(c, -h, h);
    glm::dvec3 n = c - point;
    double len = glm::length(n);
    if (len > 1e-12) {
        normal = n / len;
    } else {
        // Centre on the surface (radius 0): the face whose plane it lies on.
        int bestAxis = 0;
        double bestRatio = -1.0;
        for (int i = 0; i < 3; ++i) {
            // For h = (1, 2, 3) and c = (1, 0.5, 0) the ratios are 1, 0.25 and 0, so x wins. A
            // flat axis counts as 1, since the centre is bound to lie on its plane.
            double ratio = h[i] > 0.0 ? std::abs(c[i]) / h[i] : 1.0;
            if (ratio > bestRatio) {
                bestRatio = ratio;
                bestAxis = i;
            }
        }
        normal = glm::dvec3(0.0);
        normal[bestAxis] = c[bestAxis] >= 0.0 ? 1.0 : -1.0;
    }
    return true;
}

} // namespace engine::castmath
