/*
 * Chooses one visual state for a control from its interactable flag, pointer and selection, and
 * shows it on a target graphic as a tint or a swapped sprite. Event handlers just update a flag
 * and call EvaluateAndTransition, which works out the state, skips it if it is already shown, and
 * otherwise passes it to DoStateTransition. Changes to the look itself force a redraw. ClearLook
 * undoes the current look, so it has to run before the transition kind or target changes.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"

namespace engine {

void Selectable::SetInteractable(bool on) {
    if (_interactable == on) return;
    _interactable = on;
    // The flag is already off here, so any re-evaluation during deselection resolves to Disabled.
    if (!on && EventSystem::CurrentSelectedGameObject() == GetGameObject()) EventSystem::SetSelectedGameObject(nullptr);
    EvaluateAndTransition(false);
}

bool Selectable::IsInteractable() const { return _interactable && CanvasGroup::AllowsInteraction(GetGameObject()); }

void Selectable::SetTransition(Transition t) {
    if (_transition == t) return;
    // ClearLook reads the old _transition to know what to undo; assigning first would leave the
    // old tint or sprite behind.
    ClearLook();
    _transition = t;
    EvaluateAndTransition(true, true);
}

void Selectable::SetColors(const ColorBlock& c) {
    // The state stays the same while its colour may differ, so the redraw must be forced past the
    // already-shown check.
    _colors = c;
    EvaluateAndTransition(true, true);
}

void Selectable::SetSprites(const SpriteState& s) {
    _sprites = s;
    EvaluateAndTransition(true, true);
}

Graphic* Selectable::TargetGraphic() const {
    // With no explicit target, falls back to a Graphic on the same object; the result can still be
    // null.
    if (Graphic* g = _targetGraphic.Get()) return g;
    return GetGameObject() ? GetGameObject()->GetComponent<Graphic>() : nullptr;
}

void Selectable::SetTargetGraphic(Graphic* g) {
    ClearLook();
    _targetGraphic.Reset(g);
    EvaluateAndTransition(true, true);
}

Image* Selectable::GetImage() const { return dynamic_cast<Image*>(TargetGraphic()); }

// The order of the tests is the priority. A selected control under the pointer shows Selected, not
// Highlighted, and a control that is not interactable shows Disabled whatever else is true.
SelectionState Selectable::CurrentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (IsPressed()) return SelectionState::Pressed;
    if (_selected) return SelectionState::Selected;
    if (IsHighlighted()) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::Select() { EventSystem::SetSelectedGameObject(GetGameObject()); }

void Selectable::OnPointerDown(PointerEventData& data) {
    if (data.button != 0) return;
    // Down first, so selecting shows Pressed rather than a passing Selected.
    _pointerDown = true;
    if (IsInteractable()) Select();
    EvaluateAndTransition(false);
}

void Selectable::OnPointerUp(PointerEventData& data) {
    if (data.button != 0) return;
    _pointerDown = false;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    _pointerInside = true;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    _pointerInside = false;
    EvaluateAndTransition(false);
}

void Selectable::OnSelect() {
    _selected = true;
    EvaluateAndTransition(false);
}

void Selectable::OnDeselect() {
    _selected = false;
    EvaluateAndTransition(false);
}

void Selectable::OnEnable() { EvaluateAndTransition(true, true); }

void Selectable::OnDisable() {
    // Pointer flags are dropped so that a control disabled in mid-press does not come back looking
    // pressed or hovered.
    _pointerDown = _pointerInside = false;
    if (_selected && EventSystem::CurrentSelectedGameObject() == GetGameObject()) EventSystem::SetSelectedGameObject(nullptr);
    _selected = false;
    // Forgets the shown state, so nothing stale is compared against later.
    _hasShown = false;
    ClearLook();
}

void Selectable::OnCanvasGroupChanged() { EvaluateAndTransition(false); }

void Selectable::EvaluateAndTransition(bool instant, bool force) {
    // While inactive nothing is drawn or recorded; OnEnable catches up with a forced, instant
    // pass.
    if (!IsActiveAndEnabled()) return;
    SelectionState s = CurrentSelectionState();
    if (!force && _hasShown && s == _shown) return;
    _shown = s;
    _hasShown = true;
    DoStateTransition(s, instant);
}

void Selectable::ClearLook() {
    Graphic* g = TargetGraphic();
    if (!g) return;
    // White is the neutral tint, applied with zero duration.
    if (_transition == Transition::ColorTint) g->CrossFadeColor(glm::vec4(1.0f), 0.0f, true, true);
    if (_transition == Transition::SpriteSwap)
        if (auto* img = dynamic_cast<Image*>(g)) img->SetOverrideSprite(nullptr);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    Graphic* g = TargetGraphic();
    if (!g) return;
    if (_transition == Transition::ColorTint) {
        glm::vec4 c = _colors.normalColor;
        switch (state) {
        case SelectionState::Normal: c = _colors.normalColor; break;
        case SelectionState::Highlighted: c = _colors.highlightedColor; break;
        case SelectionState::Pressed: c = _colors.pressedColor; break;
        case SelectionState::Selected: c = _colors.selectedColor; break;
        case SelectionState::Disabled: c = _colors.disabledColor; break;
        }
        // The multiplier scales the whole vector, alpha included: 0.5 with a multiplier of 2
        // becomes 1.
        g->CrossFadeColor(c * _colors.colorMultiplier, instant ? 0.0f : _colors.fadeDuration, true, true);
    } else if (_transition == Transition::SpriteSwap) {
        auto* img = dynamic_cast<Image*>(g);
        if (!img) return;
        SpritePtr s;
        switch (state) {
        // Normal leaves the pointer null, which removes the override just as ClearLook does. A
        // state with no sprite assigned ends the same way.
        case SelectionState::Normal: break;
        case SelectionState::Highlighted: s = _sprites.highlightedSprite; break;
        case SelectionState::Pressed: s = _sprites.pressedSprite; break;
        case SelectionState::Selected: s = _sprites.selectedSprite; break;
        case SelectionState::Disabled: s = _sprites.disabledSprite; break;
        }
        img->SetOverrideSprite(s);
    }
}

} // namespace engine
