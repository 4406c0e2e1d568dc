#include "game/ui/shop/AddCoinButton.h"

#include "engine/ui/Button.h"
#include "game/data/User.h"

void AddCoinButton::Awake() {
    engine::Ref<AddCoinButton> self(this);
    if (engine::Button* button = _button.Get()) button->onClick.AddListener([self] {
        if (AddCoinButton* b = self.Get()) b->AddCoin();
    });
}

void AddCoinButton::AddCoin() {
    User::Data::Coin += static_cast<float>(_value);
    User::Data::StaticSave("");
}
