#pragma once
#include <functional>
#include "game/ui/title/enhance/EnhanceableState.h"

namespace UITemplate::Parts::Scripts::Title::Enhance {

// One upgradable level as a level-up button sees it: the level, the price of the next one,
// whether it can be had, and how to get it. Buttons share ownership of their controller for the
// life of the screen.
class IEnhanceController {
public:
    virtual ~IEnhanceController() = default;

    virtual int NowLevel() const = 0;
    // Coins the next level costs.
    virtual float NeedResourceToLevelUp() const = 0;
    virtual EnhanceableState ReadEnhanceableState() const = 0;
    // Levels up if it can. manualRefreshAction is for a level-up that completes later (after an
    // advert), so the caller's views can redraw then; a level-up done at once does not call it.
    virtual void TryLevelUp(std::function<void()> manualRefreshAction) = 0;
    virtual bool IsLevelMax() const = 0;
    // Run by the button after each redraw that follows a level-up attempt.
    virtual const std::function<void()>& OnStatusChanged() const = 0;
    virtual void OnStatusChanged(std::function<void()> value) = 0;
};

} // namespace UITemplate::Parts::Scripts::Title::Enhance
