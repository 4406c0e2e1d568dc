#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"

namespace engine {

MeshPtr MeshRenderer::GetMesh() const {
    auto* f = GetComponent<MeshFilter>();
    return f ? f->mesh : nullptr;
}

MeshRenderer* MeshRenderer::Add(GameObject* go, MeshPtr mesh, MaterialPtr material) {
    if (auto* f = go->GetComponent<MeshFilter>()) f->mesh = std::move(mesh);
    else go->AddComponent<MeshFilter>(std::move(mesh));
    return go->AddComponent<MeshRenderer>(std::move(material));
}

} // namespace engine
