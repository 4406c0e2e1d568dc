#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/ui/title/IGameBeginInteraction.h"

namespace engine { class Button; }

namespace Assets::UITemplate::Parts::Scripts::Title::Interact {

// Begins on a completed click (press and release) of the button on the same object.
class ButtonClickGameBeginInteraction : public engine::Behaviour,
                                        public ::UITemplate::Parts::Scripts::Title::Interact::IGameBeginInteraction {
public:
    // The button's click event; nullptr while the object has no button.
    engine::UiEvent<>* OnBeginGame() override;
    void Awake() override;

private:
    engine::Ref<engine::Button> _button;
};

} // namespace Assets::UITemplate::Parts::Scripts::Title::Interact
