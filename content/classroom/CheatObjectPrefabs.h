#pragma once
#include <string>
#include <vector>

namespace content {

// The cheat-object templates, in ObjID order: a pencil case whose lid opens, a folded note that
// unfolds, an eraser that turns over, a palm that opens. Template i lifts to the classroom's lift
// point i (ClassroomRefs::liftPoints).
const std::vector<std::string>& CheatObjectPrefabNames();
// Registers every template with engine::Prefab (safe to call again).
void RegisterCheatObjectPrefabs();

} // namespace content
