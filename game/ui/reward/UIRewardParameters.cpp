#include "game/ui/reward/UIRewardParameters.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include "engine/core/Debug.h"
#include "engine/data/DataLimits.h"
#include "engine/resources/Resources.h"

namespace UITemplate::Scripts::Reward {

namespace {
void ReadField(const nlohmann::json& doc, const std::string& source, const char* name, float& field, bool (*valid)(float)) {
    auto it = doc.find(name);
    if (it == doc.end()) return;
    if (!it->is_number() || !valid(it->get<float>())) {
        engine::Debug::LogWarning("reward parameters " + source + ": " + name + " is not usable; the default stays");
        return;
    }
    field = it->get<float>();
}
} // namespace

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
    ReadField(doc, source, "rouletteSpeedRatio", p._rouletteSpeedRatio, [](float v) { return std::isfinite(v) && v > 0.0f; });
    return p;
}

UIRewardParameters UIRewardParameters::Load() {
    auto text = engine::Resources::LoadText(ASSET_PATH);
    return text ? FromJson(*text, engine::Resources::FileName(ASSET_PATH)) : UIRewardParameters{};
}

} // namespace UITemplate::Scripts::Reward
