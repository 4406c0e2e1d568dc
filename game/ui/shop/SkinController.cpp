/*
 * Keeps the current controller and the skin tables, and registers a reset that clears the tables
 * but not the controller reference.
 */
#include "game/ui/shop/SkinController.h"

#include "engine/core/Statics.h"

namespace {
[[maybe_unused]] const bool registered =
    (engine::Statics::Register(&SkinController::SkinInfo::ResetStatics), true);
} // namespace

void SkinController::Awake() { _inst = this; }

void SkinController::OnDestroy() {
    // Another controller may have taken the place in its own Awake; its registration must survive
    // this one's end.
    if (_inst.Get() == this) _inst.Reset();
}

void SkinController::SkinInfo::InitSkinInfo() { SkinData[1] = SkinInfo(); }

int SkinController::SkinInfo::CheckUnlockSkin() {
    if (!_prevUnlockDataList) _prevUnlockDataList = std::make_unique<std::map<int, bool>>();
    return 1;
}

void SkinController::SkinInfo::ResetStatics() {
    SkinData.clear();
    _prevUnlockDataList.reset();
}
