#pragma once
#include "engine/core/Behaviour.h"

namespace engine {

class GameObject;

// Fades and gates a whole UI subtree: alpha multiplies every graphic below; interactable false
// disables every Selectable below; blocksRaycasts false lets pointers pass through the subtree.
// Groups nest (values combine) unless ignoreParentGroups. A disabled group has no effect.
class CanvasGroup : public Behaviour {
public:
    float Alpha() const { return _alpha; }
    void SetAlpha(float a) { _alpha = a; }
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool on);
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool on) { _blocksRaycasts = on; }
    bool IgnoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool on);

    // Whether the enabled groups on `go` and its ancestors allow interaction. (Alpha and
    // raycast blocking are combined by the canvas while it walks the tree.)
    static bool AllowsInteraction(const GameObject* go);

    void OnEnable() override;
    void OnDisable() override;

private:
    // Selectables below re-evaluate their look when interactability may have changed.
    void NotifySelectables();

    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

} // namespace engine
