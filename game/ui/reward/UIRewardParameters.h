#pragma once
#include <string>

namespace UITemplate::Scripts::Reward {

// Tuning of the reward screen, read from assets/UI/RewardParameters.json; the defaults stand
// for a missing file or field.
class UIRewardParameters {
public:
    static constexpr const char* ASSET_PATH = "UI/RewardParameters";

    float RouletteCancelButtonDelayTime() const { return _rouletteCancelButtonDelayTime; }
    float RouletteSpeedRatio() const { return _rouletteSpeedRatio; }

    // Unknown fields are ignored; a field of the wrong type, a negative delay or a speed that
    // is not positive keeps its default (and is logged).
    static UIRewardParameters FromJson(const std::string& text, const std::string& source = "text");
    static UIRewardParameters Load();

    float _rouletteCancelButtonDelayTime = 2.0f;
    float _rouletteSpeedRatio = 1.0f;
};

} // namespace UITemplate::Scripts::Reward
