#pragma once
#include "engine/core/Behaviour.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class GameObject;
class MeshFilter;

// Draws the mesh of the MeshFilter on its object with `material`, flat shaded, for every
// camera whose culling mask has the object's layer. Disable it to hide the mesh.
class MeshRenderer : public Behaviour {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(MaterialPtr m) : material(std::move(m)) {}
    MaterialPtr material; // null draws plain white
    // Meshes draw by sortingOrder, then by distance (opaque front to back, transparent back to
    // front). The depth buffer decides what hides what; the order matters for transparent
    // meshes, and where two opaque faces lie at the same depth.
    int sortingOrder = 0;

    MeshPtr GetMesh() const; // of the MeshFilter on the same object; null without one

    // Adds a MeshFilter with `mesh` and a MeshRenderer with `material` to `go`.
    static MeshRenderer* Add(GameObject* go, MeshPtr mesh, MaterialPtr material);

private:
    // The filter found, kept while the object's components stay as they were: every camera
    // asks for every renderer's mesh every frame.
    mutable MeshFilter* _filter = nullptr;
    mutable uint64_t _filterVersion = 0;
};

} // namespace engine
