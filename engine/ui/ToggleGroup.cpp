/*
 * Keeps a list of toggles and switches members off, either all but the one that has just come on
 * or the whole group. Registering and unregistering also drop references that have become empty.
 * The other methods work on the plain pointer list that Toggles() builds, which leaves such
 * references out.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>
#include "engine/ui/Toggle.h"

namespace engine {

void ToggleGroup::RegisterToggle(Toggle* t) {
    if (!t) return;
    std::erase_if(_toggles, [](const Ref<Toggle>& r) { return !r; });
    // Registering a toggle twice keeps a single entry.
    for (auto& r : _toggles)
        if (r.Get() == t) return;
    _toggles.emplace_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
    std::erase_if(_toggles, [&](const Ref<Toggle>& r) { return !r || r.Get() == t; });
}

std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> out;
    for (auto& r : _toggles)
        if (Toggle* t = r.Get()) out.push_back(t);
    return out;
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
    // Toggles() returns a separate vector, so a value listener that registers or unregisters a
    // toggle does not disturb this loop.
    for (Toggle* t : Toggles())
        if (t != on && t->IsOn()) {
            // Switched off directly: the group rule must not veto it.
            t->_isOn = false;
            t->ShowGraphic(t->GetToggleTransition() == Toggle::ToggleTransition::None);
            if (notify) t->onValueChanged.Invoke(false);
        }
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : Toggles())
        if (t->IsOn()) out.push_back(t);
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    for (Toggle* t : Toggles())
        if (t->IsOn()) {
            t->_isOn = false;
            t->ShowGraphic(t->GetToggleTransition() == Toggle::ToggleTransition::None);
            if (notify) t->onValueChanged.Invoke(false);
        }
}

} // namespace engine
