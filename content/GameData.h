#pragma once
#include <optional>
#include <string>
#include <vector>
#include "game/stage/StageLayout.h"

namespace content {

// The desk data of the main scene: the cheat-object list and the question layouts, checked
// against each other and against the templates the game builds.
struct StageData {
    CheatObjDataBase cheatObjects;
    StageLayoutDataBase layouts;
};

// Why cheat object `objId` of the list cannot be laid on a desk: outside the list, a name that is
// no cheat-object template, or a template whose animator controller cannot be used. None when it
// can.
std::optional<std::string> CheatObjectProblem(const CheatObjDataBase& objects, int objId);

// Data/CheatObjDataBase and Data/StageLayoutDataBase: layouts naming an unusable object are
// skipped with a warning; none, with `error` naming the file and the reason, when nothing is left.
std::optional<StageData> LoadStageData(std::string* error);

// The desk data the last CheckGameData read, handed over once, so the first main scene does not
// read and check the same files again; without it (or after it), read afresh as LoadStageData.
std::optional<StageData> TakeStageData(std::string* error);

// Reads every data file a run of the game needs before anything is shown: the question paper,
// the stage database, the desk data and the animator controllers the game drives. What can be
// played around is warned about (once) and skipped; what cannot comes back, one message per
// problem naming the file and the reason. Empty when the game can be played. Needs the prefabs
// registered (RegisterAll).
std::vector<std::string> CheckGameData();

} // namespace content
