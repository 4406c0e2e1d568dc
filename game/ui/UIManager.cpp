/*
 * Copies the layout's parts into the registry's tables and converts screen points into a rect's
 * space. SetParts has to come before Awake, which reads the parts once.
 */
#include "game/ui/UIManager.h"

#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/core/Statics.h"

void UIManager::Awake() {
    // The static local makes the registration happen once, however many registries wake.
    static const bool registered = (engine::Statics::Register(&UIManager::ResetStatics), true);
    (void)registered;
    Inst = this;
    _Stage(_parts.UIStage);
    _canvas = _parts.UICanvas;
    _camera = _parts.UICamera;
    UIInst({});
    std::map<UIList, engine::Ref<engine::GameObject>> templates;
    templates[UIList::Result] = _parts.UIResult;
    templates[UIList::Title] = _parts.UITitle;
    templates[UIList::Gaming] = _parts.UIGaming;
    templates[UIList::Settings] = _parts.UISettings;
    templates[UIList::UnlockSkin] = _parts.UIUnlockSkin;
    templates[UIList::Reward] = _parts.UIReward;
    templates[UIList::Garden] = _parts.UIGarden;
    templates[UIList::Shop] = _parts.UIShop;
    UITemplateList(std::move(templates));
    _isInitialized = true;
}

void UIManager::OnDestroy() {
    // A newer registry may have taken over Inst already; it is left in place.
    if (Inst == this) Inst = nullptr;
}

glm::vec2 UIManager::ScreenToCanvasPos(const engine::RectTransform* parentRTF, glm::vec2 screenPos) const {
    glm::vec2 local{0.0f};
    if (parentRTF && !parentRTF->ScreenPointToLocalPoint(screenPos, local)) local = glm::vec2(0.0f);
    return local;
}

glm::vec2 UIManager::ScreenToCanvasWorldPos(const engine::RectTransform* parentRTF, glm::vec2 screenPos) const {
    // Without a rect the screen point comes back unchanged, whereas ScreenToCanvasPos gives (0,
    // 0).
    if (!parentRTF) return screenPos;
    glm::vec2 local = ScreenToCanvasPos(parentRTF, screenPos);
    glm::vec3 world = parentRTF->TransformPoint(glm::vec3(local, 0.0f));
    return {world.x, world.y};
}
