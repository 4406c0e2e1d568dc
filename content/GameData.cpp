/*
 * Checks the game's data before play and hands the desk data on to the main scene. CheckGameData
 * collects failures instead of stopping at the first, and leaves the desk data it loaded in a
 * static slot, which TakeStageData empties or, finding nothing, replaces with a fresh load.
 * LoadStageData reads the object list first, because the layout loader judges layouts by a verdict
 * on each object.
 */
#include "content/GameData.h"

#include <algorithm>
#include <utility>
#include "content/UiKit.h"
#include "content/classroom/CheatObjectPrefabs.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Prefab.h"
#include "engine/resources/Resources.h"
#include "framework/loader/CSVLoader.h"
#include "game/stage/MasterData.h"
#include "game/stage/StageDatabase.h"

namespace content {
namespace {

constexpr const char* kCheatObjectsPath = "Data/CheatObjDataBase";
constexpr const char* kLayoutsPath = "Data/StageLayoutDataBase";
constexpr const char* kStagesPath = "Data/StageDatabase";

// What the game's code asks of a controller by name: without these a screen waits for ever.
struct ControllerNeeds {
    const char* name;
    std::vector<const char*> parameters;
    std::vector<const char*> states;
};

// An entry with both lists empty, such as SystemMessageItem, still demands that its controller can
// be read.
const std::vector<ControllerNeeds>& NeededControllers() {
    static const std::vector<ControllerNeeds> needs = {
        {"Fade", {"FadeIn", "FadeOut"}, {}},
        {"FadeLogo", {"FadeIn", "FadeOut"}, {}},
        {"Balloon", {}, {"balloon_appear", "balloon_shake"}},
        {"Watcher", {"State"}, {"IDLE", "BACK", "CLAP", "ANGER"}},
        {"DialogMorphing", {"Open", "Close"}, {"DialogMorphingIdleHide", "DialogMorphingOpen"}},
        {"SystemMessageItem", {}, {}},
    };
    return needs;
}

// Stops at the first thing missing, so a controller adds at most one message even if it lacks
// several names.
std::optional<std::string> ControllerProblem(const ControllerNeeds& needs) {
    std::string error;
    auto ctrl = ui::ReadAnimatorController(needs.name, &error);
    if (!ctrl) return error;
    const std::string file = engine::Resources::FileName(std::string("Animators/") + needs.name);
    for (const char* p : needs.parameters)
        if (ctrl->FindParameter(p) < 0) return file + ": the parameter \"" + p + "\" the game sets is missing";
    // States are looked up in layer 0, so one that exists just in another layer counts as missing.
    for (const char* s : needs.states)
        if (ctrl->FindState(0, s) < 0) return file + ": the state \"" + s + "\" the game plays is missing";
    return std::nullopt;
}

std::optional<StageData>& CheckedStageData() {
    static std::optional<StageData> data;
    return data;
}

} // namespace

std::optional<std::string> CheatObjectProblem(const CheatObjDataBase& objects, int objId) {
    const std::string list = engine::Resources::FileName(kCheatObjectsPath);
    const auto& names = objects.CheatObjectList;
    // Ids are zero-based: with 12 objects listed, 0 to 11 pass and 12 is refused. The test must
    // come before the index below.
    if (objId < 0 || objId >= static_cast<int>(names.size()))
        return "object " + std::to_string(objId) + " is not in " + list + " (it lists " + std::to_string(names.size()) +
               ")";
    const std::string& name = names[static_cast<size_t>(objId)];
    const auto& known = CheatObjectPrefabNames();
    // Both conditions are needed: the name has to be one of the cheat objects, not just any
    // prefab, and its template has to be registered already.
    if (std::find(known.begin(), known.end(), name) == known.end() || !engine::Prefab::Has(name))
        return "object " + std::to_string(objId) + " of " + list + ", \"" + name + "\", is not a cheat object the game knows";
    // Each template drives the controller of its own name.
    std::string error;
    if (!ui::ReadAnimatorController(name, &error)) return "object " + std::to_string(objId) + " \"" + name + "\" cannot open: " + error;
    return std::nullopt;
}

std::optional<StageData> LoadStageData(std::string* error) {
    auto objects = CheatObjDataBase::Load(kCheatObjectsPath, error);
    if (!objects) return std::nullopt;
    // A template's controller is read once here, not once per layout naming it.
    std::vector<std::optional<std::string>> problems;
    // Index i holds the verdict on object i, with none meaning usable, so the whole list must be
    // covered in order.
    for (int i = 0; i < static_cast<int>(objects->CheatObjectList.size()); ++i) problems.push_back(CheatObjectProblem(*objects, i));
    // A layout may name an id outside the list. It has no stored verdict, so it goes to
    // CheatObjectProblem, which answers with the out-of-range message.
    const auto check = [&](int objId) -> std::optional<std::string> {
        if (objId >= 0 && objId < static_cast<int>(problems.size())) return problems[static_cast<size_t>(objId)];
        return CheatObjectProblem(*objects, objId);
    };
    auto layouts = StageLayoutDataBase::Load(kLayoutsPath, check, error);
    if (!layouts) return std::nullopt;
    // The objects are moved out only now, after the layout check that reads them through a
    // reference.
    return StageData{std::move(*objects), std::move(*layouts)};
}

std::optional<StageData> TakeStageData(std::string* error) {
    // The exchange resets the slot to empty. A plain move would leave it engaged around moved-from
    // data, and the next call would hand that out.
    std::optional<StageData> data = std::exchange(CheckedStageData(), std::nullopt);
    return data ? std::move(data) : LoadStageData(error);
}

std::vector<std::string> CheckGameData() {
    std::vector<std::string> fatal;
    try {
        // MasterData reports a bad file by throwing, unlike the loaders below; catching it here
        // lets the remaining checks run.
        MasterData::LoadData();
    } catch (const TQUL::Loader::CSVLoadError& e) {
        fatal.push_back(e.what());
    }
    std::string error;
    if (!Assets::MainGame::InGame::Stages::StageDatabase::Load(kStagesPath, &error)) fatal.push_back(error);
    CheckedStageData() = LoadStageData(&error);
    if (!CheckedStageData()) fatal.push_back(error);
    for (const ControllerNeeds& needs : NeededControllers())
        if (auto problem = ControllerProblem(needs)) fatal.push_back(*problem);
    return fatal;
}

} // namespace content
