/*
 * Builds simple solids and flat shapes as indexed triangle meshes, and derives normals and bounds
 * from any mesh's data. Box and Quad are assembled from AddFace, while Sphere, Cylinder and Fan
 * place vertices by angle and then index them. All builders wind triangles clockwise as seen from
 * the visible side, the same convention FaceNormal relies on to point outwards. Vertices are
 * duplicated wherever two faces need different normals or uvs.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace engine {
namespace {

// Adds one outward quad face: centre c, unit normal n, half extents along `v` (its "up")
// and along u = cross(n, v), wound clockwise as seen from outside.
void AddFace(Mesh& m, const glm::vec3& c, const glm::vec3& n, const glm::vec3& v, float halfU, float halfV) {
    // For the face with n = -z and v = +y this gives u = +x, so the uvs run left to right for a
    // viewer in front of it.
    glm::vec3 u = glm::cross(n, v);
    int base = static_cast<int>(m.vertices.size());
    const glm::vec3 corners[4] = {c - u * halfU - v * halfV, c - u * halfU + v * halfV, c + u * halfU + v * halfV,
                                  c + u * halfU - v * halfV};
    const glm::vec2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int i = 0; i < 4; ++i) {
        m.vertices.push_back(corners[i]);
        m.normals.push_back(n);
        m.uv.push_back(uvs[i]);
    }
    for (int i : {0, 1, 2, 0, 2, 3}) m.triangles.push_back(base + i);
}

} // namespace

// The index t counts triangles, not entries, and must be below TriangleCount(). Swapping two
// corners of a triangle flips the result.
glm::vec3 Mesh::FaceNormal(int t) const {
    const glm::vec3& a = vertices[static_cast<size_t>(triangles[static_cast<size_t>(t) * 3])];
    const glm::vec3& b = vertices[static_cast<size_t>(triangles[static_cast<size_t>(t) * 3 + 1])];
    const glm::vec3& c = vertices[static_cast<size_t>(triangles[static_cast<size_t>(t) * 3 + 2])];
    glm::vec3 n = glm::cross(b - a, c - a);
    float len = glm::length(n);
    // A triangle with almost no area has no direction; zero is returned instead of dividing by a
    // tiny length.
    return len > 1e-12f ? n / len : glm::vec3(0.0f);
}

// Sums the unit normals of the triangles around each vertex, so every triangle weighs the same
// whatever its area. A vertex shared by faces pointing along +x and +y ends at (0.707, 0.707, 0).
// Corners that should stay sharp need separate vertices, as AddFace makes.
void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), glm::vec3(0.0f));
    for (int t = 0; t < TriangleCount(); ++t) {
        glm::vec3 n = FaceNormal(t);
        for (int k = 0; k < 3; ++k) normals[static_cast<size_t>(triangles[static_cast<size_t>(t) * 3 + static_cast<size_t>(k)])] += n;
    }
    for (auto& n : normals) {
        float len = glm::length(n);
        // Vertices used by no triangle, or whose normals cancel out, are not divided and stay near
        // zero.
        if (len > 1e-12f) n /= len;
    }
}

std::pair<glm::vec3, glm::vec3> Mesh::Bounds() const {
    // An empty mesh has no first vertex to start from, so it gets a zero-sized box at the origin.
    if (vertices.empty()) return {glm::vec3(0.0f), glm::vec3(0.0f)};
    glm::vec3 lo = vertices.front(), hi = vertices.front();
    for (const auto& v : vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    return {lo, hi};
}

std::shared_ptr<Mesh> Mesh::Box(const glm::vec3& size) {
    auto m = std::make_shared<Mesh>();
    glm::vec3 h = size * 0.5f;
    const glm::vec3 X{1, 0, 0}, Y{0, 1, 0}, Z{0, 0, 1};
    AddFace(*m, {0, 0, -h.z}, -Z, Y, h.x, h.y); // front (towards a default camera)
    AddFace(*m, {0, 0, h.z}, Z, Y, h.x, h.y);
    // On the x faces u runs along z, so the half extents are depth then height: a 2 x 4 x 6 box
    // passes 3 and 2 here.
    AddFace(*m, {h.x, 0, 0}, X, Y, h.z, h.y);
    AddFace(*m, {-h.x, 0, 0}, -X, Y, h.z, h.y);
    AddFace(*m, {0, h.y, 0}, Y, Z, h.x, h.z);
    AddFace(*m, {0, -h.y, 0}, -Y, Z, h.x, h.z);
    return m;
}

std::shared_ptr<Mesh> Mesh::Quad(float width, float height) {
    auto m = std::make_shared<Mesh>();
    // A single face towards -z, so from behind only its back is seen.
    AddFace(*m, {0, 0, 0}, {0, 0, -1}, {0, 1, 0}, width * 0.5f, height * 0.5f);
    return m;
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments) {
    auto m = std::make_shared<Mesh>();
    int around = std::max(3, segments);
    // Half as many rings as columns keeps the angular steps equal. With 16 segments there are 8
    // rings, hence 9 rows of 17 vertices, 153 in all.
    int rings = std::max(2, around / 2);
    const float pi = glm::pi<float>();
    // Rings of vertices from the north pole (y = +r) to the south pole; the seam column is
    // duplicated so uvs can wrap.
    for (int r = 0; r <= rings; ++r) {
        float theta = pi * float(r) / float(rings);
        for (int s = 0; s <= around; ++s) {
            float phi = 2.0f * pi * float(s) / float(around);
            // A unit vector that serves as the normal and, scaled by the radius, as the position.
            // Angle phi starts at +z and turns towards +x.
            glm::vec3 n{std::sin(theta) * std::sin(phi), std::cos(theta), std::sin(theta) * std::cos(phi)};
            m->vertices.push_back(n * radius);
            m->normals.push_back(n);
            m->uv.push_back({float(s) / float(around), 1.0f - float(r) / float(rings)});
        }
    }
    // Rows are around + 1 long because of the duplicated seam column; using around here would
    // shear every row after the first.
    auto idx = [&](int r, int s) { return r * (around + 1) + s; };
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < around; ++s) {
            // a and b lie on the upper ring, c and d below them. At the north pole a and b
            // coincide, at the south pole c and d do.
            int a = idx(r, s), b = idx(r, s + 1), c = idx(r + 1, s), d = idx(r + 1, s + 1);
            // The pole rows collapse to one point: one triangle each instead of a quad.
            if (r != 0) m->triangles.insert(m->triangles.end(), {a, c, b});
            if (r != rings - 1) m->triangles.insert(m->triangles.end(), {b, c, d});
        }
    }
    return m;
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
    auto m = std::make_shared<Mesh>();
    int n = std::max(3, segments);
    float h = height * 0.5f;
    const float pi = glm::pi<float>();
    auto dir = [&](int s) {
        float phi = 2.0f * pi * float(s) / float(n);
        return glm::vec3(std::sin(phi), 0.0f, std::cos(phi));
    };
    // Side: a column of two vertices per step, seam duplicated.
    for (int s = 0; s <= n; ++s) {
        glm::vec3 d = dir(s);
        // Top before bottom: the index arithmetic below expects even vertices on the upper edge
        // and odd ones on the lower.
        for (float y : {h, -h}) {
            m->vertices.push_back(d * radius + glm::vec3(0, y, 0));
            m->normals.push_back(d);
            m->uv.push_back({float(s) / float(n), y > 0 ? 1.0f : 0.0f});
        }
    }
    for (int s = 0; s < n; ++s) {
        // Step 1 uses vertices 2, 3, 4 and 5. The duplicated last column lets the final step do
        // the same without wrapping round.
        int top0 = s * 2, bot0 = s * 2 + 1, top1 = s * 2 + 2, bot1 = s * 2 + 3;
        m->triangles.insert(m->triangles.end(), {top0, bot0, bot1, top0, bot1, top1});
    }
    // Caps: a centre and a ring each, with their own flat normals.
    for (float y : {h, -h}) {
        glm::vec3 nrm{0, y > 0 ? 1.0f : -1.0f, 0};
        // Taken before the centre is added, so it is that vertex's own index and the ring starts
        // one after it.
        int centre = static_cast<int>(m->vertices.size());
        m->vertices.push_back({0, y, 0});
        m->normals.push_back(nrm);
        m->uv.push_back({0.5f, 0.5f});
        for (int s = 0; s <= n; ++s) {
            glm::vec3 d = dir(s);
            m->vertices.push_back(d * radius + glm::vec3(0, y, 0));
            m->normals.push_back(nrm);
            // Maps the disc into the unit square: direction +x lands on (1, 0.5) and the centre on
            // (0.5, 0.5).
            m->uv.push_back({0.5f + d.x * 0.5f, 0.5f + d.z * 0.5f});
        }
        for (int s = 0; s < n; ++s) {
            int a = centre + 1 + s, b = centre + 2 + s;
            // Increasing angle runs clockwise seen from above, counter-clockwise from below.
            if (y > 0) m->triangles.insert(m->triangles.end(), {centre, a, b});
            else m->triangles.insert(m->triangles.end(), {centre, b, a});
        }
    }
    return m;
}

// A flat sector at y = 0, facing up, with its tip at the origin and its middle along +z. It has
// one vertex for the tip and segments + 1 along the arc.
std::shared_ptr<Mesh> Mesh::Fan(float radius, float angleDegrees, int segments) {
    auto m = std::make_shared<Mesh>();
    int n = std::max(1, segments);
    float half = glm::radians(angleDegrees) * 0.5f;
    m->vertices.push_back({0, 0, 0});
    m->normals.push_back({0, 1, 0});
    m->uv.push_back({0.5f, 0.0f});
    for (int s = 0; s <= n; ++s) {
        // Spreads the angles evenly about +z: 90 degrees in 2 segments gives -45, 0 and 45.
        float a = -half + 2.0f * half * float(s) / float(n);
        m->vertices.push_back({std::sin(a) * radius, 0.0f, std::cos(a) * radius});
        m->normals.push_back({0, 1, 0});
        m->uv.push_back({float(s) / float(n), 1.0f});
    }
    // Angles grow from left to right, so tip, left, right is clockwise seen from above, matching
    // the upward normals.
    for (int s = 0; s < n; ++s) m->triangles.insert(m->triangles.end(), {0, 1 + s, 2 + s});
    return m;
}

} // namespace engine
