/*
 * Tells the selectables below a group when interactability may have changed, and works out whether
 * an object may be interacted with. The setters return early on an unchanged value, which saves a
 * search of the subtree. AllowsInteraction caches nothing: each call walks up from the object and
 * needs every enabled group it meets to agree.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"

namespace engine {

void CanvasGroup::SetInteractable(bool on) {
    if (_interactable == on) return;
    _interactable = on;
    NotifySelectables();
}

void CanvasGroup::SetIgnoreParentGroups(bool on) {
    if (_ignoreParentGroups == on) return;
    _ignoreParentGroups = on;
    NotifySelectables();
}

void CanvasGroup::OnEnable() { NotifySelectables(); }
void CanvasGroup::OnDisable() { NotifySelectables(); }

void CanvasGroup::NotifySelectables() {
    if (!GetGameObject()) return;
    for (Selectable* s : GetGameObject()->GetComponentsInChildren<Selectable>(false)) s->OnCanvasGroupChanged();
}

namespace {
// Walks the enabled groups from `go` upwards until one ignores its parents.
template <class F>
void ForEachGroup(const GameObject* go, F fn) {
    for (const Transform* t = go ? go->GetTransform() : nullptr; t; t = t->Parent()) {
        bool stop = false;
        for (CanvasGroup* g : t->GetGameObject()->GetComponents<CanvasGroup>()) {
            if (!g->Enabled()) continue;
            fn(*g);
            // Only a flag is set, so the other groups on this same object are still visited before
            // the walk ends.
            if (g->IgnoreParentGroups()) stop = true;
        }
        if (stop) return;
    }
}
} // namespace

bool CanvasGroup::AllowsInteraction(const GameObject* go) {
    bool ok = true;
    ForEachGroup(go, [&](const CanvasGroup& g) { ok = ok && g.Interactable(); });
    return ok;
}

} // namespace engine
