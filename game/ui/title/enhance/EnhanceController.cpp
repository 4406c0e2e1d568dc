#include "game/ui/title/enhance/EnhanceController.h"

#include "engine/core/Debug.h"
#include "framework/ads/AdsManager.h"
#include "framework/shell/TQCommon.h"
#include "game/data/User.h"
#include "game/stage/GameParams.h"

using UITemplate::Parts::Scripts::Title::Enhance::EnhanceableState;

namespace {

float& LevelOf(int id) { return User::Data::Lv.at(static_cast<size_t>(id)); }

} // namespace

EnhanceController::EnhanceController(int id, std::function<void()> refresh, std::function<bool()> check,
                                     std::function<void(bool)> levelChanged)
    : enhanceID(id), Refresh(std::move(refresh)), _checkEnhanceableAction(std::move(check)),
      _onLevelChanged(std::move(levelChanged)) {
    _onStatusChanged = [this] {
        if (Refresh) Refresh();
    };
}

int EnhanceController::NowLevel() const {
    return static_cast<int>(LevelOf(enhanceID));
}

float EnhanceController::NeedResourceToLevelUp() const { return GameParams::LvUpCost(enhanceID, NowLevel()); }

EnhanceableState EnhanceController::ReadEnhanceableState() const {
    if (_checkEnhanceableAction && !_checkEnhanceableAction()) return EnhanceableState::NotEnhance;
    if (User::Data::Coin < NeedResourceToLevelUp())
        return enhanceID == static_cast<int>(GameParams::EnhanceID::NEXT) ? EnhanceableState::NotEnhance
                                                                           : EnhanceableState::EnhanceByAd;
    return EnhanceableState::EnhanceByUseResource;
}

void EnhanceController::TryLevelUp(std::function<void()> manualRefresh) {
    switch (ReadEnhanceableState()) {
        case EnhanceableState::EnhanceByUseResource: {
            User::Data::Coin -= NeedResourceToLevelUp();
            LevelOf(enhanceID) += 1.0f;
            if (_onLevelChanged) _onLevelChanged(false);
            User::Data::StaticSave("");
            return;
        }
        case EnhanceableState::EnhanceByAd: {
            // The singleton handle rather than TQCommon's copy: it is cleared if the manager goes.
            auto* ads = TQUL::Manager::AdsManager::Inst;
            // Without the advert manager no video can play: as a video not watched.
            if (!ads) {
                engine::Debug::Log("EnhanceController: no advert manager, no rewarded video");
                return;
            }
            // The video may end after this screen, and this controller, are gone (the common
            // object outlives scene loads), so the reply carries copies of what it needs.
            const int id = enhanceID;
            std::function<void(bool)> levelChanged = _onLevelChanged;
            auto onEnd = [id, levelChanged, manualRefresh](bool complete) {
                if (!complete) return;
                LevelOf(id) += 1.0f;
                if (levelChanged) levelChanged(true);
                if (manualRefresh) manualRefresh();
                User::Data::StaticSave("");
            };
            // Hosted on the common object; failing that on the manager, which survives loads too.
            engine::Behaviour* host = TQCommon::Inst ? static_cast<engine::Behaviour*>(TQCommon::Inst)
                                                     : static_cast<engine::Behaviour*>(ads);
            host->StartCoroutine(ads->ShowRewardedVideo(onEnd));
            return;
        }
        default: return;
    }
}

void EnhanceController::AdditionalRefreshView() {
    if (Refresh) Refresh();
}
