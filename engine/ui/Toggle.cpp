/*
 * Keeps an on/off value that clicks and setters change through Set, which applies the group's
 * rule, fades the graphic and may notify listeners. A toggle is registered with its group only
 * while enabled, so OnEnable and OnDisable join and leave it. SetGroup leaves the old group before
 * joining the new one.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/ToggleGroup.h"

namespace engine {

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::SetGraphic(Graphic* g) {
    _graphic.Reset(g);
    ShowGraphic(true);
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (ToggleGroup* old = _group.Get()) old->UnregisterToggle(this);
    _group.Reset(g);
    if (g && IsActiveAndEnabled()) {
        g->RegisterToggle(this);
        if (_isOn) g->NotifyToggleOn(this);
    }
}

void Toggle::Set(bool on, bool notify) {
    if (_isOn == on) return;
    ToggleGroup* g = _group.Get();
    bool grouped = g && g->IsActiveAndEnabled() && IsActiveAndEnabled();
    // The last one on in a group that must keep one on stays on.
    if (grouped && !on && !g->AllowSwitchOff()) {
        bool othersOn = false;
        for (Toggle* t : g->ActiveToggles())
            if (t != this) othersOn = true;
        if (!othersOn) return;
    }
    // The value changes before the group is told, and listeners run last, so they read the new
    // value.
    _isOn = on;
    if (grouped && on) g->NotifyToggleOn(this, notify);
    ShowGraphic(_toggleTransition == ToggleTransition::None);
    if (notify) onValueChanged.Invoke(_isOn);
}

void Toggle::ShowGraphic(bool instant) {
    // Off means faded to alpha 0; the graphic itself is not disabled here.
    if (Graphic* g = _graphic.Get()) g->CrossFadeAlpha(_isOn ? 1.0f : 0.0f, instant ? 0.0f : 0.1f, true);
}

void Toggle::OnPointerClick(PointerEventData& data) {
    if (data.button != 0 || !IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!_isOn);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = _group.Get()) {
        g->RegisterToggle(this);
        if (_isOn) g->NotifyToggleOn(this);
    }
    ShowGraphic(true);
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = _group.Get()) g->UnregisterToggle(this);
    Selectable::OnDisable();
}

} // namespace engine
