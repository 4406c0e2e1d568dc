/*
 * Connects the title screen's parts: SetParts stores the views and buttons, Initialize looks up
 * the begin-game interaction, and Activate and Close switch the whole object. Initialize has to
 * run before RegisterGameBeginCallback, which otherwise returns without adding the listener.
 * RegisterEnhanceControllers does its own search for the level-up row and does not depend on
 * Initialize.
 */
#include "game/ui/title/UITitle.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/ui/general/CoinView.h"
#include "game/ui/general/LevelView.h"
#include "game/ui/title/IGameBeginInteraction.h"
#include "game/ui/title/ProgressGaugeView.h"
#include "game/ui/title/ProgressPointView.h"
#include "game/ui/title/enhance/EnhanceButtonsView.h"
#include "game/ui/title/enhance/IEnhanceController.h"

namespace UITemplate {

using ::UITemplate::Parts::Scripts::Title::Interact::IGameBeginInteraction;

void UITitle::SetParts(const Parts& parts) {
    _coinView = parts.coinView;
    _levelView = parts.levelView;
    _progressPointView = parts.progressPointView;
    _progressGaugeView = parts.progressGaugeView;
    _settingButton = parts.settingButton;
    _skinButton = parts.skinButton;
    _noAdsButton = parts.noAdsButton;
    _capsuleButton = parts.capsuleButton;
}

void UITitle::Initialize() {
    if (auto* points = _progressPointView.Get()) points->Initialize();
    _gameBeginInteraction = GetComponentInChildren<IGameBeginInteraction>();
    // The interface is not itself a component type, so the cast reaches the component behind it.
    // If the cast fails the reference stays empty and no callback can be registered.
    _gameBeginComponent = dynamic_cast<engine::Component*>(_gameBeginInteraction);
    Close();
}

void UITitle::RegisterGameBeginCallback(std::function<void()> callback) {
    // The component is tested too, because the raw interface pointer does not turn null when its
    // object is destroyed.
    if (!_gameBeginInteraction || !_gameBeginComponent) return;
    engine::UiEvent<>* onBegin = _gameBeginInteraction->OnBeginGame();
    if (!onBegin) {
        engine::Debug::Log("ボタンがない！");
        return;
    }
    onBegin->AddListener(std::move(callback));
}

::UITemplate::Parts::Scripts::Title::Enhance::EnhanceButtonsView* UITitle::EnhanceButtonsView() const {
    return _enhanceButtonsView.Get();
}

void UITitle::RegisterEnhanceControllers(
    const std::vector<std::shared_ptr<::UITemplate::Parts::Scripts::Title::Enhance::IEnhanceController>>& controllers) {
    using ::UITemplate::Parts::Scripts::Title::Enhance::EnhanceButtonsView;
    _enhanceButtonsView = GetComponentInChildren<EnhanceButtonsView>(true);
    auto* view = _enhanceButtonsView.Get();
    if (!view) return;
    view->Construct();
    view->RegisterEnhanceControllers(controllers);
    bool any = false;
    // A list holding only null entries counts as empty here: the row is not shown for it, but a
    // row already visible is not hidden.
    for (const auto& c : controllers) any = any || c != nullptr;
    if (any) view->GetGameObject()->SetActive(true);
}

void UITitle::Activate() { GetGameObject()->SetActive(true); }
void UITitle::Close() { GetGameObject()->SetActive(false); }

} // namespace UITemplate
