/*
 * Adds the button's set amount to the player's coins on each click and saves the record straight
 * away.
 */
#include "game/ui/shop/AddCoinButton.h"

#include "engine/ui/Button.h"
#include "game/data/User.h"

void AddCoinButton::Awake() {
    if (engine::Button* button = _button.Get()) button->onClick.AddListener(this, [](AddCoinButton& b) { b.AddCoin(); });
}

void AddCoinButton::AddCoin() {
    User::Data::Coin += static_cast<float>(_value);
    User::Data::StaticSave("");
}
