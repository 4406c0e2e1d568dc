/*
 * Turns the tuning JSON into a ClassroomTuning, all or nothing. Load fetches the text and hands it
 * to Parse, which fills a scratch copy, checks it and only then takes it over. A standard
 * exception on the way ends as one warning and a full set of defaults.
 */
#include "content/classroom/ClassroomTuning.h"

#include <sstream>
#include <nlohmann/json.hpp>
#include "engine/core/Debug.h"
#include "engine/data/DataLimits.h"
#include "engine/resources/Resources.h"
#include "game/stage/Enemy.h"

namespace content {
namespace {

const char* kPath = "Data/classroom_tuning";

void ReadPositive(const nlohmann::json& j, const char* key, float& out) {
    if (!j.contains(key)) return;
    float v = j.at(key).get<float>();
    // Zero fails along with the negatives. The throw lands in Parse's catch, as does the one from
    // get<float> when the value is not a number.
    if (!(v > 0.0f)) throw std::invalid_argument(std::string(key) + " must be above 0");
    out = v;
}

} // namespace

ClassroomTuning ClassroomTuning::Parse(const std::string& jsonText, const std::string& source) {
    ClassroomTuning t;
    try {
        nlohmann::json j = engine::DataLimits::ParseJsonOrThrow(jsonText);
        if (!j.is_object()) throw std::invalid_argument("the top level is not an object");
        // Kept apart from t, so a bad key late in the file cannot leave the earlier values half
        // applied.
        ClassroomTuning read;
        ReadPositive(j, "backTime", read.backTime);
        ReadPositive(j, "forwardTime", read.forwardTime);
        ReadPositive(j, "tellTime", read.tellTime);
        if (read.tellTime < Enemy::MIN_TELL_LEAD)
            {
            std::ostringstream why;
            why << "tellTime must be at least " << Enemy::MIN_TELL_LEAD << " s";
            throw std::invalid_argument(why.str());
        }
        // This compares the merged values: a file holding only backTime 1.0 fails, because the
        // default tellTime of 1.2 is longer.
        if (read.tellTime >= read.backTime) throw std::invalid_argument("tellTime must be shorter than backTime");
        ReadPositive(j, "pullTime", read.pullTime);
        ReadPositive(j, "sphereCastRadius", read.sphereCastRadius);
        ReadPositive(j, "sightAngle", read.sightAngle);
        ReadPositive(j, "sightLength", read.sightLength);
        if (j.contains("pullCurve")) {
            std::vector<engine::AnimationCurve::Key> keys;
            for (const auto& k : j.at("pullCurve")) {
                // A bare number as pullCurve is looped over once as itself and fails here; null
                // gives no rounds and fails the empty check below.
                if (!k.is_array() || k.size() != 2) throw std::invalid_argument("pullCurve keys are [time, value]");
                keys.push_back({k[0].get<float>(), k[1].get<float>()});
            }
            if (keys.empty()) throw std::invalid_argument("pullCurve has no keys");
            read.pullCurve = engine::AnimationCurve(keys);
        }
        t = read;
    } catch (const std::exception& e) {
        engine::Debug::LogWarning("classroom tuning " + source + ": " + e.what() + "; using the defaults");
    }
    return t;
}

ClassroomTuning ClassroomTuning::Load() {
    auto text = engine::Resources::LoadText(kPath);
    return text ? Parse(*text, engine::Resources::FileName(kPath)) : ClassroomTuning{};
}

} // namespace content
