/*
 * Builds the reward tuning from JSON text, starting from the defaults and overwriting only what
 * passes its checks. Load fetches the text and FromJson reads it; each field is judged alone, so a
 * bad speed does not discard a good delay. Rank turns a score into the index used for the coin
 * table.
 */
#include "game/ui/reward/UIRewardParameters.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include "engine/core/Debug.h"
#include "engine/data/DataLimits.h"
#include "engine/resources/Resources.h"

namespace UITemplate::Scripts::Reward {

namespace {
// The type is tested before the value is converted, as get<float> throws on a non-number. An
// absent field is passed over without a warning.
void ReadField(const nlohmann::json& doc, const std::string& source, const char* name, float& field, bool (*valid)(float)) {
    auto it = doc.find(name);
    if (it == doc.end()) return;
    if (!it->is_number() || !valid(it->get<float>())) {
        engine::Debug::LogWarning("reward parameters " + source + ": " + name + " is not usable; the default stays");
        return;
    }
    field = it->get<float>();
}
// All or nothing: values gather in a local array and are copied only when all five ranks pass, so
// file values and defaults never mix. The first problem ends the loop and is the one logged.
void ReadCoins(const nlohmann::json& doc, const std::string& source, std::array<int, UIRewardParameters::RANK_COUNT>& coins) {
    auto it = doc.find("coinsByRank");
    if (it == doc.end()) return;
    static const char* const kRanks[] = {"D", "C", "B", "A", "S"};
    std::array<int, UIRewardParameters::RANK_COUNT> read{};
    std::string why;
    if (!it->is_object()) why = "is not an object";
    for (size_t i = 0; why.empty() && i < read.size(); ++i) {
        auto v = it->find(kRanks[i]);
        // 100.0 is refused, being stored as a floating number. Unsigned values too large for
        // int64_t turn negative in the conversion and fail the lower bound.
        if (v == it->end() || !v->is_number_integer() || v->get<int64_t>() < 0 || v->get<int64_t>() > 1000000)
            why = std::string("has no whole number of coins from 0 to 1000000 for ") + kRanks[i];
        else
            read[i] = static_cast<int>(v->get<int64_t>());
        // Equal neighbours pass: 50, 50, 200 is accepted, 100 followed by 50 is not.
        if (why.empty() && i > 0 && read[i] < read[i - 1])
            why = std::string("pays ") + kRanks[i] + " less than " + kRanks[i - 1];
    }
    if (!why.empty()) {
        engine::Debug::LogWarning("reward parameters " + source + ": coinsByRank " + why + "; the defaults stay");
        return;
    }
    coins = read;
}
} // namespace

// Maps the share to 0 to 4, which keeps CoinsFor inside its table: 7 of 10 gives 28 / 10 = 2, rank
// B. The last rank needs every answer right.
int UIRewardParameters::Rank(int correct, int max) {
    if (max <= 0 || correct <= 0) return 0;
    if (correct >= max) return RANK_COUNT - 1;
    // Whole numbers only, so a share exactly on a boundary (2 of 4) lands on the higher rank.
    return static_cast<int>((static_cast<int64_t>(correct) * (RANK_COUNT - 1)) / max);
}

UIRewardParameters UIRewardParameters::FromJson(const std::string& text, const std::string& source) {
    UIRewardParameters p;
    std::string why;
    std::optional<nlohmann::json> parsed = engine::DataLimits::ParseJson<nlohmann::json>(text, why);
    if (parsed && !parsed->is_object()) why = "the top level is not an object";
    if (!parsed || !parsed->is_object()) {
        engine::Debug::LogWarning("reward parameters " + source + ": not a JSON object (" + why + "); the defaults stay");
        return p;
    }
    const nlohmann::json& doc = *parsed;
    ReadField(doc, source, "rouletteCancelButtonDelayTime", p._rouletteCancelButtonDelayTime,
              [](float v) { return std::isfinite(v) && v >= 0.0f; });
    // Zero is refused here, unlike for the delay: a swing multiplied by 0 would never move.
    ReadField(doc, source, "rouletteSpeedRatio", p._rouletteSpeedRatio, [](float v) { return std::isfinite(v) && v > 0.0f; });
    ReadCoins(doc, source, p._coinsByRank);
    return p;
}

// Without the text the defaults are returned and FromJson, with its warnings, is not run.
UIRewardParameters UIRewardParameters::Load() {
    auto text = engine::Resources::LoadText(ASSET_PATH);
    return text ? FromJson(*text, engine::Resources::FileName(ASSET_PATH)) : UIRewardParameters{};
}

} // namespace UITemplate::Scripts::Reward
