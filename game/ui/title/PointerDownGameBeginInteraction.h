/*
 * Owns the event that begins the game. Listeners are added to the event returned by OnBeginGame,
 * and OnPointerDown invokes that same event, so they run on the press itself.
 */
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/ui/EventHandlers.h"
#include "game/ui/title/IGameBeginInteraction.h"

namespace Assets::UITemplate::Parts::Scripts::Title::Interact {

// Begins the moment a pointer goes down on this object's graphic; the release does nothing.
class PointerDownGameBeginInteraction : public engine::Behaviour,
                                        public ::UITemplate::Parts::Scripts::Title::Interact::IGameBeginInteraction,
                                        public engine::IPointerDownHandler,
                                        public engine::IPointerUpHandler {
public:
    // Points into this component, so it is never null but must not be used after the component is
    // gone.
    engine::UiEvent<>* OnBeginGame() override { return &_onBeginGame; }
    void OnPointerDown(engine::PointerEventData& data) override { _onBeginGame.Invoke(); }
    void OnPointerUp(engine::PointerEventData& data) override {}

private:
    engine::UiEvent<> _onBeginGame;
};

} // namespace Assets::UITemplate::Parts::Scripts::Title::Interact
