/*
 * Reads the stage list from JSON, answers lookups by id, and instantiates the prefabs it names.
 * Load hands the text to Parse along with a check against the registered prefabs. Parse judges
 * each record on its own, so a bad one costs only that stage, and then closes gaps in the ids.
 * StageInstantiator works on a reference to the database, which must therefore outlive it.
 */
#include "game/stage/StageDatabase.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <stdexcept>
#include <nlohmann/json.hpp>
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/data/DataLimits.h"
#include "engine/resources/Resources.h"
#include "framework/loader/DataWarnings.h"

namespace Assets::MainGame::InGame::Stages {

namespace {
// Starts from WatcherTiming's defaults and overwrites just the keys that are present. Keys outside
// the table are ignored, while a listed key with a non-number throws, which makes Parse skip the
// whole stage.
WatcherTiming ReadWatcher(const nlohmann::json& w) {
    if (!w.is_object()) throw std::runtime_error("watcher is not an object");
    WatcherTiming t;
    const struct {
        const char* key;
        float* field;
    } fields[] = {{"board", &t.boardTime}, {"class", &t.classTime}, {"tell", &t.tellTime}, {"spread", &t.spread}, {"feint", &t.feintChance}};
    for (const auto& f : fields) {
        auto it = w.find(f.key);
        if (it == w.end()) continue;
        if (!it->is_number()) throw std::runtime_error(std::string("watcher ") + f.key + " is not a number");
        *f.field = it->get<float>();
    }
    // Checked after all fields are read, so given values and defaults are judged together.
    if (auto problem = t.Problem()) throw std::runtime_error("watcher " + *problem);
    return t;
}
} // namespace

// Gives 0 for an empty database, which no parsed stage can have as its id.
int StageDatabase::MaxId() const {
    int best = 0;
    for (const auto& s : _stages) best = std::max(best, s.id);
    return best;
}

// The reference points into _stages, so it holds only while that vector is left unchanged.
const std::string& StageDatabase::GetMainStage(int id) const {
    for (const auto& s : _stages)
        if (s.id == id) return s._mainStage;
    throw std::out_of_range("StageDatabase: no stage with id " + std::to_string(id));
}

std::optional<WatcherTiming> StageDatabase::GetWatcherTiming(int id) const {
    for (const auto& s : _stages)
        if (s.id == id) return s._watcher;
    return std::nullopt;
}

std::optional<std::string> StageDatabase::GetBonusStage(int id) const {
    for (const auto& s : _stages) {
        if (s.id != id) continue;
        if (s._bonusStage.empty()) return std::nullopt;
        // The size is passed as the upper bound, so this relies on Range leaving that bound out;
        // with 3 entries the index is 0 to 2.
        return s._bonusStage[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(s._bonusStage.size())))];
    }
    return std::nullopt;
}

std::optional<StageDatabase> StageDatabase::Parse(const std::string& text, std::string* error,
                                                  std::vector<std::string>* skipped, const PrefabCheck& isPrefab) {
    std::vector<std::string> skips;
    // Hands over the skips gathered so far as well, so a caller learns about the individual stages
    // even when nothing is returned.
    auto fail = [&](const std::string& why) -> std::optional<StageDatabase> {
        if (error) *error = why;
        if (skipped) *skipped = skips;
        return std::nullopt;
    };
    std::string unusable;
    const std::optional<nlohmann::json> records = engine::DataLimits::ParseJsonArrayField(text, "stages", unusable);
    if (!records) return fail(unusable);

    StageDatabase db;
    std::set<int> ids;
    const auto& all = *records;
    for (size_t i = 0; i < all.size(); ++i) {
        const auto& s = all[i];
        const std::string where = "stages[" + std::to_string(i) + "]";
        try {
            // Built locally and stored only after the last check, so an exception midway leaves db
            // and ids untouched.
            Utility::Scriptable::StageElement e;
            e.id = engine::DataLimits::Int(s.at("id"), "id");
            e._mainStage = s.at("main").get<std::string>();
            if (s.contains("bonus")) e._bonusStage = s.at("bonus").get<std::vector<std::string>>();
            if (s.contains("watcher")) e._watcher = ReadWatcher(s.at("watcher"));
            if (e.id < 1) throw std::runtime_error("id " + std::to_string(e.id) + " is below 1");
            if (ids.count(e.id)) throw std::runtime_error("id " + std::to_string(e.id) + " is given twice");
            if (isPrefab && !isPrefab(e._mainStage))
                throw std::runtime_error("the main stage \"" + e._mainStage + "\" is not a stage the game knows");
            if (isPrefab) {
                // The names are reported before the erase below, which removes them silently.
                for (const auto& bonus : e._bonusStage)
                    if (!isPrefab(bonus))
                        skips.push_back(where + ": the bonus stage \"" + bonus + "\" is not a stage the game knows; it is dropped");
                std::erase_if(e._bonusStage, [&](const std::string& b) { return !isPrefab(b); });
            }
            // The id is claimed only once the stage is accepted. If a first record with id 3 is
            // skipped, a later valid one with id 3 can still take its place.
            ids.insert(e.id);
            db._stages.push_back(std::move(e));
        } catch (const std::exception& ex) {
            std::string why = ex.what();
            // The JSON library puts a bracketed tag such as "[json.exception.type_error.302] "
            // before its text; only the part after it is kept. Messages thrown by the checks above
            // pass unchanged.
            if (auto at = why.find("] "); why.rfind("[json.exception", 0) == 0 && at != std::string::npos)
                why = why.substr(at + 2);
            skips.push_back(where + ": " + why + "; the stage is skipped");
        }
    }
    // Must come before the gap test, since an empty set has no last element to read.
    if (db._stages.empty())
        return fail(skips.empty() ? "the database holds no stage" : "no stage can be played (" + skips.front() + ")");

    // Stage numbers find ids 1..n; close any gap, keeping the id order.
    if (*ids.rbegin() != static_cast<int>(ids.size())) {
        std::string from;
        for (int id : ids) from += (from.empty() ? "" : ", ") + std::to_string(id);
        skips.push_back("the stage ids " + from + " are played as 1-" + std::to_string(ids.size()));
        // The ids are unique and at least 1, so they have a gap exactly when the largest differs
        // from their count. The new id is the position in the sorted set: with 2, 5 and 9, stage 5
        // becomes 2. The set itself stays as it was, so each lookup still finds the old id.
        for (auto& e : db._stages) e.id = static_cast<int>(std::distance(ids.begin(), ids.find(e.id))) + 1;
    }
    if (skipped) *skipped = skips;
    return db;
}

std::optional<StageDatabase> StageDatabase::Load(const std::string& resourcePath, std::string* error) {
    return TQUL::Loader::LoadDataFile<StageDatabase>(
        resourcePath, error, [](const std::string& text, std::string* why, std::vector<std::string>* skipped) {
            return Parse(text, why, skipped, [](const std::string& name) { return engine::Prefab::Has(name); });
        });
}

// An unknown id throws std::out_of_range from GetMainStage before anything is instantiated.
engine::GameObject* StageInstantiator::GenerateMainStageInstance(int id) const {
    return engine::Prefab::Instantiate(_stageDB.GetMainStage(id));
}

// Returns null when the stage is unknown or has no bonus stage, so callers must check. Repeated
// calls with one id may give different prefabs, as each call draws anew.
engine::GameObject* StageInstantiator::GenerateBonusStageInstance(int id) const {
    auto name = _stageDB.GetBonusStage(id);
    return name ? engine::Prefab::Instantiate(*name) : nullptr;
}

} // namespace Assets::MainGame::InGame::Stages
