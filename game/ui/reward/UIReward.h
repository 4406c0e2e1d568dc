#pragma once
#include <functional>
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/routine/Coroutine.h"
#include "engine/routine/Routine.h"
#include "game/ui/reward/UIRewardParameters.h"

namespace engine {
class Button;
class GameObject;
class Image;
}
namespace UITemplate::Scripts::General { class CoinView; }
namespace UITemplate::Scripts::Reward::Roulette { class RatioRoulette; }

namespace UITemplate {

// The screen after a won stage: how the paper went (a gauge of right answers, one marker per
// question, a picture by the share right), the coins held and the coins the stage pays, and,
// after a short delay, the get-coin button that ends the flow.
class UIReward : public engine::Behaviour {
public:
    using RewardAdAction = std::function<void(std::function<void(bool)>)>;

    struct Parts {
        ::UITemplate::Scripts::Reward::Roulette::RatioRoulette* roulette = nullptr;
        engine::Button* getCoinButton = nullptr;
        ::UITemplate::Scripts::General::CoinView* adCoinView = nullptr;
        ::UITemplate::Scripts::General::CoinView* baseCoinView = nullptr;
        ::UITemplate::Scripts::General::CoinView* holdCoinView = nullptr;
        std::vector<engine::GameObject*> results; // by rising share of right answers
        std::vector<engine::GameObject*> gaugeParts;
        engine::Image* imgGauge = nullptr;
    };
    void SetParts(const Parts& parts);
    void SetParameters(const ::UITemplate::Scripts::Reward::UIRewardParameters& p) { _parameters = p; }
    const ::UITemplate::Scripts::Reward::UIRewardParameters& Parameters() const { return _parameters; }

    void Initialize() { Close(); }
    void SetReadHoldCoinFunc(std::function<int()> f) { _readHoldCoinFunc = std::move(f); }
    void SetRewardAdAction(RewardAdAction a) { _rewardAdAction = std::move(a); }
    void SetCoinControlAction(std::function<void(int)> a) { _coinControlAction = std::move(a); }
    void SetConfirmBoostRatioAction(std::function<void(float)> a) { _confirmBoostRatioAction = std::move(a); }
    // Told once per flow; the bool says whether the reward was boosted.
    void SetFlowEndAction(std::function<void(bool)> a) { _flowEndAction = std::move(a); }

    // Fills the displays for `correct` right answers of `max`, shows the screen and starts the
    // flow (a flow still running from an earlier opening is stopped first).
    void Activate(int baseCoinAmount, int correct, int max);
    void Close();

    // The flow: shows held and paid coins, reveals the get-coin button after the delay, waits
    // for it, credits the stage's coins through the coin action, then reports the end.
    engine::Routine RewardFlow(int baseCoinAmount);
    // Forever, each frame: the ad coin read-out shows base x the roulette's current multiplier.
    engine::Routine ApplyRouletteResult(int baseCoinAmount);
    engine::Routine DelayGetCoinButtonAppear(float delayTime);

    // The result picture for `correct` of `max` among `count` pictures (-1 without pictures).
    static int ResultIndex(int correct, int max, int count);
    bool IsFlowRunning() const { return _flow.IsRunning(); }
    engine::Button* GetCoinButton() const;

private:
    ::UITemplate::Scripts::Reward::UIRewardParameters _parameters;
    engine::Ref<::UITemplate::Scripts::Reward::Roulette::RatioRoulette> _roulette;
    engine::Ref<engine::Button> _getCoinButton;
    engine::Ref<::UITemplate::Scripts::General::CoinView> _adCoinView;
    engine::Ref<::UITemplate::Scripts::General::CoinView> _baseCoinView;
    engine::Ref<::UITemplate::Scripts::General::CoinView> _holdCoinView;
    std::vector<engine::Ref<engine::GameObject>> _results;
    std::vector<engine::Ref<engine::GameObject>> _gaugeParts;
    engine::Ref<engine::Image> _imgGauge;
    std::function<int()> _readHoldCoinFunc;
    RewardAdAction _rewardAdAction;
    std::function<void(int)> _coinControlAction;
    std::function<void(float)> _confirmBoostRatioAction;
    std::function<void(bool)> _flowEndAction;
    engine::Coroutine _flow;
};

} // namespace UITemplate
