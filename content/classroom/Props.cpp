/*
 * Builds plain coloured meshes as scene objects in layers: a box is a part with a cached mesh, and
 * a part is a placed empty object with a renderer added. The mesh caches are static and keep what
 * they hold until the program ends, so a change made to one returned mesh shows on each object
 * that shares it.
 */
#include "content/classroom/Props.h"

#include <map>
#include <tuple>
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;

namespace content::props {

GameObject* Group(const std::string& name, Transform* parent, glm::vec3 pos, glm::vec3 euler) {
    auto* go = GameObject::Create(name, parent);
    go->GetTransform()->SetLocalPosition(pos);
    go->GetTransform()->SetLocalEulerAngles(euler);
    return go;
}

GameObject* Part(const std::string& name, Transform* parent, glm::vec3 pos, MeshPtr mesh, glm::vec4 color,
                 int sortingOrder) {
    auto* go = Group(name, parent, pos);
    MeshRenderer::Add(go, std::move(mesh), Material::Create(color))->sortingOrder = sortingOrder;
    return go;
}

GameObject* Box(const std::string& name, Transform* parent, glm::vec3 pos, glm::vec3 size, glm::vec4 color,
                int sortingOrder) {
    return Part(name, parent, pos, BoxMesh(size), color, sortingOrder);
}

MeshPtr BoxMesh(glm::vec3 size) {
    static std::map<std::tuple<float, float, float>, MeshPtr> cache;
    // Indexing inserts an empty pointer for a new size, which the next line fills through the
    // reference. Sizes must match exactly as floats to share a mesh.
    auto& m = cache[{size.x, size.y, size.z}];
    if (!m) m = Mesh::Box(size);
    return m;
}

MeshPtr SphereMesh(float radius, int segments) {
    static std::map<std::pair<float, int>, MeshPtr> cache;
    auto& m = cache[{radius, segments}];
    if (!m) m = Mesh::Sphere(radius, segments);
    return m;
}

MeshPtr CylinderMesh(float radius, float height, int segments) {
    static std::map<std::tuple<float, float, int>, MeshPtr> cache;
    auto& m = cache[{radius, height, segments}];
    if (!m) m = Mesh::Cylinder(radius, height, segments);
    return m;
}

} // namespace content::props
