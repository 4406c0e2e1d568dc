#pragma once
#include <memory>
#include <string>
#include <glm/glm.hpp>
#include "engine/render/Mesh.h"

namespace engine {
class GameObject;
class Transform;
}

// Building blocks of the low-poly classroom: flat-coloured meshes placed under a parent.
namespace content::props {

// An empty object at a local placement (euler degrees).
engine::GameObject* Group(const std::string& name, engine::Transform* parent, glm::vec3 pos,
                          glm::vec3 euler = glm::vec3(0.0f));
engine::GameObject* Part(const std::string& name, engine::Transform* parent, glm::vec3 pos, engine::MeshPtr mesh,
                         glm::vec4 color, int sortingOrder = 0);
engine::GameObject* Box(const std::string& name, engine::Transform* parent, glm::vec3 pos, glm::vec3 size,
                        glm::vec4 color, int sortingOrder = 0);

// Shared meshes, so a room of desks does not build the same box a hundred times.
engine::MeshPtr BoxMesh(glm::vec3 size);
engine::MeshPtr SphereMesh(float radius, int segments = 12);
engine::MeshPtr CylinderMesh(float radius, float height, int segments = 12);

} // namespace content::props
