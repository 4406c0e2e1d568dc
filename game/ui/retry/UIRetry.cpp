/*
 * Runs the choice between retry, retry after a video and skip. Initialize wires the buttons once,
 * Activate starts a RetryFlow, and the flow points the button actions at its own flags, waits for
 * one to be set and reports the result. Hiding the screen is left to Close.
 */
#include "game/ui/retry/UIRetry.h"

#include <memory>
#include "engine/core/GameObject.h"
#include "engine/routine/Wait.h"
#include "engine/ui/Button.h"

namespace UITemplate {

void UIRetry::SetParts(const Parts& parts) {
    _coinView = parts.coinView;
    _retryButton = parts.retryButton;
    _retryAdButton = parts.retryAdButton;
    _skipButton = parts.skipButton;
}

void UIRetry::Initialize() {
    // Comes before the check so that repeated calls still hide the screen.
    Close();
    if (_wired) return;
    _wired = true;
    // The listeners read the actions at click time, so each flow re-targets them.
    auto call = [](std::function<void()> UIRetry::*action) {
        return [action](UIRetry& screen) {
            if (screen.*action) (screen.*action)();
        };
    };
    if (auto* b = _retryAdButton.Get()) b->onClick.AddListener(this, call(&UIRetry::_retryAdAction));
    if (auto* b = _skipButton.Get()) b->onClick.AddListener(this, call(&UIRetry::_skipAction));
    if (auto* b = _retryButton.Get()) b->onClick.AddListener(this, call(&UIRetry::_retryAction));
}

void UIRetry::Activate() {
    GetGameObject()->SetActive(true);
    // Stopping the old flow keeps it from reporting a result as well.
    if (_flow) StopCoroutine(_flow);
    _flow = StartCoroutine(RetryFlow());
}

void UIRetry::Close() { GetGameObject()->SetActive(false); }

engine::Routine UIRetry::RetryFlow() {
    struct Flags {
        bool retry = false;
        bool skip = false;
    };
    // Shared with the actions, which outlive a flow that is stopped.
    auto flags = std::make_shared<Flags>();
    if (_rewardAdAction) {
        // An unfinished video leaves retry false, so the wait goes on. A video that ends after a
        // newer flow has started sets only the old flow's flags.
        std::function<void(bool)> onAdEnd = [flags](bool completed) { flags->retry = completed; };
        _retryAdAction = [this, onAdEnd] {
            if (_rewardAdAction) _rewardAdAction(onAdEnd);
        };
    } else {
        _retryAdAction = [] {};
    }
    _skipAction = [flags] { flags->skip = true; };
    _retryAction = [flags] { flags->retry = true; };

    auto chosen = engine::Wait::Until([flags] { return flags->retry || flags->skip; });
    co_await chosen;
    // If both flags are set before the wait resumes, retry wins.
    if (_flowEndAction) _flowEndAction(flags->retry);
}

engine::Button* UIRetry::RetryButton() const { return _retryButton.Get(); }
engine::Button* UIRetry::RetryAdButton() const { return _retryAdButton.Get(); }
engine::Button* UIRetry::SkipButton() const { return _skipButton.Get(); }

} // namespace UITemplate
