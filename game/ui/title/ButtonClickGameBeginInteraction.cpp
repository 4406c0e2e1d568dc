#include "game/ui/title/ButtonClickGameBeginInteraction.h"

#include "engine/ui/Button.h"

namespace Assets::UITemplate::Parts::Scripts::Title::Interact {

void ButtonClickGameBeginInteraction::Awake() { _button = GetComponent<engine::Button>(); }

engine::UiEvent<>* ButtonClickGameBeginInteraction::OnBeginGame() {
    // The title may ask before this component has woken (it is found during the scene's wiring).
    if (!_button) _button = GetComponent<engine::Button>();
    engine::Button* b = _button.Get();
    return b ? &b->onClick : nullptr;
}

} // namespace Assets::UITemplate::Parts::Scripts::Title::Interact
