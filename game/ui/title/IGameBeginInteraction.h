#pragma once
#include "engine/ui/UiEvent.h"

namespace UITemplate::Parts::Scripts::Title::Interact {

// What the player does on the title screen to begin playing.
class IGameBeginInteraction {
public:
    virtual ~IGameBeginInteraction() = default;
    // Invoked when the player begins; nullptr when this interaction has no event to offer.
    virtual engine::UiEvent<>* OnBeginGame() = 0;
};

} // namespace UITemplate::Parts::Scripts::Title::Interact
