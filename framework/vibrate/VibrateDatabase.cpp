/*
 * Turns JSON text into an ordered list of pulse records and finds them by key. LoadAsset reads the
 * text from the resources and hands it to Parse, which checks the shape step by step and builds
 * the database only after the last record passes. Load then scans the records linearly.
 */
#include "framework/vibrate/VibrateDatabase.h"

#include <nlohmann/json.hpp>
#include "engine/core/Debug.h"
#include "engine/resources/Resources.h"
#include "engine/data/DataLimits.h"

namespace Utility::Vibrate {

// The result points into this database's own vector, so it must not outlive the database.
const VibrateDatum* VibrateDatabase::Load(const std::string& key) const {
    for (const auto& d : _data)
        if (d.IsMatchKey(key)) return &d;
    return nullptr;
}

std::shared_ptr<VibrateDatabase> VibrateDatabase::Parse(const std::string& json, std::string* error) {
    // Each refusal returns through here, which lets callers pass a null error when they do not
    // need the reason.
    auto fail = [&](const std::string& why) -> std::shared_ptr<VibrateDatabase> {
        if (error) *error = why;
        return nullptr;
    };
    std::string why;
    std::optional<nlohmann::json> parsed = engine::DataLimits::ParseJson<nlohmann::json>(json, why);
    if (!parsed) return fail("not valid JSON: " + why);
    nlohmann::json& doc = *parsed;
    if (!doc.is_object()) return fail("the top level is not an object");
    auto it = doc.find("_data");
    // An object without "_data", such as {}, is accepted as an empty database, where Load finds no
    // key.
    if (it == doc.end()) return std::make_shared<VibrateDatabase>();
    if (!it->is_array()) return fail("\"_data\" is not an array");

    std::vector<VibrateDatum> data;
    for (size_t i = 0; i < it->size(); ++i) {
        const auto& rec = (*it)[i];
        // Indices start at zero: a bad third entry is reported as "record 2".
        const std::string where = "record " + std::to_string(i);
        if (!rec.is_object()) return fail(where + " is not an object");
        std::string key;
        int ios = 0;
        float time = 0.0f, delay = 0.0f;
        if (auto f = rec.find("_key"); f != rec.end()) {
            if (!f->is_string()) return fail(where + ": \"_key\" is not a string");
            key = f->get<std::string>();
        }
        if (auto f = rec.find("_iosSoundId"); f != rec.end()) {
            // A number written with a fraction is refused even when whole: 1519 passes, 1519.0
            // does not.
            if (!f->is_number_integer()) return fail(where + ": \"_iosSoundId\" is not an integer");
            ios = f->get<int>();
        }
        if (auto f = rec.find("_androidVibrateTime"); f != rec.end()) {
            // Integers pass here too, so a time written as 1 is read as 1.0.
            if (!f->is_number()) return fail(where + ": \"_androidVibrateTime\" is not a number");
            time = f->get<float>();
        }
        if (auto f = rec.find("_androidDelayTime"); f != rec.end()) {
            if (!f->is_number()) return fail(where + ": \"_androidDelayTime\" is not a number");
            delay = f->get<float>();
        }
        data.emplace_back(std::move(key), ios, time, delay);
    }
    return std::make_shared<VibrateDatabase>(std::move(data));
}

std::shared_ptr<VibrateDatabase> VibrateDatabase::LoadAsset(const std::string& path) {
    auto text = engine::Resources::LoadText(path);
    if (!text) {
        engine::Debug::LogError("VibrateDatabase: \"" + path + "\" not found");
        return nullptr;
    }
    std::string error;
    auto db = Parse(*text, &error);
    if (!db)
        engine::Debug::LogError("VibrateDatabase: " + engine::Resources::FileName(path) + " is malformed: " + error +
                                "; the game plays without vibration");
    return db;
}

} // namespace Utility::Vibrate
