/*
 * Resolves a renderer's mesh through the MeshFilter beside it, and equips an object with both
 * components.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"

namespace engine {

MeshPtr MeshRenderer::GetMesh() const {
    const GameObject* go = GetGameObject();
    if (!go) return nullptr;
    // Only the filter is cached, not its mesh, so a mesh swapped on the filter shows at the next
    // call.
    if (_filterVersion != go->ComponentsVersion()) {
        _filter = go->GetComponent<MeshFilter>();
        _filterVersion = go->ComponentsVersion();
    }
    return _filter ? _filter->mesh : nullptr;
}

MeshRenderer* MeshRenderer::Add(GameObject* go, MeshPtr mesh, MaterialPtr material) {
    // An existing filter is reused and its mesh replaced.
    if (auto* f = go->GetComponent<MeshFilter>()) f->mesh = std::move(mesh);
    else go->AddComponent<MeshFilter>(std::move(mesh));
    return go->AddComponent<MeshRenderer>(std::move(material));
}

} // namespace engine
