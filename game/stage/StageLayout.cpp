#include "game/stage/StageLayout.h"

#include <map>
#include <set>
#include <stdexcept>
#include <nlohmann/json.hpp>
#include "engine/core/Debug.h"
#include "engine/data/DataLimits.h"
#include "engine/resources/Resources.h"

namespace {

template <class T>
std::optional<T> LoadAsset(const std::string& path, const char* what,
                           std::optional<T> (*parse)(const std::string&, std::string*)) {
    auto text = engine::Resources::LoadText(path);
    if (!text) {
        engine::Debug::LogError(std::string(what) + ": \"" + path + "\" not found");
        return std::nullopt;
    }
    std::string error;
    auto parsed = parse(*text, &error);
    if (!parsed) engine::Debug::LogError(std::string(what) + ": \"" + path + "\" is malformed: " + error);
    return parsed;
}

} // namespace

std::optional<StageLayoutDataBase> StageLayoutDataBase::Parse(const std::string& text, std::string* error) {
    try {
        const auto json = engine::DataLimits::ParseJsonOrThrow(text);
        StageLayoutDataBase db;
        std::map<int, std::set<int>> inner;
        for (const auto& l : json.at("layouts")) {
            StageLayoutElement e;
            e.ID = engine::DataLimits::Int(l.at("id"), "id");
            e.InnerID = engine::DataLimits::Int(l.at("inner"), "inner");
            const std::string layout = l.at("layout").get<std::string>();
            if (layout == "Two") e.Layout = LayoutType::Two;
            else if (layout == "Three") e.Layout = LayoutType::Three;
            else throw std::runtime_error("layout \"" + layout + "\" is neither Two nor Three");
            e.AnswerPos = l.contains("answer") ? engine::DataLimits::Int(l["answer"], "answer") : -1;
            for (const auto& o : l.at("objects")) {
                const int mark = o.contains("mark") ? engine::DataLimits::Int(o["mark"], "mark") : 1;
                if (mark < 0 || mark > 4) throw std::runtime_error("mark " + std::to_string(mark) + " is outside 0-4");
                e.Object.push_back({engine::DataLimits::Int(o.at("obj"), "obj"), static_cast<MarkType>(mark)});
            }
            const std::string where = "group " + std::to_string(e.ID) + " question " + std::to_string(e.InnerID);
            if (static_cast<int>(e.Object.size()) < e.SlotCount())
                throw std::runtime_error(where + " has fewer objects than slots");
            if (e.AnswerPos > e.SlotCount()) throw std::runtime_error(where + " puts the answer beyond its slots");
            if (!inner[e.ID].insert(e.InnerID).second) throw std::runtime_error(where + " appears twice");
            db.Layouts.push_back(std::move(e));
        }
        if (db.Layouts.empty()) throw std::runtime_error("no layouts");
        for (const auto& [group, ids] : inner) {
            int expect = 1;
            for (int id : ids)
                if (id != expect++) throw std::runtime_error("group " + std::to_string(group) + " skips a question number");
        }
        return db;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

std::optional<StageLayoutDataBase> StageLayoutDataBase::Load(const std::string& path) {
    return LoadAsset<StageLayoutDataBase>(path, "StageLayoutDataBase", &StageLayoutDataBase::Parse);
}

std::optional<CheatObjDataBase> CheatObjDataBase::Parse(const std::string& text, std::string* error) {
    try {
        const auto json = engine::DataLimits::ParseJsonOrThrow(text);
        CheatObjDataBase db;
        db.CheatObjectList = json.at("objects").get<std::vector<std::string>>();
        if (db.CheatObjectList.empty()) throw std::runtime_error("no cheat objects");
        return db;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

std::optional<CheatObjDataBase> CheatObjDataBase::Load(const std::string& path) {
    return LoadAsset<CheatObjDataBase>(path, "CheatObjDataBase", &CheatObjDataBase::Parse);
}
