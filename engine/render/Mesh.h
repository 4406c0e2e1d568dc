#pragma once
#include <memory>
#include <vector>
#include <glm/glm.hpp>

namespace engine {

// Triangle geometry in an object's local space. A triangle is front-facing when its corners
// run clockwise as seen from the front; its face normal is then cross(b - a, c - a). Normals,
// uvs and colours, when present, have one entry per vertex (colours multiply the material).
// Backends keep a mesh on the GPU: call MarkChanged() after editing a mesh that has been drawn.
class Mesh {
public:
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uv;
    std::vector<glm::vec4> colors;
    std::vector<int> triangles; // three vertex indices per triangle

    int TriangleCount() const { return static_cast<int>(triangles.size() / 3); }
    void MarkChanged() { ++_version; }
    int Version() const { return _version; }
    // Face normal of triangle i (unit length; zero for a degenerate triangle).
    glm::vec3 FaceNormal(int triangle) const;
    // Per-vertex normals averaged from the faces that use each vertex.
    void RecalculateNormals();
    // Axis-aligned bounds of the vertices: min, max. Both zero for an empty mesh.
    std::pair<glm::vec3, glm::vec3> Bounds() const;

    // ---- builders; every shape is centred on the origin unless said otherwise.
    static std::shared_ptr<Mesh> Box(const glm::vec3& size);
    // A UV sphere: `segments` around, half as many from pole to pole (at least 3 and 2).
    static std::shared_ptr<Mesh> Sphere(float radius, int segments = 16);
    // Upright (along y), closed with caps.
    static std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments = 16);
    // In the XY plane, facing -z (towards a camera that looks along +z).
    static std::shared_ptr<Mesh> Quad(float width, float height);
    // A flat circular sector in the XZ plane, facing +y: apex at the origin, centred on +z,
    // opening `angleDegrees` in total. segments + 2 vertices (apex first), `segments` triangles.
    static std::shared_ptr<Mesh> Fan(float radius, float angleDegrees, int segments);

private:
    int _version = 1;
};

using MeshPtr = std::shared_ptr<Mesh>;

} // namespace engine
