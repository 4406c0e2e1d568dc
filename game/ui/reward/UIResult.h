#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace UITemplate { class UIReward; }

// A host that, when first enabled, wires a reward screen to the player's records (coins held as
// they were at that moment) and to rewarded videos through the advert manager.
class UIResult : public engine::Behaviour {
public:
    void SetReward(UITemplate::UIReward* reward);
    void OnEnable() override;

private:
    engine::Ref<UITemplate::UIReward> _uiReward;
    bool _enabledOnce = false;
};
