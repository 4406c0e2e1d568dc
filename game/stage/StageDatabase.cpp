#include "game/stage/StageDatabase.h"

#include <algorithm>
#include <stdexcept>
#include <nlohmann/json.hpp>
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/resources/Resources.h"
#include "engine/data/DataLimits.h"

namespace Assets::MainGame::InGame::Stages {

int StageDatabase::MaxId() const {
    int best = 0;
    for (const auto& s : _stages) best = std::max(best, s.id);
    return best;
}

const std::string& StageDatabase::GetMainStage(int id) const {
    for (const auto& s : _stages)
        if (s.id == id) return s._mainStage;
    throw std::out_of_range("StageDatabase: no stage with id " + std::to_string(id));
}

std::optional<std::string> StageDatabase::GetBonusStage(int id) const {
    for (const auto& s : _stages) {
        if (s.id != id) continue;
        if (s._bonusStage.empty()) return std::nullopt;
        return s._bonusStage[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(s._bonusStage.size())))];
    }
    return std::nullopt;
}

std::optional<StageDatabase> StageDatabase::Parse(const std::string& text, std::string* error) {
    try {
        const auto json = engine::DataLimits::ParseJsonOrThrow(text);
        StageDatabase db;
        for (const auto& s : json.at("stages")) {
            Utility::Scriptable::StageElement e;
            e.id = engine::DataLimits::Int(s.at("id"), "id");
            e._mainStage = s.at("main").get<std::string>();
            if (s.contains("bonus")) e._bonusStage = s.at("bonus").get<std::vector<std::string>>();
            db._stages.push_back(std::move(e));
        }
        if (db._stages.empty()) throw std::runtime_error("the database holds no stage");
        return db;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

std::optional<StageDatabase> StageDatabase::Load(const std::string& resourcePath) {
    auto text = engine::Resources::LoadText(resourcePath);
    if (!text) {
        engine::Debug::LogError("StageDatabase: \"" + resourcePath + "\" not found");
        return std::nullopt;
    }
    std::string error;
    auto db = Parse(*text, &error);
    if (!db) engine::Debug::LogError("StageDatabase: \"" + resourcePath + "\" is malformed: " + error);
    return db;
}

engine::GameObject* StageInstantiator::GenerateMainStageInstance(int id) const {
    return engine::Prefab::Instantiate(_stageDB.GetMainStage(id));
}

engine::GameObject* StageInstantiator::GenerateBonusStageInstance(int id) const {
    auto name = _stageDB.GetBonusStage(id);
    return name ? engine::Prefab::Instantiate(*name) : nullptr;
}

} // namespace Assets::MainGame::InGame::Stages
