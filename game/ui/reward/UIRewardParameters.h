#pragma once
#include <array>
#include <string>

namespace UITemplate::Scripts::Reward {

// Tuning of the reward screen, read from assets/UI/RewardParameters.json; the defaults stand
// for a missing file or field.
class UIRewardParameters {
public:
    static constexpr const char* ASSET_PATH = "UI/RewardParameters";

    float RouletteCancelButtonDelayTime() const { return _rouletteCancelButtonDelayTime; }
    float RouletteSpeedRatio() const { return _rouletteSpeedRatio; }

    // Ranks by the share of right answers, as the result stamps show them: D under a quarter,
    // C, B from a half, A from three quarters, S for a perfect paper.
    static constexpr int RANK_COUNT = 5;
    static int Rank(int correct, int max);
    // The coins a won stage pays at its rank.
    int CoinsFor(int correct, int max) const { return _coinsByRank[static_cast<size_t>(Rank(correct, max))]; }

    // Unknown fields are ignored; a field of the wrong type, a negative delay, a speed that
    // is not positive, or coins by rank ({"D":..,"C":..,"B":..,"A":..,"S":..}) that are not whole
    // numbers from 0 to 1000000 rising with the rank keep their default (and are logged).
    static UIRewardParameters FromJson(const std::string& text, const std::string& source = "text");
    static UIRewardParameters Load();

    float _rouletteCancelButtonDelayTime = 2.0f;
    float _rouletteSpeedRatio = 1.0f;
    // D, C, B, A, S: knowing every answer pays two and a half times a half-right paper.
    std::array<int, RANK_COUNT> _coinsByRank{50, 100, 200, 300, 500};
};

} // namespace UITemplate::Scripts::Reward
