/*
 * Offers a coin bonus, plain or multiplied, and pays it from a coroutine. Initialize attaches
 * click listeners that run whichever action is stored at that moment; Activate shows both amounts
 * and starts RewardFlow, which stores fresh actions and waits for one of them to set a flag.
 * SetParts comes before Initialize, which reads the buttons and the multiplier.
 */
#include "game/ui/welcomeback/UIWelcomeBack.h"

#include <memory>
#include "engine/core/GameObject.h"
#include "engine/routine/Wait.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/User.h"
#include "game/ui/general/CoinView.h"

namespace UITemplate {

void UIWelcomeBack::SetParts(const Parts& parts) {
    _coinView = parts.coinView;
    _adCoinView = parts.adCoinView;
    _skipButton = parts.skipButton;
    _adButton = parts.adButton;
    _mulText = parts.mulText;
    _multiple = parts.multiple;
}

void UIWelcomeBack::Initialize() {
    Close();
    // Guards against a second Initialize adding the listeners again, which would run each action
    // twice per click.
    if (!_wired) {
        _wired = true;
        if (auto* b = _skipButton.Get()) b->onClick.AddListener(this, [](UIWelcomeBack& screen) {
            if (screen._skipButtonAction) screen._skipButtonAction();
        });
        if (auto* b = _adButton.Get()) b->onClick.AddListener(this, [](UIWelcomeBack& screen) {
            if (screen._adButtonAction) screen._adButtonAction();
        });
    }
    if (auto* t = _mulText.Get()) t->SetText("x" + std::to_string(_multiple));
}

void UIWelcomeBack::Activate(int coinAmount) {
    GetGameObject()->SetActive(true);
    if (auto* v = _coinView.Get()) v->Output(static_cast<float>(coinAmount));
    if (auto* v = _adCoinView.Get()) v->Output(static_cast<float>(coinAmount * _multiple));
    // Ends a flow still waiting from an earlier Activate, so an advert begun under it cannot pay
    // that bonus as well.
    if (_flow) StopCoroutine(_flow);
    _flow = StartCoroutine(RewardFlow(coinAmount));
}

void UIWelcomeBack::Close() { GetGameObject()->SetActive(false); }

engine::Routine UIWelcomeBack::RewardFlow(int coinAmount) {
    struct Flags {
        bool boost = false;
        bool skip = false;
    };
    // Shared by the callbacks and the wait, so an advert that ends after this coroutine is gone
    // still writes to live memory.
    auto flags = std::make_shared<Flags>();
    if (_rewardAdAction) {
        // An unfinished video leaves boost false, so the wait goes on and the player can still
        // choose either button.
        std::function<void(bool)> onAdEnd = [flags](bool completed) { flags->boost = completed; };
        _adButtonAction = [this, onAdEnd] {
            if (_rewardAdAction) _rewardAdAction(onAdEnd);
        };
    } else {
        _adButtonAction = [] {};
    }
    _skipButtonAction = [flags] { flags->skip = true; };

    auto chosen = engine::Wait::Until([flags] { return flags->boost || flags->skip; });
    co_await chosen;

    // With 100 coins and a multiplier of 3, boost pays 300 and skip pays 100; boost wins if both
    // are set.
    const int amount = flags->boost ? coinAmount * _multiple : coinAmount;
    User::Data::Coin += static_cast<float>(amount);
    User::Data::StaticSave("");
    if (_flowEndAction) _flowEndAction(flags->boost);
}

} // namespace UITemplate
