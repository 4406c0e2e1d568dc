#pragma once
#include <vector>
#include "content/classroom/ClassroomLook.h"
#include "content/classroom/ClassroomTuning.h"
#include "content/classroom/RoomKind.h"

namespace engine {
class Camera;
class GameObject;
class Scene;
class Transform;
}
class CameraManager;
class Enemy;
class EnemySight;
class Player;

namespace content {

// What the stage and the scene controller need of a built classroom. Pointers are valid while
// the scene lives; keep them as engine::Ref across frames.
struct ClassroomRefs {
    engine::GameObject* root = nullptr;
    Player* player = nullptr; // on the seat object, whose position the watcher's cone tests
    Enemy* watcher = nullptr; // with its animator, question mark and caution mark wired
    EnemySight* sight = nullptr;
    CameraManager* cameraManager = nullptr; // virtual cameras indexed by CameraType, Default live
    engine::Camera* mainCamera = nullptr;   // also the camera touches are cast through
    // Slot groups on the player's desk: children are the slots, in order.
    engine::Transform* slotsTwo = nullptr;
    engine::Transform* slotsThree = nullptr;
    // Where pulled objects go; template i of CheatObjectPrefabNames() uses index i.
    std::vector<engine::Transform*> liftPoints;
};

// Builds a room of the given kind seen from the player's seat (portrait) into the scene being
// built, in the given look, with the watcher's timings and the pull from `tuning`. Sets the
// render settings' sky and light to the look's. The seat, the desk slots, the lift points and the
// watcher stand in the same places in every kind. Nothing built here moves but the watcher and
// his cone, so the room is still geometry the renderer draws once.
ClassroomRefs BuildClassroom(engine::Scene& scene, const ClassroomLook& look, const ClassroomTuning& tuning,
                             RoomKind room = RoomKind::Classroom);
// The same with the tuning of assets/Data/classroom_tuning.json.
ClassroomRefs BuildClassroom(engine::Scene& scene, const ClassroomLook& look, RoomKind room = RoomKind::Classroom);

} // namespace content
