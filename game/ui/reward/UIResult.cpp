/*
 * Connects a reward screen to the player's coins, adverts and stage number by handing it closures.
 * The screen is closed first through Initialize and is not opened here.
 */
#include "game/ui/reward/UIResult.h"

#include "framework/ads/AdsManager.h"
#include "game/data/User.h"
#include "game/ui/reward/UIReward.h"
#include "utils/values/SaturatingAdd.h"

void UIResult::SetReward(UITemplate::UIReward* reward) { _uiReward = reward; }

void UIResult::OnEnable() {
    // The flag is set before the screen is looked up, so SetReward has to come before the first
    // enable; later enables do nothing.
    if (_enabledOnce) return;
    _enabledOnce = true;
    auto* reward = _uiReward.Get();
    if (!reward) return;
    const int walletCoin = static_cast<int>(User::Data::Coin);
    reward->Initialize();
    reward->SetReadHoldCoinFunc([walletCoin] { return walletCoin; });
    reward->SetRewardAdAction([](std::function<void(bool)> done) {
        auto* ads = TQUL::Manager::AdsManager::Inst;
        // Without the advert manager no video can play: report it as not watched.
        if (!ads) {
            if (done) done(false);
            return;
        }
        ads->StartCoroutine(ads->ShowRewardedVideo([done](bool result) {
            if (done) done(result);
        }));
    });
    reward->SetConfirmBoostRatioAction([](float) {
        // The stage number goes up before the save, so the saved records include it.
        User::Data::StageID = Vantor::VTUL::Utils::SaturatingAdd(User::Data::StageID, 1);
        User::Data::StaticSave("");
    });
}
