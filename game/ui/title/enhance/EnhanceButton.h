#pragma once
#include <functional>
#include <memory>
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
}
namespace UITemplate::Scripts::General {
class CoinView;
class LevelView;
}

namespace UITemplate::Parts::Scripts::Title::Enhance {

class IEnhanceController;

// One level-up button: the level, the cost, and a look for each state (payable, payable by
// advert, unavailable, at the top level). Bound to one controller, which it keeps for the life of
// the screen. A button without a controller is left as it is: it neither redraws nor acts.
class EnhanceButton : public engine::Behaviour {
public:
    struct Parts {
        engine::GameObject* buttonImageON = nullptr;  // the payable look
        engine::GameObject* buttonImageOFF = nullptr; // the not-payable look
        ::UITemplate::Scripts::General::LevelView* nowLevelView = nullptr;
        ::UITemplate::Scripts::General::CoinView* needResourceView = nullptr;
        engine::GameObject* showAdView = nullptr;   // the advert badge
        engine::GameObject* maxLevelView = nullptr; // the top-level look
        // Hide the whole button while it is unavailable.
        bool hideThisButton = false;
    };
    void SetParts(const Parts& parts);

    // Takes the Button of this object and listens to its clicks. refreshAction runs after every
    // level-up attempt (normally it redraws the whole row), followed by the controller's
    // OnStatusChanged. Calling it again only replaces refreshAction: the click is wired once, so
    // one click never levels up twice.
    void Construct(std::function<void()> refreshAction);
    void RegisterController(std::shared_ptr<IEnhanceController> controller);
    // Redraws from the controller. An Undefined state raises std::invalid_argument naming
    // "enhanceableState" and leaves the button as it was.
    void RefreshView();
    // The click: the controller's level-up, then the refresh at once.
    void TryLevelUp();

    IEnhanceController* Controller() const { return _useController.get(); }
    engine::Button* GetButton() const;

private:
    void RunRefresh();

    engine::Ref<engine::GameObject> _buttonImageON;
    engine::Ref<engine::GameObject> _buttonImageOFF;
    engine::Ref<::UITemplate::Scripts::General::LevelView> _nowLevelView;
    engine::Ref<::UITemplate::Scripts::General::CoinView> _needResourceView;
    engine::Ref<engine::GameObject> _showAdView;
    engine::Ref<engine::GameObject> _maxLevelView;
    engine::Ref<engine::Button> _button;
    std::shared_ptr<IEnhanceController> _useController;
    std::function<void()> _refreshAction;
    std::function<void()> _rowRefresh;
    bool _hideThisButton = false;
    bool _clickWired = false;
};

} // namespace UITemplate::Parts::Scripts::Title::Enhance
