#include "game/effects/PostEffectOutline.h"
#include "content/classroom/Classroom.h"

#include <cmath>
#include <string>
#include "content/UiKit.h"
#include "content/classroom/MarkSprites.h"
#include "content/classroom/Props.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "game/stage/CameraManager.h"
#include "game/stage/Enemy.h"
#include "game/stage/EnemySight.h"
#include "game/stage/Player.h"

using namespace engine;
using content::props::Box;
using content::props::Group;
using content::props::Part;

namespace content {
namespace {

// ---- the room's measures (metres; the player's seat is the origin, the board is ahead on +z)
constexpr float kRoomHalfWidth = 3.6f;
constexpr float kBackWall = -2.0f;
constexpr float kFrontWall = 7.6f;
constexpr float kCeiling = 3.1f;
constexpr float kDeskTop = 0.74f;
constexpr float kRowStep = 1.45f;
constexpr float kColumnStep = 0.95f;
constexpr glm::vec3 kEye{0.0f, 1.28f, -0.5f};
constexpr float kPitch = 13.0f; // degrees down
constexpr float kFov = 58.0f;
constexpr glm::vec3 kWatcherAt{0.0f, 0.0f, 6.55f};

// Drawing order groups: the floor first, then the cone on it, then walls, then what hangs on them.
constexpr int kFloorOrder = -4;
constexpr int kWallOrder = -2;
constexpr int kOnWallOrder = -1;

glm::vec4 Shade(glm::vec4 c, float f) { return {glm::vec3(c) * f, c.a}; }
glm::vec4 Mix(glm::vec4 a, glm::vec4 b, float t) { return a + (b - a) * t; }

void Desk(Transform* parent, glm::vec3 seat, glm::vec4 wood, bool withChair) {
    auto* desk = Group("Desk", parent, seat + glm::vec3(0.0f, 0.0f, 0.45f));
    Transform* d = desk->GetTransform();
    Box("Top", d, {0.0f, kDeskTop - 0.015f, 0.0f}, {0.64f, 0.03f, 0.46f}, wood);
    for (float x : {-0.29f, 0.29f})
        for (float z : {-0.19f, 0.19f})
            Box("Leg", d, {x, (kDeskTop - 0.03f) * 0.5f, z}, {0.03f, kDeskTop - 0.03f, 0.03f}, {0.30f, 0.32f, 0.35f, 1.0f});
    if (!withChair) return;
    auto* chair = Group("Chair", parent, seat + glm::vec3(0.0f, 0.0f, -0.05f));
    Transform* c = chair->GetTransform();
    Box("Seat", c, {0.0f, 0.44f, 0.0f}, {0.40f, 0.03f, 0.38f}, wood);
    Box("Back", c, {0.0f, 0.70f, -0.18f}, {0.40f, 0.26f, 0.025f}, wood);
    for (float x : {-0.17f, 0.17f})
        Box("ChairLeg", c, {x, 0.22f, 0.0f}, {0.025f, 0.44f, 0.34f}, {0.30f, 0.32f, 0.35f, 1.0f});
}

// A seated classmate, bent over the paper.
void Classmate(Transform* parent, glm::vec3 seat, int variant) {
    static const glm::vec4 hair[] = {{0.08f, 0.07f, 0.07f, 1}, {0.30f, 0.18f, 0.10f, 1}, {0.14f, 0.10f, 0.08f, 1},
                                     {0.55f, 0.38f, 0.20f, 1}};
    static const glm::vec4 uniform[] = {{0.14f, 0.18f, 0.32f, 1}, {0.18f, 0.20f, 0.24f, 1}, {0.95f, 0.95f, 0.96f, 1},
                                        {0.20f, 0.30f, 0.25f, 1}};
    const glm::vec4 skin{0.95f, 0.78f, 0.63f, 1.0f};
    auto* kid = Group("Classmate", parent, seat + glm::vec3(0.0f, 0.0f, 0.0f), {8.0f, 0.0f, 0.0f});
    Transform* k = kid->GetTransform();
    Box("Torso", k, {0.0f, 0.72f, 0.0f}, {0.34f, 0.50f, 0.20f}, uniform[variant % 4]);
    Part("Head", k, {0.0f, 1.10f, 0.03f}, props::SphereMesh(0.11f), skin);
    Part("Hair", k, {0.0f, 1.14f, -0.02f}, props::SphereMesh(0.115f), hair[(variant / 2 + variant) % 4]);
    for (float x : {-0.2f, 0.2f})
        Box("Arm", k, {x, 0.80f, 0.18f}, {0.09f, 0.09f, 0.34f}, uniform[variant % 4]);
}

void Room(Transform* root, const ClassroomLook& look) {
    const float depth = kFrontWall - kBackWall, midZ = (kFrontWall + kBackWall) * 0.5f;
    // Tiles rather than one slab, each with a grout line round it.
    const int tilesX = 6, tilesZ = 8;
    const float tileW = 2 * kRoomHalfWidth / tilesX, tileD = depth / tilesZ;
    for (int i = 0; i < tilesX; ++i)
        for (int j = 0; j < tilesZ; ++j)
            Box("Floor", root, {-kRoomHalfWidth + tileW * (float(i) + 0.5f), -0.01f, kBackWall + tileD * (float(j) + 0.5f)},
                {tileW - 0.02f, 0.02f, tileD - 0.02f}, Shade(look.floorColor, (i + j) % 2 == 0 ? 1.0f : 0.94f), kFloorOrder);
    Box("Grout", root, {0.0f, -0.03f, midZ}, {2 * kRoomHalfWidth, 0.02f, depth}, Shade(look.floorColor, 0.7f), kFloorOrder - 1);
    Box("Ceiling", root, {0.0f, kCeiling + 0.05f, midZ}, {2 * kRoomHalfWidth, 0.1f, depth}, Shade(look.wallColor, 1.05f), kWallOrder);
    Box("FrontWall", root, {0.0f, kCeiling * 0.5f, kFrontWall + 0.05f}, {2 * kRoomHalfWidth, kCeiling, 0.1f}, look.wallColor, kWallOrder);
    Box("BackWall", root, {0.0f, kCeiling * 0.5f, kBackWall - 0.05f}, {2 * kRoomHalfWidth, kCeiling, 0.1f}, look.wallColor, kWallOrder);
    Box("LeftWall", root, {-kRoomHalfWidth - 0.05f, kCeiling * 0.5f, midZ}, {0.1f, kCeiling, depth}, Shade(look.wallColor, 0.95f), kWallOrder);
    Box("RightWall", root, {kRoomHalfWidth + 0.05f, kCeiling * 0.5f, midZ}, {0.1f, kCeiling, depth}, Shade(look.wallColor, 0.95f), kWallOrder);
    // Skirting along the front wall anchors the floor line.
    Box("Skirting", root, {0.0f, 0.06f, kFrontWall - 0.01f}, {2 * kRoomHalfWidth, 0.12f, 0.02f}, Shade(look.wallColor, 0.6f), kOnWallOrder);

    // Windows down the left wall show the sky.
    const glm::vec4 frame{0.92f, 0.92f, 0.90f, 1.0f};
    for (int i = 0; i < 3; ++i) {
        float z = 0.2f + 2.3f * float(i);
        auto* win = Group("Window", root, {-kRoomHalfWidth + 0.01f, 1.65f, z});
        Transform* w = win->GetTransform();
        Box("Sky", w, {0.0f, 0.3f, 0.0f}, {0.02f, 0.6f, 1.5f}, look.skyTop, kOnWallOrder);
        Box("SkyLow", w, {0.0f, -0.3f, 0.0f}, {0.02f, 0.6f, 1.5f}, look.skyBottom, kOnWallOrder);
        Box("Sill", w, {0.05f, -0.62f, 0.0f}, {0.12f, 0.05f, 1.6f}, frame, kOnWallOrder);
        Box("Top", w, {0.03f, 0.62f, 0.0f}, {0.06f, 0.05f, 1.6f}, frame, kOnWallOrder);
        for (float dz : {-0.77f, 0.0f, 0.77f})
            Box("Mullion", w, {0.03f, 0.0f, dz}, {0.06f, 1.2f, 0.05f}, frame, kOnWallOrder);
    }
    // A door and a notice board on the right.
    Box("Door", root, {kRoomHalfWidth - 0.01f, 1.0f, 5.6f}, {0.04f, 2.0f, 0.95f}, {0.55f, 0.38f, 0.22f, 1.0f}, kOnWallOrder);
    Box("Notices", root, {kRoomHalfWidth - 0.01f, 1.5f, 2.2f}, {0.03f, 0.9f, 1.6f}, {0.72f, 0.55f, 0.36f, 1.0f}, kOnWallOrder);
    const glm::vec4 notes[] = {{1.0f, 0.95f, 0.6f, 1}, {0.9f, 0.95f, 1.0f, 1}, {1.0f, 0.85f, 0.88f, 1}};
    for (int i = 0; i < 3; ++i)
        Box("Notice", root, {kRoomHalfWidth - 0.04f, 1.55f + 0.12f * float(i % 2), 1.7f + 0.45f * float(i)},
            {0.01f, 0.32f, 0.3f}, notes[i], kOnWallOrder);

    // The board, its chalk tray and a few lines of the lesson on it.
    auto* board = Group("Blackboard", root, {0.0f, 1.55f, kFrontWall - 0.03f});
    Transform* b = board->GetTransform();
    Box("Frame", b, {0.0f, 0.0f, 0.0f}, {3.5f, 1.3f, 0.04f}, {0.50f, 0.36f, 0.22f, 1.0f}, kOnWallOrder);
    Box("Surface", b, {0.0f, 0.0f, -0.025f}, {3.3f, 1.12f, 0.01f}, look.boardColor, kOnWallOrder);
    Box("Tray", b, {0.0f, -0.66f, -0.06f}, {3.3f, 0.03f, 0.1f}, {0.50f, 0.36f, 0.22f, 1.0f}, kOnWallOrder);
    const glm::vec4 chalk = Mix(look.boardColor, {1.0f, 1.0f, 1.0f, 1.0f}, 0.8f);
    const float lines[][3] = {{-1.1f, 0.35f, 1.0f}, {-0.9f, 0.12f, 1.5f}, {-0.95f, -0.1f, 1.2f}, {0.75f, 0.3f, 0.9f}, {0.9f, 0.05f, 1.1f}};
    for (auto& l : lines) Box("Chalk", b, {l[0], l[1], -0.032f}, {l[2], 0.035f, 0.004f}, chalk, kOnWallOrder);
    Box("ChalkStick", b, {-1.3f, -0.63f, -0.06f}, {0.08f, 0.015f, 0.015f}, {1, 1, 1, 1}, kOnWallOrder);

    // A clock over the board.
    auto* clock = Group("Clock", root, {1.3f, 2.6f, kFrontWall - 0.03f}, {90.0f, 0.0f, 0.0f});
    Part("Rim", clock->GetTransform(), {0.0f, 0.0f, 0.0f}, props::CylinderMesh(0.2f, 0.04f, 16), {0.2f, 0.2f, 0.22f, 1.0f}, kOnWallOrder);
    Part("Dial", clock->GetTransform(), {0.0f, -0.025f, 0.0f}, props::CylinderMesh(0.17f, 0.02f, 16), {1.0f, 1.0f, 0.98f, 1.0f}, kOnWallOrder);

    // The teacher's desk stands beside him, off to one side.
    auto* tdesk = Group("TeacherDesk", root, {1.35f, 0.0f, 6.0f});
    Box("Top", tdesk->GetTransform(), {0.0f, 0.76f, 0.0f}, {1.1f, 0.05f, 0.6f}, {0.55f, 0.40f, 0.26f, 1.0f});
    Box("Front", tdesk->GetTransform(), {0.0f, 0.38f, -0.28f}, {1.1f, 0.72f, 0.04f}, {0.45f, 0.32f, 0.20f, 1.0f});
    Box("Papers", tdesk->GetTransform(), {-0.2f, 0.8f, 0.0f}, {0.3f, 0.04f, 0.22f}, {0.98f, 0.98f, 0.95f, 1.0f});

    // Ceiling lights.
    for (float z : {1.0f, 4.5f})
        for (float x : {-1.5f, 1.5f}) {
            auto* light = Box("Light", root, {x, kCeiling - 0.03f, z}, {0.3f, 0.04f, 1.3f}, {1.0f, 1.0f, 0.96f, 1.0f}, kWallOrder);
            light->GetComponent<MeshRenderer>()->material->unlit = true;
        }
}

void Desks(Transform* root) {
    const glm::vec4 wood{0.78f, 0.60f, 0.40f, 1.0f};
    int variant = 0;
    for (int row = 0; row < 4; ++row)
        for (int col = -3; col <= 3; ++col) {
            glm::vec3 seat{kColumnStep * float(col), 0.0f, kRowStep * float(row)};
            if (std::abs(seat.x) > kRoomHalfWidth - 0.4f) continue;
            // The player sits in their own chair: the eye is above it.
            Desk(root, seat, wood, row != 0 || col != 0);
            // The player's own seat and the desks straight ahead stay empty, so he can see the board.
            if (col == 0) continue;
            Classmate(root, seat, variant++);
        }
}

Enemy* Watcher(Transform* root, const ClassroomLook& look, const ClassroomTuning& tuning, EnemySight** sightOut) {
    const glm::vec4 suit{0.28f, 0.30f, 0.36f, 1.0f}, shirt{0.92f, 0.92f, 0.95f, 1.0f}, skin{0.93f, 0.76f, 0.60f, 1.0f};
    const glm::vec4 hair{0.62f, 0.62f, 0.64f, 1.0f}, ink{0.1f, 0.1f, 0.12f, 1.0f};
    auto* go = Group("Watcher", root, kWatcherAt);
    auto* bodyGo = Group("Body", go->GetTransform(), {0.0f, 0.0f, 0.0f});
    Transform* body = bodyGo->GetTransform();
    // His front is the body's +z: the board while BACK, the class once turned (IDLE).
    for (float x : {-0.1f, 0.1f}) {
        Box("Leg", body, {x, 0.45f, 0.0f}, {0.14f, 0.9f, 0.16f}, {0.20f, 0.21f, 0.25f, 1.0f});
        Box("Shoe", body, {x, 0.03f, 0.04f}, {0.15f, 0.06f, 0.26f}, {0.1f, 0.08f, 0.07f, 1.0f});
    }
    Box("Jacket", body, {0.0f, 1.22f, 0.0f}, {0.50f, 0.66f, 0.28f}, suit);
    Box("Shirt", body, {0.0f, 1.36f, 0.142f}, {0.16f, 0.36f, 0.005f}, shirt);
    Box("Tie", body, {0.0f, 1.30f, 0.146f}, {0.05f, 0.30f, 0.005f}, {0.75f, 0.12f, 0.14f, 1.0f});
    auto* head = Group("Head", body, {0.0f, 1.58f, 0.0f});
    Transform* h = head->GetTransform();
    Part("Neck", h, {0.0f, 0.02f, 0.0f}, props::CylinderMesh(0.06f, 0.08f, 10), skin);
    Part("Face", h, {0.0f, 0.17f, 0.0f}, props::SphereMesh(0.16f, 14), skin);
    Part("Hair", h, {0.0f, 0.19f, -0.045f}, props::SphereMesh(0.165f, 14), hair);
    for (float x : {-0.06f, 0.06f}) {
        Box("Lens", h, {x, 0.19f, 0.152f}, {0.065f, 0.04f, 0.006f}, ink);
        Part("Ear", h, {x * 2.6f, 0.17f, 0.0f}, props::SphereMesh(0.035f, 8), skin);
    }
    Box("Bridge", h, {0.0f, 0.19f, 0.155f}, {0.06f, 0.01f, 0.01f}, ink);
    Box("Moustache", h, {0.0f, 0.1f, 0.15f}, {0.09f, 0.02f, 0.02f}, hair);
    for (int side = -1; side <= 1; side += 2) {
        auto* arm = Group(side < 0 ? "ArmL" : "ArmR", body, {0.31f * float(side), 1.5f, 0.0f});
        Box("Sleeve", arm->GetTransform(), {0.0f, -0.3f, 0.0f}, {0.12f, 0.62f, 0.14f}, suit);
        Part("Hand", arm->GetTransform(), {0.0f, -0.66f, 0.0f}, props::SphereMesh(0.06f, 8), skin);
    }

    // The cone on the floor turns with his body.
    auto* sightGo = Group("Sight", body, {0.0f, 0.015f, 0.1f});
    auto* sight = sightGo->AddComponent<EnemySight>();
    sight->_angle = tuning.sightAngle;
    sight->_length = tuning.sightLength;
    sight->_triangleCount = 24;
    // The cone is drawn as floor, under the desks and behind the walls: with no depth test a
    // truly transparent mesh would be painted over everything. Its colours are the light it
    // casts mixed into this room's floor, so it still reads as translucent.
    const glm::vec4 lit = Shade(look.floorColor, 1.15f);
    sight->_outFov = Mix(lit, {1.0f, 0.93f, 0.35f, 1.0f}, 0.55f);
    sight->_inFov = Mix(lit, {1.0f, 0.10f, 0.08f, 1.0f}, 0.7f);
    sight->_outFov.a = sight->_inFov.a = 1.0f;
    auto* cone = Group("Cone", sightGo->GetTransform(), {0.0f, 0.0f, 0.0f});
    auto coneMat = Material::Create(sight->_outFov);
    coneMat->unlit = true;
    coneMat->doubleSided = true;
    sight->_renderer = MeshRenderer::Add(cone, sight->CreateMesh(), coneMat);
    // Over the floor tiles, under everything standing on them.
    sight->_renderer->sortingOrder = kFloorOrder + 1;
    sight->_meshFilter = cone->GetComponent<MeshFilter>();
    *sightOut = sight;

    // Signs stay upright whichever way he faces. The question mark sits beside his head, over
    // the board and clear of the question balloon, where the player's eyes already are.
    auto* question = Group("Question", go->GetTransform(), {-0.52f, 1.66f, 0.0f});
    question->AddComponent<SpriteRenderer>(marks::QuestionBubble())->sortingOrder = 5;
    question->SetActive(false);
    auto* cautionAnchor = Group("CautionAnchor", go->GetTransform(), {0.0f, 2.25f, 0.0f});
    auto* caution = Group("Caution", cautionAnchor->GetTransform(), {0.0f, -0.5f, 0.0f});
    caution->GetTransform()->SetLocalScale(glm::vec3(0.01f));
    caution->AddComponent<SpriteRenderer>(marks::CautionSign())->sortingOrder = 6;

    auto* enemy = go->AddComponent<Enemy>();
    enemy->Sight = sight;
    enemy->_backTime = tuning.backTime;
    enemy->_forwardTime = tuning.forwardTime;
    enemy->_tellTime = tuning.tellTime;
    enemy->_animator = ui::AddAnimator(go, "Watcher");
    enemy->_caution = caution->GetTransform();
    enemy->_effQuestion = question;
    return enemy;
}

// A rotation whose +y faces `towards` and whose +z leans up, so what is written on an object
// (its XZ plane, top towards +z) reads upright from there.
glm::quat FacingFrom(glm::vec3 at, glm::vec3 towards) {
    glm::vec3 y = glm::normalize(towards - at);
    glm::vec3 z = glm::normalize(glm::vec3(0, 1, 0) - glm::dot(glm::vec3(0, 1, 0), y) * y);
    glm::vec3 x = glm::cross(y, z);
    return glm::quat_cast(glm::mat3(x, y, z));
}

} // namespace

ClassroomRefs BuildClassroom(Scene& scene, const ClassroomLook& look) {
    return BuildClassroom(scene, look, ClassroomTuning::Load());
}

ClassroomRefs BuildClassroom(Scene&, const ClassroomLook& look, const ClassroomTuning& tuning) {
    RenderSettings::skyTopColor = look.skyTop;
    RenderSettings::skyBottomColor = look.skyBottom;
    RenderSettings::sunDirection = glm::normalize(look.lightDirection);
    RenderSettings::sunColor = look.lightColor;
    RenderSettings::ambientLight = look.ambient;

    ClassroomRefs refs;
    auto* rootGo = GameObject::Create("Classroom");
    refs.root = rootGo;
    Transform* root = rootGo->GetTransform();
    Room(root, look);
    Desks(root);

    // ---- cameras: the real one follows the live virtual camera
    const glm::quat eyeRot = Transform::EulerToQuat({kPitch, 0.0f, 0.0f});
    auto* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->GetTransform()->SetPosition(kEye);
    camGo->GetTransform()->SetRotation(eyeRot);
    auto* cam = camGo->AddComponent<Camera>();
    cam->fieldOfView = kFov;
    cam->nearClipPlane = 0.05f;
    cam->farClipPlane = 40.0f;
    cam->clearFlags = CameraClearFlags::Skybox;
    camGo->AddComponent<CameraBrain>()->blendTime = 0.6f;
    // Ink lines round the low-poly shapes: a drawn, cartoon look.
    auto* outline = camGo->AddComponent<PostEffectOutline>();
    outline->_shader = OutlineShader::Create();
    outline->_outlineColor = {0.10f, 0.08f, 0.14f, 0.6f};
    outline->_outlineThreshold = 0.02f;
    refs.mainCamera = cam;

    auto* managerGo = GameObject::Create("CameraManager", root);
    auto* manager = managerGo->AddComponent<CameraManager>();
    manager->_mainCamera = cam;
    auto* vDefault = Group("VCam Default", managerGo->GetTransform(), kEye)->AddComponent<VirtualCamera>();
    vDefault->GetTransform()->SetRotation(eyeRot);
    vDefault->fieldOfView = kFov;
    auto* vLose = Group("VCam Lose", managerGo->GetTransform(), {0.5f, 1.6f, 4.6f})->AddComponent<VirtualCamera>();
    vLose->lookAt = nullptr;
    vLose->GetTransform()->LookAt(kEye + glm::vec3(0.0f, -0.3f, 0.0f));
    vLose->fieldOfView = 45.0f;
    vLose->SetEnabled(false);
    manager->_virtualCameras = {vDefault, vLose};
    refs.cameraManager = manager;

    // ---- the player's seat and desk
    auto* seat = GameObject::Create("Seat", root);
    auto* player = seat->AddComponent<Player>();
    player->_cheatObjCamera = cam;
    player->_pullTime = tuning.pullTime;
    player->_pullCurve = tuning.pullCurve;
    player->_sphereCastRadius = tuning.sphereCastRadius;
    refs.player = player;

    const glm::vec3 deskTop{0.0f, kDeskTop, 0.45f};
    auto* two = Group("Slots Two", root, deskTop + glm::vec3(0.0f, 0.0f, -0.04f));
    Group("Slot0", two->GetTransform(), {-0.11f, 0.0f, 0.0f}, {0.0f, -5.0f, 0.0f});
    Group("Slot1", two->GetTransform(), {0.11f, 0.0f, 0.01f}, {0.0f, 6.0f, 0.0f});
    auto* three = Group("Slots Three", root, deskTop + glm::vec3(0.0f, 0.0f, -0.04f));
    Group("Slot0", three->GetTransform(), {-0.185f, 0.0f, 0.01f}, {0.0f, -6.0f, 0.0f});
    Group("Slot1", three->GetTransform(), {0.0f, 0.0f, -0.01f}, {0.0f, 2.0f, 0.0f});
    Group("Slot2", three->GetTransform(), {0.185f, 0.0f, 0.01f}, {0.0f, 7.0f, 0.0f});
    refs.slotsTwo = two->GetTransform();
    refs.slotsThree = three->GetTransform();
    // The exam paper the objects hide beside.
    Box("Exam", root, deskTop + glm::vec3(0.02f, 0.001f, 0.12f), {0.30f, 0.002f, 0.2f}, {0.99f, 0.99f, 0.97f, 1.0f});

    // Lift points in front of the eyes, one per template (pencil case, note, eraser, palm), each
    // turned so the inside faces the player.
    const glm::vec3 fwd = eyeRot * glm::vec3(0, 0, 1), up = eyeRot * glm::vec3(0, 1, 0);
    const struct {
        float distance, down, side;
    } lifts[] = {{0.44f, 0.09f, 0.0f}, {0.42f, 0.08f, 0.0f}, {0.36f, 0.07f, 0.0f}, {0.38f, 0.08f, 0.0f}};
    auto* liftGroup = Group("LiftPoints", root, {0.0f, 0.0f, 0.0f});
    for (int i = 0; i < 4; ++i) {
        glm::vec3 at = kEye + fwd * lifts[i].distance - up * lifts[i].down + glm::vec3(lifts[i].side, 0.0f, 0.0f);
        auto* lift = Group("Lift" + std::to_string(i), liftGroup->GetTransform(), at);
        lift->GetTransform()->SetRotation(FacingFrom(at, kEye));
        refs.liftPoints.push_back(lift->GetTransform());
    }

    // ---- the watcher
    EnemySight* sight = nullptr;
    refs.watcher = Watcher(root, look, tuning, &sight);
    refs.sight = sight;
    return refs;
}

} // namespace content
