/*
 * Tests whether a point is in the watcher's view and builds and colours the cone that shows it.
 * The test and the mesh both read _angle, so a mesh must be built again after that changes to
 * match what is caught. Awake has to run before SetColor, or the tint would land on the shared
 * material.
 */
#include "game/stage/EnemySight.h"

#include <cmath>
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace {

constexpr float kPi = 3.14159265358979f;

// Flattened onto the floor and normalised; a vertical (or zero) vector has no direction.
glm::vec3 Horizontal(glm::vec3 v) {
    v.y = 0.0f;
    float len = glm::length(v);
    return len > 1e-6f ? v / len : glm::vec3(0.0f);
}

} // namespace

void EnemySight::Awake() {
    if (!_meshFilter) _meshFilter = GetComponentInChildren<engine::MeshFilter>();
    if (!_renderer) _renderer = GetComponentInChildren<engine::MeshRenderer>();
    // The colour changes per watcher; a shared material would tint every cone.
    if (auto* r = _renderer.Get()) r->material = r->material ? r->material->Clone() : engine::Material::Create();
}

void EnemySight::Start() { SetColor(false); }

bool EnemySight::IsInFov(const glm::vec3& pos) const {
    const engine::Transform* t = GetTransform();
    glm::vec3 f = Horizontal(t->Forward());
    glm::vec3 d = Horizontal(pos - t->Position());
    // The dot product of two unit vectors is the cosine of the angle between them, which falls as
    // the angle grows: 40 degrees of opening needs at least cos 20, about 0.94, on either side.
    return glm::dot(f, d) >= std::cos(_angle * 0.5f * kPi / 180.0f);
}

void EnemySight::SetColor(bool inFov) {
    if (auto* r = _renderer.Get())
        if (r->material) r->material->color = inFov ? _inFov : _outFov;
}

engine::MeshPtr EnemySight::CreateMesh() const {
    auto mesh = std::make_shared<engine::Mesh>();
    const float angle = _angle * kPi / 180.0f;
    const unsigned n = _triangleCount;
    mesh->vertices.push_back(glm::vec3(0.0f));
    // Both ends are included: 20 triangles need 21 rim points, spaced 2 degrees apart from -20 to
    // 20 by default.
    for (unsigned j = 0; j <= n; ++j) {
        float theta = n > 0 ? angle / static_cast<float>(n) * static_cast<float>(j) - angle / 2.0f : 0.0f;
        mesh->vertices.push_back({std::sin(theta) * _length, 0.0f, std::cos(theta) * _length});
    }
    for (unsigned i = 1; i <= n; ++i) {
        mesh->triangles.push_back(0);
        mesh->triangles.push_back(static_cast<int>(i));
        mesh->triangles.push_back(static_cast<int>(i + 1));
    }
    mesh->RecalculateNormals();
    return mesh;
}
