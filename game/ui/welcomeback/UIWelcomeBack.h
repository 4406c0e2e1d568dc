#pragma once
#include <functional>
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/routine/Coroutine.h"
#include "engine/routine/Routine.h"

namespace engine {
class Button;
class Text;
}
namespace UITemplate::Scripts::General { class CoinView; }

namespace UITemplate {

// A bonus for a returning player: take the amount, or watch a rewarded video for the amount
// times the multiplier. The screen credits the chosen amount to the player's coins itself,
// saves, and tells its opener whether the multiplied amount was taken.
class UIWelcomeBack : public engine::Behaviour {
public:
    using RewardAdAction = std::function<void(std::function<void(bool)>)>;

    struct Parts {
        ::UITemplate::Scripts::General::CoinView* coinView = nullptr;
        ::UITemplate::Scripts::General::CoinView* adCoinView = nullptr;
        engine::Button* skipButton = nullptr;
        engine::Button* adButton = nullptr;
        engine::Text* mulText = nullptr;
        int multiple = 3;
    };
    void SetParts(const Parts& parts);
    int Multiple() const { return _multiple; }

    // Hides the screen, wires the buttons (once) and writes "x<multiple>".
    void Initialize();
    void SetFlowEndAction(std::function<void(bool)> a) { _flowEndAction = std::move(a); }
    void SetRewardAdAction(RewardAdAction a) { _rewardAdAction = std::move(a); }
    void Activate(int coinAmount);
    void Close();
    engine::Routine RewardFlow(int coinAmount);

private:
    int _multiple = 3;
    engine::Ref<::UITemplate::Scripts::General::CoinView> _coinView;
    engine::Ref<::UITemplate::Scripts::General::CoinView> _adCoinView;
    engine::Ref<engine::Button> _skipButton;
    engine::Ref<engine::Button> _adButton;
    engine::Ref<engine::Text> _mulText;
    std::function<void(bool)> _flowEndAction;
    RewardAdAction _rewardAdAction;
    std::function<void()> _skipButtonAction;
    std::function<void()> _adButtonAction;
    bool _wired = false;
    engine::Coroutine _flow;
};

} // namespace UITemplate
