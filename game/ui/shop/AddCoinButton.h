#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine { class Button; }

// A button that gives the player a set number of coins (a developer's or a reward button).
class AddCoinButton : public engine::Behaviour {
public:
    engine::Ref<engine::Button> _button;
    int _value = 0;

    // Wires the button's click to AddCoin.
    void Awake() override;
    // Coins += _value, then the player's record is saved.
    void AddCoin();
};
