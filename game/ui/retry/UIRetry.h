#pragma once
#include <functional>
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/routine/Coroutine.h"
#include "engine/routine/Routine.h"
#include "game/ui/general/CoinView.h"

namespace engine { class Button; }

namespace UITemplate {

// The screen after a lost stage: retry now, retry after a rewarded video, or skip. Each opening
// runs one flow that reports true (retry, directly or by a video watched to the end) or false
// (skip) to the flow-end action. A video that was not finished leaves the screen waiting.
class UIRetry : public engine::Behaviour {
public:
    using RewardAdAction = std::function<void(std::function<void(bool)>)>;

    struct Parts {
        ::UITemplate::Scripts::General::CoinView* coinView = nullptr;
        engine::Button* retryButton = nullptr;
        engine::Button* retryAdButton = nullptr;
        engine::Button* skipButton = nullptr;
    };
    void SetParts(const Parts& parts);

    ::UITemplate::Scripts::General::CoinView* CoinView() const { return _coinView.Get(); }
    engine::Button* RetryButton() const;
    engine::Button* RetryAdButton() const;
    engine::Button* SkipButton() const;

    // Hides the screen and wires each button to the current flow's action (once per screen).
    void Initialize();
    void SetRewardAdAction(RewardAdAction a) { _rewardAdAction = std::move(a); }
    void SetFlowEndAction(std::function<void(bool)> a) { _flowEndAction = std::move(a); }
    // Shows the screen and starts a fresh flow (stopping one still running).
    void Activate();
    void Close();
    engine::Routine RetryFlow();
    bool IsFlowRunning() const { return _flow.IsRunning(); }

private:
    engine::Ref<::UITemplate::Scripts::General::CoinView> _coinView;
    engine::Ref<engine::Button> _retryButton;
    engine::Ref<engine::Button> _retryAdButton;
    engine::Ref<engine::Button> _skipButton;
    RewardAdAction _rewardAdAction;
    std::function<void(bool)> _flowEndAction;
    std::function<void()> _retryAdAction;
    std::function<void()> _retryAction;
    std::function<void()> _skipAction;
    bool _wired = false;
    engine::Coroutine _flow;
};

} // namespace UITemplate
