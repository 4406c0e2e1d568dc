#pragma once
#include <functional>
#include <memory>
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/ui/general/CoinView.h"
#include "game/ui/general/LevelView.h"
#include "game/ui/title/ProgressGaugeView.h"
#include "game/ui/title/ProgressPointView.h"

#include "engine/ui/Button.h"
namespace UITemplate::Parts::Scripts::Title::Interact { class IGameBeginInteraction; }
namespace UITemplate::Parts::Scripts::Title::Enhance {
class EnhanceButtonsView;
class IEnhanceController;
}

namespace UITemplate {

// The title screen: coins, level, the settings button and whatever gesture begins the game.
// Hidden by Initialize; the scene shows it once loading has finished.
class UITitle : public engine::Behaviour {
public:
    struct Parts {
        ::UITemplate::Scripts::General::CoinView* coinView = nullptr;
        ::UITemplate::Scripts::General::LevelView* levelView = nullptr;
        ::UITemplate::Parts::Scripts::Title::Progress::ProgressPointView* progressPointView = nullptr;
        ::UITemplate::Parts::Scripts::Title::Progress::ProgressGaugeView* progressGaugeView = nullptr;
        engine::Button* settingButton = nullptr;
        engine::Button* skinButton = nullptr;
        engine::Button* noAdsButton = nullptr;
        // Opens the capsule machine.
        engine::Button* capsuleButton = nullptr;
    };
    void SetParts(const Parts& parts);

    ::UITemplate::Scripts::General::CoinView* CoinView() const { return _coinView.Get(); }
    ::UITemplate::Scripts::General::LevelView* LevelView() const { return _levelView.Get(); }
    ::UITemplate::Parts::Scripts::Title::Progress::ProgressPointView* ProgressPointView() const { return _progressPointView.Get(); }
    ::UITemplate::Parts::Scripts::Title::Progress::ProgressGaugeView* ProgressGaugeView() const { return _progressGaugeView.Get(); }
    engine::Button* SettingButton() const { return _settingButton.Get(); }
    engine::Button* SkinButton() const { return _skinButton.Get(); }
    engine::Button* NoAdsButton() const { return _noAdsButton.Get(); }
    engine::Button* CapsuleButton() const { return _capsuleButton.Get(); }

    // Clears the boss marks, finds the begin-game interaction on this object or its active
    // descendants (before hiding, so a hidden title still finds it), then hides the title.
    void Initialize();
    // Listens to the interaction found by Initialize. Without one nothing happens; an
    // interaction that offers no event logs "ボタンがない！".
    void RegisterGameBeginCallback(std::function<void()> callback);
    // Finds the level-up row among the descendants (hidden ones too: the row stays hidden until
    // it has controllers, and the title itself may be hidden), keeps it, wires it and hands it
    // the controllers, then shows the row when at least one controller was given. Without a row
    // nothing happens.
    void RegisterEnhanceControllers(
        const std::vector<std::shared_ptr<::UITemplate::Parts::Scripts::Title::Enhance::IEnhanceController>>& controllers);
    ::UITemplate::Parts::Scripts::Title::Enhance::EnhanceButtonsView* EnhanceButtonsView() const;
    void Refresh() {}
    void Activate();
    void Close();

private:
    engine::Ref<::UITemplate::Scripts::General::CoinView> _coinView;
    engine::Ref<::UITemplate::Scripts::General::LevelView> _levelView;
    engine::Ref<::UITemplate::Parts::Scripts::Title::Progress::ProgressPointView> _progressPointView;
    engine::Ref<::UITemplate::Parts::Scripts::Title::Progress::ProgressGaugeView> _progressGaugeView;
    engine::Ref<engine::Button> _settingButton;
    engine::Ref<engine::Button> _skinButton;
    engine::Ref<engine::Button> _noAdsButton;
    engine::Ref<engine::Button> _capsuleButton;
    ::UITemplate::Parts::Scripts::Title::Interact::IGameBeginInteraction* _gameBeginInteraction = nullptr;
    engine::Ref<engine::Component> _gameBeginComponent; // the interaction's component, for its life
    engine::Ref<::UITemplate::Parts::Scripts::Title::Enhance::EnhanceButtonsView> _enhanceButtonsView;
};

} // namespace UITemplate
