#pragma once
#include <string>
#include <vector>

namespace content {

// The cheat-object templates, in ObjID order: a pencil case whose lid opens, a folded note that
// unfolds, an eraser that turns over, a palm that opens, a ruler that rolls over to its back, a
// calculator whose cover swings open. Template i lifts to the room's lift point i
// (ClassroomRefs::liftPoints). Each is built by a function of its own under its name, so a skin
// can be applied to one object by that name.
const std::vector<std::string>& CheatObjectPrefabNames();
// Registers every template with engine::Prefab (safe to call again).
void RegisterCheatObjectPrefabs();

} // namespace content
