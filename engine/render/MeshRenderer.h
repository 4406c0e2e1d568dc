#pragma once
#include "engine/core/Behaviour.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class GameObject;

// Draws the mesh of the MeshFilter on its object with `material`, flat shaded, for every
// camera whose culling mask has the object's layer. Disable it to hide the mesh.
class MeshRenderer : public Behaviour {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(MaterialPtr m) : material(std::move(m)) {}
    MaterialPtr material; // null draws plain white
    // Opaque meshes draw by sortingOrder, then back to front by each triangle's farthest
    // corner (there is no depth buffer). Give floors and walls a lower order to keep them
    // behind what stands on them whatever the view.
    int sortingOrder = 0;

    MeshPtr GetMesh() const; // of the MeshFilter on the same object; null without one

    // Adds a MeshFilter with `mesh` and a MeshRenderer with `material` to `go`.
    static MeshRenderer* Add(GameObject* go, MeshPtr mesh, MaterialPtr material);
};

} // namespace engine
