#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

// The skin registry. This game has no skins, missions or unlock rule: the registry holds one
// empty entry at most and changing the skin changes nothing. Kept so that a game with skins can
// fill it in.
class SkinController : public engine::Behaviour {
public:
    class SkinInfo;

    static SkinController* Inst() { return _inst.Get(); }
    // An instance exists and has finished its own set-up.
    static bool IsInstInitialized() { return Inst() && Inst()->IsInitialized; }

    bool IsInitialized = false;

    // No skins to put on.
    void UpdateSkin(int skinID, bool isPreview) {
        (void)skinID;
        (void)isPreview;
    }

    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<SkinController> _inst;
};

class SkinController::SkinInfo {
public:
    std::string Name;
    int ID = 0;
    std::string MissionText;
    std::function<void(float)> GetMissionProgress;
    bool IsUnlocked = false;

    static inline std::map<int, SkinInfo> SkinData;
    // Created by the first CheckUnlockSkin.
    static inline std::unique_ptr<std::map<int, bool>> _prevUnlockDataList;

    // One empty entry under id 1.
    static void InitSkinInfo();
    // Makes sure the unlock table exists; returns 1 (no skin has an unlock rule here).
    static int CheckUnlockSkin();

    // Forgets the entries and the unlock table (between tests).
    static void ResetStatics();
};
