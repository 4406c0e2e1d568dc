/*
 * Runs one level-up button against its controller. A click reaches TryLevelUp, which asks the
 * controller to level up and then runs the refresh; RunRefresh calls the row's redraw and then the
 * controller's status callback. RefreshView reads the controller and sets the looks. Clicks need
 * both Construct, which wires them, and RegisterController, since without a controller a click or
 * redraw returns at once.
 */
#include "game/ui/title/enhance/EnhanceButton.h"

#include <stdexcept>
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/ui/general/CoinView.h"
#include "game/ui/general/LevelView.h"
#include "game/ui/title/enhance/IEnhanceController.h"

namespace UITemplate::Parts::Scripts::Title::Enhance {

namespace {
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (auto* g = go.Get()) g->SetActive(on);
}
} // namespace

void EnhanceButton::SetParts(const Parts& parts) {
    _buttonImageON = parts.buttonImageON;
    _buttonImageOFF = parts.buttonImageOFF;
    _nowLevelView = parts.nowLevelView;
    _needResourceView = parts.needResourceView;
    _showAdView = parts.showAdView;
    _maxLevelView = parts.maxLevelView;
    _hideThisButton = parts.hideThisButton;
}

void EnhanceButton::Construct(std::function<void()> refreshAction) {
    _rowRefresh = std::move(refreshAction);
    // The refresh may arrive after an advert, when this screen may be gone: it is bound to the
    // button's life rather than holding this pointer.
    _refreshAction = engine::WhileAlive(this, [](EnhanceButton& b) { b.RunRefresh(); });
    _button = GetComponent<engine::Button>();
    // A repeated call gets this far, so the refresh is replaced but no second listener is added.
    // The flag is set only once a Button was found, so a call made without one can be repeated
    // later.
    if (_clickWired) return;
    if (auto* button = _button.Get()) {
        button->onClick.AddListener(this, [](EnhanceButton& b) { b.TryLevelUp(); });
        _clickWired = true;
    }
}

engine::Button* EnhanceButton::GetButton() const { return _button.Get(); }

void EnhanceButton::RegisterController(std::shared_ptr<IEnhanceController> controller) {
    _useController = std::move(controller);
}

void EnhanceButton::RunRefresh() {
    // Copies: the row's redraw or the creator's callback may replace what this button holds.
    std::function<void()> row = _rowRefresh;
    std::shared_ptr<IEnhanceController> controller = _useController;
    if (row) row();
    if (!controller) return;
    std::function<void()> statusChanged = controller->OnStatusChanged();
    if (statusChanged) statusChanged();
}

void EnhanceButton::TryLevelUp() {
    // The local copy keeps the controller alive through the call, even if a callback registers
    // another one meanwhile.
    std::shared_ptr<IEnhanceController> controller = _useController;
    if (!controller) return;
    // The controller receives the refresh for a result that arrives later, while the call below
    // redraws what is known now. One attempt may therefore refresh more than once.
    controller->TryLevelUp(_refreshAction);
    if (_refreshAction) _refreshAction();
}

void EnhanceButton::RefreshView() {
    std::shared_ptr<IEnhanceController> controller = _useController;
    if (!controller) return;
    engine::Button* button = _button.Get();

    // At the top level neither the enhanceable state nor the cost is read, and the ON and OFF
    // images keep what the last redraw gave them.
    if (controller->IsLevelMax()) {
        if (auto* level = _nowLevelView.Get()) level->Output(controller->NowLevel());
        if (button) button->SetInteractable(false);
        Show(_maxLevelView, true);
        if (auto* cost = _needResourceView.Get()) cost->GetGameObject()->SetActive(false);
        Show(_showAdView, false);
        return;
    }

    // Validated before anything is drawn, so a bad state leaves the button as it was.
    bool shown = false, interactable = false, onLook = false, adBadge = false;
    // EnhanceByAd can be pressed yet keeps the OFF image: shown, interactable and adBadge become
    // true while onLook stays false. NotEnhance leaves all four false.
    switch (controller->ReadEnhanceableState()) {
        case EnhanceableState::EnhanceByUseResource: shown = interactable = onLook = true; break;
        case EnhanceableState::EnhanceByAd: shown = interactable = adBadge = true; break;
        case EnhanceableState::NotEnhance: break;
        default: throw std::invalid_argument("enhanceableState");
    }

    if (auto* level = _nowLevelView.Get()) level->Output(controller->NowLevel());
    Show(_maxLevelView, false);
    // Without the hide flag an unavailable button stays visible and merely cannot be pressed.
    if (_hideThisButton) GetGameObject()->SetActive(shown);
    if (button) button->SetInteractable(interactable);
    Show(_buttonImageON, onLook);
    Show(_buttonImageOFF, !onLook);
    Show(_showAdView, adBadge);
    if (auto* cost = _needResourceView.Get()) {
        // Brings the cost back after the top-level branch has hidden it, in case the button is
        // redrawn below the top level.
        cost->GetGameObject()->SetActive(true);
        cost->Output(controller->NeedResourceToLevelUp(), "F0");
    }
}

} // namespace UITemplate::Parts::Scripts::Title::Enhance
