/*
 * Wires click actions to buttons looked up by name in the inherited table. Require turns an absent
 * or destroyed button into an exception, so its callers dereference the result directly.
 */
#include "utils/bases/ButtonManager.h"

#include <stdexcept>

namespace Vantor::VTUL::Utils {

engine::Button* ButtonManager::Require(const std::string& name, const char* operation) const {
    engine::Button* button = Get(name);
    if (!button)
        throw std::out_of_range(std::string("ButtonManager::") + operation + ": no button registered as '" + name + "'");
    return button;
}

void ButtonManager::AddActionToButton(const std::string& name, const Action& action) {
    Require(name, "AddActionToButton")->onClick.AddListener(action);
}

void ButtonManager::AddButtonAndAction(engine::Transform* trf, const std::string& name, const Action& action) {
    // A child without a Button registers as absent, so that case throws only from the next call
    // and leaves the empty entry behind.
    Add(trf, name, true);
    AddActionToButton(name, action);
}

void ButtonManager::SetInteractable(const std::string& name, bool isInteractable) {
    Require(name, "SetInteractable")->SetInteractable(isInteractable);
}

void ButtonManager::RemoveActions() {
    // After Release there is nothing left to clear.
    if (!dict) return;
    for (auto& [name, button] : *dict)
        if (engine::Button* b = button.Get()) b->onClick.RemoveAllListeners();
}

void ButtonManager::Release() {
    // Must come first: the base Release drops the table this walks.
    RemoveActions();
    UIComponentManager<engine::Button>::Release();
}

} // namespace Vantor::VTUL::Utils
