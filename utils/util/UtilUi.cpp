/*
 * UI and material helpers: raycasts through the event system, event trigger registration, material
 * cloning and colour conversion. ForceSetEventTrigger makes sure the component exists, then
 * registers through SetEventTrigger.
 */
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "utils/util/Util.h"

std::vector<engine::RaycastResult> Util::RaycastUI(glm::vec2 screenPosition) {
    // Without a current event system the result is an empty list.
    if (!engine::EventSystem::Current()) return {};
    return engine::EventSystem::RaycastAll(screenPosition);
}

void Util::SetEventTrigger(engine::EventTrigger& trigger, EventCallback callback, engine::UiEventType type) {
    engine::EventTrigger::Entry entry;
    entry.eventID = type;
    entry.callback.AddListener(std::move(callback));
    trigger.triggers.push_back(std::move(entry));
}

void Util::ForceSetEventTrigger(engine::Button& button, EventCallback callback, engine::UiEventType type) {
    engine::GameObject* go = button.GetGameObject();
    auto* trigger = go->GetComponent<engine::EventTrigger>();
    // Added only when absent, so entries already on an existing trigger stay and the new one is
    // appended.
    if (!trigger) trigger = go->AddComponent<engine::EventTrigger>();
    SetEventTrigger(*trigger, std::move(callback), type);
}

std::shared_ptr<engine::Material> Util::CloneMaterial(const std::shared_ptr<engine::Material>& material) {
    return material ? material->Clone() : nullptr;
}

// The renderer's pointer is replaced by the clone; a null material stays null.
void Util::VariantizationMaterial(engine::MeshRenderer& renderer) { renderer.material = CloneMaterial(renderer.material); }

void Util::VariantizationMaterials(engine::MeshRenderer& renderer) { VariantizationMaterial(renderer); }

// Alpha is divided too, so opaque is 255, not 1: (255, 0, 0, 255) gives (1, 0, 0, 1).
glm::vec4 Util::CreateRGB255(float r, float g, float b, float a) { return glm::vec4(r, g, b, a) / 255.0f; }
