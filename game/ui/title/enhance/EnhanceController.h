#pragma once
#include <functional>
#include "game/ui/title/enhance/IEnhanceController.h"

// One of the player's four enhance levels (User::Data::Lv, indexed by GameParams::EnhanceID),
// priced by GameParams::LvUpCost. Coins pay for a level-up; when they are short (for every id but
// NEXT) a rewarded advert stands in. Each level-up is saved at once.
class EnhanceController : public UITemplate::Parts::Scripts::Title::Enhance::IEnhanceController {
public:
    using EnhanceableState = UITemplate::Parts::Scripts::Title::Enhance::EnhanceableState;

    // refresh: the creator's redraw, run as OnStatusChanged and by AdditionalRefreshView.
    // check: whether enhancing is allowed at all; absent means always allowed.
    // levelChanged: told after each level-up, with true when an advert paid for it.
    EnhanceController(int id, std::function<void()> refresh, std::function<bool()> check,
                      std::function<void(bool)> levelChanged);
    // OnStatusChanged refers to this object, so it stays where it was made.
    EnhanceController(const EnhanceController&) = delete;
    EnhanceController& operator=(const EnhanceController&) = delete;

    // User::Data::Lv[enhanceID], truncated; std::out_of_range when the list has no such entry.
    int NowLevel() const override;
    float NeedResourceToLevelUp() const override;
    EnhanceableState ReadEnhanceableState() const override;
    // Coins: pays, levels up, tells levelChanged(false), saves. Advert: starts a rewarded video on
    // the persistent common object and returns; only a video watched to the end levels up (then
    // levelChanged(true), manualRefresh, save), and no coins are taken. Otherwise nothing.
    void TryLevelUp(std::function<void()> manualRefresh) override;
    // The levels have no cap.
    bool IsLevelMax() const override { return false; }
    const std::function<void()>& OnStatusChanged() const override { return _onStatusChanged; }
    void OnStatusChanged(std::function<void()> value) override { _onStatusChanged = std::move(value); }

    void AdditionalRefreshView();

    int enhanceID = 0;
    std::function<void()> Refresh;

private:
    std::function<bool()> _checkEnhanceableAction;
    std::function<void(bool)> _onLevelChanged;
    std::function<void()> _onStatusChanged;
};
