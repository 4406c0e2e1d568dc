#pragma once
#include "content/classroom/RoomKind.h"

namespace engine { class Scene; }

namespace content {
// "MainGame": the classroom of the player's stage, the screens, and the controller that runs
// them.
void BuildMainGameScene(engine::Scene& scene);
// The stage templates ("Stage01" ...), the cheat objects and the stage's effects.
void RegisterMainGamePrefabs();
// Index into ClassroomLooks() of the room the last stage was built in (0 before any).
int LastStageLook();
// The kind of room the last stage was built in (the classroom before any).
RoomKind LastStageRoom();
} // namespace content
