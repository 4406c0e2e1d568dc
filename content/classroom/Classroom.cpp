#include "game/effects/PostEffectOutline.h"
#include "content/classroom/Classroom.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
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
#include "engine/render/WorldText.h"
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

// The box every room is: its floor, walls and ceiling. The front wall stays at kFrontWall in every
// room, so the watcher stands as far from the seat and faces the same way.
struct RoomShape {
    float halfWidth, backWall, ceiling;
};

enum class FloorStyle { Tiles, Planks };

void Shell(Transform* root, const ClassroomLook& look, RoomShape shape, FloorStyle floor, float tileSize) {
    const float halfWidth = shape.halfWidth, ceiling = shape.ceiling;
    const float depth = kFrontWall - shape.backWall, midZ = (kFrontWall + shape.backWall) * 0.5f;
    if (floor == FloorStyle::Tiles) {
        // Tiles rather than one slab, each with a grout line round it.
        const int tilesX = std::max(1, int(std::lround(2 * halfWidth / tileSize)));
        const int tilesZ = std::max(1, int(std::lround(depth / tileSize)));
        const float tileW = 2 * halfWidth / float(tilesX), tileD = depth / float(tilesZ);
        for (int i = 0; i < tilesX; ++i)
            for (int j = 0; j < tilesZ; ++j)
                Box("Floor", root, {-halfWidth + tileW * (float(i) + 0.5f), -0.01f, shape.backWall + tileD * (float(j) + 0.5f)},
                    {tileW - 0.02f, 0.02f, tileD - 0.02f}, Shade(look.floorColor, (i + j) % 2 == 0 ? 1.0f : 0.94f), kFloorOrder);
    } else {
        // Boards running away from the seat, in three shades so the grain reads.
        const int boards = std::max(1, int(std::lround(2 * halfWidth / tileSize)));
        const float boardW = 2 * halfWidth / float(boards);
        const float shades[] = {1.0f, 0.9f, 0.95f};
        for (int i = 0; i < boards; ++i)
            Box("Floor", root, {-halfWidth + boardW * (float(i) + 0.5f), -0.01f, midZ}, {boardW - 0.012f, 0.02f, depth},
                Shade(look.floorColor, shades[i % 3]), kFloorOrder);
    }
    Box("Grout", root, {0.0f, -0.03f, midZ}, {2 * halfWidth, 0.02f, depth}, Shade(look.floorColor, 0.7f), kFloorOrder - 1);
    Box("Ceiling", root, {0.0f, ceiling + 0.05f, midZ}, {2 * halfWidth, 0.1f, depth}, Shade(look.wallColor, 1.05f), kWallOrder);
    Box("FrontWall", root, {0.0f, ceiling * 0.5f, kFrontWall + 0.05f}, {2 * halfWidth, ceiling, 0.1f}, look.wallColor, kWallOrder);
    Box("BackWall", root, {0.0f, ceiling * 0.5f, shape.backWall - 0.05f}, {2 * halfWidth, ceiling, 0.1f}, look.wallColor, kWallOrder);
    Box("LeftWall", root, {-halfWidth - 0.05f, ceiling * 0.5f, midZ}, {0.1f, ceiling, depth}, Shade(look.wallColor, 0.95f), kWallOrder);
    Box("RightWall", root, {halfWidth + 0.05f, ceiling * 0.5f, midZ}, {0.1f, ceiling, depth}, Shade(look.wallColor, 0.95f), kWallOrder);
    // Skirting along the front wall anchors the floor line.
    Box("Skirting", root, {0.0f, 0.06f, kFrontWall - 0.01f}, {2 * halfWidth, 0.12f, 0.02f}, Shade(look.wallColor, 0.6f), kOnWallOrder);
}

// The board he writes on, its tray and a few lines of the lesson, centred on the front wall.
void Board(Transform* root, const ClassroomLook& look, float width) {
    auto* board = Group("Blackboard", root, {0.0f, 1.55f, kFrontWall - 0.03f});
    Transform* b = board->GetTransform();
    const float k = width / 3.5f; // the lines scale with the board
    Box("Frame", b, {0.0f, 0.0f, 0.0f}, {width, 1.3f, 0.04f}, {0.50f, 0.36f, 0.22f, 1.0f}, kOnWallOrder);
    Box("Surface", b, {0.0f, 0.0f, -0.025f}, {width - 0.2f, 1.12f, 0.01f}, look.boardColor, kOnWallOrder);
    Box("Tray", b, {0.0f, -0.66f, -0.06f}, {width - 0.2f, 0.03f, 0.1f}, {0.50f, 0.36f, 0.22f, 1.0f}, kOnWallOrder);
    const glm::vec4 chalk = Mix(look.boardColor, {1.0f, 1.0f, 1.0f, 1.0f}, 0.8f);
    const float lines[][3] = {{-1.1f, 0.35f, 1.0f}, {-0.9f, 0.12f, 1.5f}, {-0.95f, -0.1f, 1.2f}, {0.75f, 0.3f, 0.9f}, {0.9f, 0.05f, 1.1f}};
    for (auto& l : lines) Box("Chalk", b, {l[0] * k, l[1], -0.032f}, {l[2] * k, 0.035f, 0.004f}, chalk, kOnWallOrder);
    Box("ChalkStick", b, {-1.3f * k, -0.63f, -0.06f}, {0.08f, 0.015f, 0.015f}, {1, 1, 1, 1}, kOnWallOrder);
}

void WallClock(Transform* root, glm::vec3 at, float radius, bool hands) {
    auto* clock = Group("Clock", root, at, {90.0f, 0.0f, 0.0f});
    Transform* c = clock->GetTransform();
    Part("Rim", c, {0.0f, 0.0f, 0.0f}, props::CylinderMesh(radius, 0.04f, 16), {0.2f, 0.2f, 0.22f, 1.0f}, kOnWallOrder);
    Part("Dial", c, {0.0f, -0.025f, 0.0f}, props::CylinderMesh(radius * 0.85f, 0.02f, 16), {1.0f, 1.0f, 0.98f, 1.0f}, kOnWallOrder);
    if (!hands) return;
    // Ten to two: the hands stand still, the clock is part of the room.
    const glm::vec4 ink{0.1f, 0.1f, 0.12f, 1.0f};
    auto* hour = Group("HourHand", c, {0.0f, -0.04f, 0.0f}, {0.0f, 60.0f, 0.0f});
    Box("Hand", hour->GetTransform(), {0.0f, 0.0f, radius * 0.25f}, {radius * 0.07f, 0.006f, radius * 0.5f}, ink, kOnWallOrder);
    auto* minute = Group("MinuteHand", c, {0.0f, -0.045f, 0.0f}, {0.0f, -60.0f, 0.0f});
    Box("Hand", minute->GetTransform(), {0.0f, 0.0f, radius * 0.35f}, {radius * 0.05f, 0.006f, radius * 0.7f}, ink, kOnWallOrder);
}

// Words on a wall panel, facing the class.
void WallSign(Transform* root, glm::vec3 at, glm::vec2 size, const std::string& words, glm::vec4 panel, glm::vec4 ink) {
    auto* sign = Group("Sign", root, at);
    Box("Panel", sign->GetTransform(), {0.0f, 0.0f, 0.0f}, {size.x, size.y, 0.02f}, panel, kOnWallOrder);
    auto* textGo = Group("Words", sign->GetTransform(), {0.0f, 0.0f, -0.012f});
    auto* text = textGo->AddComponent<WorldText>();
    text->SetText(words);
    text->SetColor(ink);
    text->SetLineHeight(size.y * 0.6f);
    text->SetMaxWidth(size.x * 0.9f);
}

void CeilingLights(Transform* root, float ceiling, std::initializer_list<float> zs, std::initializer_list<float> xs) {
    for (float z : zs)
        for (float x : xs) {
            auto* light = Box("Light", root, {x, ceiling - 0.03f, z}, {0.3f, 0.04f, 1.3f}, {1.0f, 1.0f, 0.96f, 1.0f}, kWallOrder);
            light->GetComponent<MeshRenderer>()->material->unlit = true;
        }
}

// A small fixed scatter for what repeats (books, bottles), so every build of a room is the same
// and the game's own random sequence is left alone.
struct Scatter {
    uint32_t state;
    float Next() {
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / float(1u << 24);
    }
};

// ---- the classroom

void Room(Transform* root, const ClassroomLook& look) {
    Shell(root, look, {kRoomHalfWidth, kBackWall, kCeiling}, FloorStyle::Tiles, 1.2f);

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

    Board(root, look, 3.5f);
    // A clock over the board.
    WallClock(root, {1.3f, 2.6f, kFrontWall - 0.03f}, 0.2f, false);

    // The teacher's desk stands beside him, off to one side.
    auto* tdesk = Group("TeacherDesk", root, {1.35f, 0.0f, 6.0f});
    Box("Top", tdesk->GetTransform(), {0.0f, 0.76f, 0.0f}, {1.1f, 0.05f, 0.6f}, {0.55f, 0.40f, 0.26f, 1.0f});
    Box("Front", tdesk->GetTransform(), {0.0f, 0.38f, -0.28f}, {1.1f, 0.72f, 0.04f}, {0.45f, 0.32f, 0.20f, 1.0f});
    Box("Papers", tdesk->GetTransform(), {-0.2f, 0.8f, 0.0f}, {0.3f, 0.04f, 0.22f}, {0.98f, 0.98f, 0.95f, 1.0f});

    CeilingLights(root, kCeiling, {1.0f, 4.5f}, {-1.5f, 1.5f});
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

// Where a row of long tables or benches stands across the room: the player's row (0) in one piece,
// the rows ahead either side of an aisle down the middle, so the floor there shows his cone.
struct Span {
    float from, to;
    float Middle() const { return (from + to) * 0.5f; }
    float Width() const { return to - from; }
};

std::vector<Span> RowSpans(int row, float half, float aisleHalf) {
    if (row == 0) return {{-half, half}};
    return {{-half, -aisleHalf}, {aisleHalf, half}};
}

// ---- the library: narrow and tall, bookcases down the walls, long tables with lamps

// A bookcase standing against a wall; `facing` turns it about y (0: its open side towards -z).
void Bookcase(Transform* root, glm::vec3 at, float facing, float width, float height, Scatter& scatter) {
    auto* caseGo = Group("Bookcase", root, at, {0.0f, facing, 0.0f});
    Transform* c = caseGo->GetTransform();
    const glm::vec4 wood{0.42f, 0.27f, 0.16f, 1.0f}, back{0.30f, 0.19f, 0.11f, 1.0f};
    const float depth = 0.34f;
    Box("Back", c, {0.0f, height * 0.5f, depth * 0.5f - 0.01f}, {width, height, 0.02f}, back);
    for (float x : {-width * 0.5f + 0.015f, width * 0.5f - 0.015f})
        Box("Side", c, {x, height * 0.5f, 0.0f}, {0.03f, height, depth}, wood);
    Box("Top", c, {0.0f, height - 0.02f, 0.0f}, {width, 0.04f, depth}, wood);
    static const glm::vec4 spines[] = {{0.55f, 0.12f, 0.12f, 1}, {0.14f, 0.28f, 0.50f, 1}, {0.18f, 0.40f, 0.24f, 1},
                                       {0.78f, 0.62f, 0.28f, 1}, {0.36f, 0.20f, 0.40f, 1}, {0.86f, 0.82f, 0.72f, 1},
                                       {0.22f, 0.22f, 0.26f, 1}, {0.70f, 0.36f, 0.18f, 1}};
    const int shelves = int(height / 0.42f);
    const float step = (height - 0.06f) / float(shelves);
    for (int s = 0; s < shelves; ++s) {
        const float y = 0.04f + step * float(s);
        Box("Shelf", c, {0.0f, y, 0.0f}, {width - 0.04f, 0.025f, depth - 0.02f}, wood);
        // Books stand in runs of a few spines each, so a shelf is a handful of boxes.
        float x = -width * 0.5f + 0.035f;
        while (true) {
            const float run = 0.12f + 0.16f * scatter.Next();
            if (x + run > width * 0.5f - 0.035f) break;
            const float tall = std::min(step - 0.06f, 0.22f + 0.1f * scatter.Next());
            const glm::vec4 colour = spines[int(scatter.Next() * 8.0f) % 8];
            Box("Books", c, {x + run * 0.5f, y + 0.0125f + tall * 0.5f, -0.02f}, {run - 0.006f, tall, depth - 0.08f}, colour);
            x += run + (scatter.Next() < 0.2f ? 0.05f : 0.0f);
        }
    }
}

void LibraryRoom(Transform* root, const ClassroomLook& look, RoomShape shape) {
    Shell(root, look, shape, FloorStyle::Planks, 0.22f);
    Scatter scatter{7u};
    const float h = shape.ceiling - 0.5f;
    // The front wall is shelves either side of the notice board he pins the reading list on.
    for (float x : {-1.55f, 1.55f}) Bookcase(root, {x, 0.0f, kFrontWall - 0.17f}, 0.0f, 0.9f, h, scatter);
    // Down both walls, facing the aisle.
    for (float z = 1.2f; z < kFrontWall - 0.6f; z += 1.2f) {
        Bookcase(root, {-shape.halfWidth + 0.17f, 0.0f, z}, -90.0f, 1.15f, h, scatter);
        Bookcase(root, {shape.halfWidth - 0.17f, 0.0f, z}, 90.0f, 1.15f, h, scatter);
    }
    // The notice board: cork in a dark frame, sheets pinned up, a card of rules above.
    auto* board = Group("NoticeBoard", root, {0.0f, 1.55f, kFrontWall - 0.03f});
    Transform* b = board->GetTransform();
    Box("Frame", b, {0.0f, 0.0f, 0.0f}, {2.0f, 1.3f, 0.04f}, {0.30f, 0.19f, 0.11f, 1.0f}, kOnWallOrder);
    Box("Cork", b, {0.0f, 0.0f, -0.025f}, {1.84f, 1.14f, 0.01f}, Mix({0.74f, 0.56f, 0.36f, 1.0f}, look.boardColor, 0.15f), kOnWallOrder);
    const float sheets[][4] = {{-0.62f, 0.22f, 0.42f, 0.55f}, {-0.1f, 0.28f, 0.36f, 0.46f}, {0.45f, 0.16f, 0.5f, 0.36f},
                               {-0.38f, -0.3f, 0.5f, 0.36f}, {0.3f, -0.28f, 0.4f, 0.48f}};
    const glm::vec4 paper[] = {{0.98f, 0.97f, 0.92f, 1}, {1.0f, 0.93f, 0.60f, 1}, {0.86f, 0.93f, 1.0f, 1},
                               {0.98f, 0.97f, 0.92f, 1}, {1.0f, 0.84f, 0.86f, 1}};
    for (int i = 0; i < 5; ++i)
        Box("Sheet", b, {sheets[i][0], sheets[i][1], -0.032f}, {sheets[i][2], sheets[i][3], 0.004f}, paper[i], kOnWallOrder);
    WallSign(root, {0.0f, 2.55f, kFrontWall - 0.03f}, {1.3f, 0.3f}, "QUIET PLEASE", {0.20f, 0.30f, 0.24f, 1.0f},
             {0.96f, 0.92f, 0.78f, 1.0f});

    // Long reading tables across the room, a green lamp on each between two places. The player's
    // table runs right across; the ones ahead leave an aisle down the middle, where his cone shows
    // on the floor.
    const glm::vec4 wood{0.52f, 0.34f, 0.20f, 1.0f}, shade{0.10f, 0.42f, 0.26f, 1.0f}, brass{0.78f, 0.64f, 0.30f, 1.0f};
    const float half = shape.halfWidth - 0.55f;
    int variant = 1;
    for (int row = 0; row < 3; ++row) {
        const float z = 1.9f * float(row);
        for (const Span& span : RowSpans(row, half, 0.4f)) {
            auto* table = Group("ReadingTable", root, {span.Middle(), 0.0f, z + 0.45f});
            Transform* t = table->GetTransform();
            const float w = span.Width();
            Box("Top", t, {0.0f, kDeskTop - 0.02f, 0.0f}, {w, 0.04f, 0.8f}, wood);
            Box("Apron", t, {0.0f, kDeskTop - 0.09f, 0.0f}, {w - 0.1f, 0.1f, 0.7f}, Shade(wood, 0.8f));
            for (float x : {-w * 0.5f + 0.06f, w * 0.5f - 0.06f})
                for (float dz : {-0.33f, 0.33f})
                    Box("Leg", t, {x, (kDeskTop - 0.04f) * 0.5f, dz}, {0.06f, kDeskTop - 0.04f, 0.06f}, Shade(wood, 0.7f));
        }
        for (float x : {-1.0f, 1.0f}) {
            // Lamps stand on the far edge between two places, off the middle, so the view to the
            // board stays clear.
            Part("LampFoot", root, {x, kDeskTop + 0.01f, z + 0.75f}, props::CylinderMesh(0.06f, 0.02f, 10), brass);
            Box("LampStem", root, {x, kDeskTop + 0.16f, z + 0.75f}, {0.015f, 0.3f, 0.015f}, brass);
            Box("LampShade", root, {x, kDeskTop + 0.32f, z + 0.69f}, {0.3f, 0.07f, 0.13f}, shade);
        }
        for (float x : {-1.3f, -0.7f, 0.7f, 1.3f}) {
            if (std::abs(x) > half - 0.2f) continue;
            const glm::vec3 seat{x, 0.0f, z};
            auto* chair = Group("Chair", root, seat + glm::vec3(0.0f, 0.0f, -0.05f));
            Box("Seat", chair->GetTransform(), {0.0f, 0.44f, 0.0f}, {0.40f, 0.03f, 0.38f}, wood);
            Box("Back", chair->GetTransform(), {0.0f, 0.72f, -0.18f}, {0.40f, 0.34f, 0.03f}, Shade(wood, 0.85f));
            Classmate(root, seat, variant++);
        }
    }
    // The librarian's counter, off to one side of the board.
    auto* counter = Group("Counter", root, {1.35f, 0.0f, 6.0f});
    Box("Top", counter->GetTransform(), {0.0f, 0.92f, 0.0f}, {1.0f, 0.05f, 0.55f}, wood);
    Box("Front", counter->GetTransform(), {0.0f, 0.46f, -0.25f}, {1.0f, 0.9f, 0.05f}, Shade(wood, 0.75f));
    Box("Returns", counter->GetTransform(), {-0.2f, 1.0f, 0.05f}, {0.3f, 0.12f, 0.22f}, {0.55f, 0.12f, 0.12f, 1.0f});
}

// ---- the exam hall: wide and high, single desks well apart, a big clock, high windows

void ExamHallRoom(Transform* root, const ClassroomLook& look, RoomShape shape) {
    Shell(root, look, shape, FloorStyle::Planks, 0.3f);
    // Court lines painted on the boards: the hall is the sports hall on other days.
    const glm::vec4 line{0.95f, 0.85f, 0.30f, 1.0f};
    for (float x : {-5.2f, 5.2f}) Box("CourtLine", root, {x, 0.001f, 2.0f}, {0.06f, 0.004f, 10.6f}, line, kFloorOrder + 1);
    Box("CourtLine", root, {0.0f, 0.001f, 5.6f}, {10.4f, 0.004f, 0.06f}, line, kFloorOrder + 1);
    // A row of high windows across the front wall, clear of the board and the clock.
    const glm::vec4 frame{0.92f, 0.92f, 0.90f, 1.0f};
    for (int i = 0; i < 11; ++i) {
        const float x = -5.0f + 1.0f * float(i);
        auto* win = Group("HighWindow", root, {x, 3.2f, kFrontWall - 0.01f});
        Box("Sky", win->GetTransform(), {0.0f, 0.12f, 0.0f}, {0.8f, 0.3f, 0.02f}, look.skyTop, kOnWallOrder);
        Box("SkyLow", win->GetTransform(), {0.0f, -0.16f, 0.0f}, {0.8f, 0.26f, 0.02f}, look.skyBottom, kOnWallOrder);
        Box("Sill", win->GetTransform(), {0.0f, -0.32f, -0.04f}, {0.9f, 0.04f, 0.08f}, frame, kOnWallOrder);
        Box("Bar", win->GetTransform(), {0.0f, 0.0f, -0.02f}, {0.03f, 0.6f, 0.04f}, frame, kOnWallOrder);
    }
    Board(root, look, 3.5f);
    WallClock(root, {0.0f, 2.55f, kFrontWall - 0.03f}, 0.3f, true);
    WallSign(root, {-1.3f, 2.5f, kFrontWall - 0.03f}, {1.3f, 0.24f}, "EXAM IN PROGRESS", {0.72f, 0.10f, 0.12f, 1.0f},
             {1.0f, 1.0f, 1.0f, 1.0f});
    WallSign(root, {1.3f, 2.5f, kFrontWall - 0.03f}, {0.9f, 0.24f}, "SILENCE", {0.16f, 0.20f, 0.34f, 1.0f},
             {1.0f, 1.0f, 1.0f, 1.0f});

    // The invigilator's table with the papers still to hand out.
    auto* table = Group("InvigilatorTable", root, {1.9f, 0.0f, 6.1f});
    Box("Top", table->GetTransform(), {0.0f, 0.76f, 0.0f}, {1.6f, 0.05f, 0.7f}, {0.34f, 0.36f, 0.40f, 1.0f});
    Box("Cloth", table->GetTransform(), {0.0f, 0.42f, -0.33f}, {1.6f, 0.7f, 0.02f}, {0.20f, 0.26f, 0.46f, 1.0f});
    for (int i = 0; i < 3; ++i)
        Box("Papers", table->GetTransform(), {-0.5f + 0.35f * float(i), 0.8f + 0.015f * float(i), 0.0f}, {0.3f, 0.03f + 0.03f * float(i), 0.22f},
            {0.98f, 0.98f, 0.95f, 1.0f});

    // Single desks, well apart, every one with its paper and a seat number.
    const glm::vec4 wood{0.74f, 0.62f, 0.46f, 1.0f};
    int variant = 2;
    for (int row = 0; row < 4; ++row)
        for (int col = -4; col <= 4; ++col) {
            const glm::vec3 seat{1.25f * float(col), 0.0f, 1.5f * float(row)};
            Desk(root, seat, wood, row != 0 || col != 0);
            if (row != 0 || col != 0) {
                Box("Paper", root, seat + glm::vec3(0.04f, kDeskTop + 0.001f, 0.5f), {0.26f, 0.002f, 0.2f}, {0.99f, 0.99f, 0.97f, 1.0f});
            }
            Box("SeatNumber", root, seat + glm::vec3(0.24f, kDeskTop + 0.025f, 0.64f), {0.1f, 0.05f, 0.01f}, {1.0f, 1.0f, 1.0f, 1.0f});
            if (col == 0) continue;
            Classmate(root, seat, variant++);
        }
}

// ---- the science lab: long black-topped benches with sinks, stools, a fume hood

void Stool(Transform* root, glm::vec3 seat) {
    auto* stool = Group("Stool", root, seat + glm::vec3(0.0f, 0.0f, -0.05f));
    const glm::vec4 steel{0.55f, 0.57f, 0.60f, 1.0f};
    Part("Seat", stool->GetTransform(), {0.0f, 0.5f, 0.0f}, props::CylinderMesh(0.17f, 0.04f, 12), {0.16f, 0.30f, 0.52f, 1.0f});
    Box("Post", stool->GetTransform(), {0.0f, 0.25f, 0.0f}, {0.04f, 0.48f, 0.04f}, steel);
    Part("Ring", stool->GetTransform(), {0.0f, 0.2f, 0.0f}, props::CylinderMesh(0.14f, 0.02f, 12), steel);
    Part("Foot", stool->GetTransform(), {0.0f, 0.01f, 0.0f}, props::CylinderMesh(0.19f, 0.02f, 12), steel);
}

void ScienceLabRoom(Transform* root, const ClassroomLook& look, RoomShape shape) {
    Shell(root, look, shape, FloorStyle::Tiles, 0.8f);
    Board(root, look, 2.8f);
    WallClock(root, {1.0f, 2.6f, kFrontWall - 0.03f}, 0.18f, true);

    // The fume hood in the front left corner: a cabinet with a glass sash and a duct above.
    const glm::vec4 cabinet{0.86f, 0.88f, 0.86f, 1.0f}, glass{0.62f, 0.80f, 0.86f, 1.0f}, steel{0.60f, 0.62f, 0.66f, 1.0f};
    auto* hood = Group("FumeHood", root, {-2.0f, 0.0f, kFrontWall - 0.42f});
    Transform* fh = hood->GetTransform();
    Box("Base", fh, {0.0f, 0.45f, 0.0f}, {1.1f, 0.9f, 0.8f}, cabinet);
    Box("Worktop", fh, {0.0f, 0.92f, -0.02f}, {1.12f, 0.04f, 0.8f}, {0.14f, 0.15f, 0.17f, 1.0f});
    Box("Hood", fh, {0.0f, 2.05f, 0.05f}, {1.1f, 0.5f, 0.7f}, cabinet);
    Box("SideL", fh, {-0.53f, 1.45f, 0.0f}, {0.04f, 1.1f, 0.8f}, cabinet);
    Box("SideR", fh, {0.53f, 1.45f, 0.0f}, {0.04f, 1.1f, 0.8f}, cabinet);
    Box("Sash", fh, {0.0f, 1.45f, -0.38f}, {1.02f, 0.9f, 0.02f}, glass);
    Box("Handle", fh, {0.0f, 1.0f, -0.4f}, {0.8f, 0.03f, 0.03f}, steel);
    Box("Duct", fh, {0.0f, 2.3f + (shape.ceiling - 2.3f) * 0.5f, 0.15f}, {0.3f, shape.ceiling - 2.3f, 0.3f}, steel);
    // A periodic table to the right of the board: rows of coloured cells.
    auto* table = Group("PeriodicTable", root, {1.95f, 1.75f, kFrontWall - 0.015f});
    Box("Chart", table->GetTransform(), {0.0f, 0.0f, 0.0f}, {0.95f, 0.6f, 0.01f}, {0.98f, 0.98f, 0.95f, 1.0f}, kOnWallOrder);
    const glm::vec4 groups[] = {{0.95f, 0.55f, 0.45f, 1}, {0.98f, 0.80f, 0.40f, 1}, {0.60f, 0.82f, 0.55f, 1}, {0.55f, 0.70f, 0.95f, 1}};
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 12; ++c) {
            // The table's notch: the first rows hold only their ends.
            if (r < 2 && c > 1 && c < 9) continue;
            const glm::vec4 colour = groups[c < 2 ? 0 : c < 9 ? 1 : c < 11 ? 2 : 3];
            Box("Cell", table->GetTransform(), {-0.41f + 0.075f * float(c), 0.2f - 0.1f * float(r), -0.008f}, {0.065f, 0.085f, 0.004f},
                colour, kOnWallOrder);
        }
    // The teacher's demonstration bench beside him.
    auto* demo = Group("DemoBench", root, {1.35f, 0.0f, 6.0f});
    Box("Top", demo->GetTransform(), {0.0f, 0.9f, 0.0f}, {1.4f, 0.05f, 0.65f}, {0.14f, 0.15f, 0.17f, 1.0f});
    Box("Body", demo->GetTransform(), {0.0f, 0.44f, 0.0f}, {1.36f, 0.86f, 0.6f}, cabinet);
    Part("Flask", demo->GetTransform(), {-0.4f, 1.02f, 0.05f}, props::SphereMesh(0.08f, 10), {0.55f, 0.85f, 0.45f, 1.0f});
    Part("Beaker", demo->GetTransform(), {0.35f, 1.0f, 0.0f}, props::CylinderMesh(0.05f, 0.14f, 10), {0.60f, 0.75f, 0.95f, 1.0f});

    // Long benches across the room (the rows ahead either side of an aisle, as in the library);
    // each has a reagent shelf along its far edge with gas taps and a sink on the right.
    const glm::vec4 top{0.20f, 0.22f, 0.25f, 1.0f}, body{0.78f, 0.80f, 0.78f, 1.0f};
    const float half = shape.halfWidth - 0.5f;
    const glm::vec4 bottles[] = {{0.85f, 0.35f, 0.25f, 1}, {0.35f, 0.65f, 0.85f, 1}, {0.95f, 0.85f, 0.35f, 1}, {0.45f, 0.78f, 0.45f, 1}};
    Scatter scatter{11u};
    int variant = 3;
    for (int row = 0; row < 4; ++row) {
        const float z = kRowStep * float(row);
        for (const Span& span : RowSpans(row, half, 0.45f)) {
            auto* bench = Group("Bench", root, {span.Middle(), 0.0f, z + 0.45f});
            Transform* b = bench->GetTransform();
            const float w = span.Width();
            Box("Top", b, {0.0f, kDeskTop - 0.02f, 0.0f}, {w, 0.04f, 0.62f}, top);
            // Cupboards under the far half leave room for knees on the near one.
            Box("Cupboards", b, {0.0f, (kDeskTop - 0.04f) * 0.5f, 0.16f}, {w - 0.04f, kDeskTop - 0.04f, 0.28f}, body);
            for (float x : {-w * 0.5f + 0.02f, w * 0.5f - 0.02f})
                Box("End", b, {x, (kDeskTop - 0.04f) * 0.5f, 0.0f}, {0.04f, kDeskTop - 0.04f, 0.6f}, body);
            Box("ReagentShelf", b, {0.0f, kDeskTop + 0.06f, 0.27f}, {w, 0.12f, 0.08f}, {0.70f, 0.58f, 0.40f, 1.0f});
        }
        // Gas taps and bottles along the shelves, sink and tap on the right: placed from the
        // row's middle, off the aisle.
        const glm::vec3 at{0.0f, 0.0f, z + 0.45f};
        for (float x = -half + 0.5f; x < half - 0.6f; x += 0.95f) {
            if (std::abs(x) < 0.6f) continue;
            Box("GasTap", root, at + glm::vec3(x, kDeskTop + 0.15f, 0.27f), {0.03f, 0.06f, 0.03f}, {0.80f, 0.66f, 0.25f, 1.0f});
        }
        for (int i = 0; i < 5; ++i) {
            const float x = -half + 0.3f + (2 * half - 0.6f) * scatter.Next();
            if (std::abs(x) < 0.6f) continue;
            Part("Bottle", root, at + glm::vec3(x, kDeskTop + 0.17f, 0.27f), props::CylinderMesh(0.025f, 0.1f, 8), bottles[i % 4]);
        }
        const float sinkX = kColumnStep * 1.5f;
        Box("Sink", root, at + glm::vec3(sinkX, kDeskTop + 0.001f, -0.02f), {0.4f, 0.004f, 0.36f}, steel);
        Box("Drain", root, at + glm::vec3(sinkX, kDeskTop + 0.004f, -0.02f), {0.05f, 0.002f, 0.05f}, {0.2f, 0.2f, 0.22f, 1.0f});
        Box("TapPost", root, at + glm::vec3(sinkX, kDeskTop + 0.2f, 0.2f), {0.03f, 0.36f, 0.03f}, steel);
        Box("TapNeck", root, at + glm::vec3(sinkX, kDeskTop + 0.37f, 0.1f), {0.03f, 0.03f, 0.2f}, steel);
        for (int col = -2; col <= 2; ++col) {
            const glm::vec3 seat{kColumnStep * float(col), 0.0f, z};
            // No stool in the player's place (his eyes are there) nor in the aisle ahead.
            if (col != 0) Stool(root, seat);
            if (col == 0) continue;
            Classmate(root, seat, variant++);
        }
    }
    CeilingLights(root, shape.ceiling, {1.0f, 4.2f}, {-1.4f, 1.4f});
}

RoomShape ShapeOf(RoomKind room) {
    switch (room) {
    case RoomKind::Library: return {2.2f, -2.6f, 3.8f};
    case RoomKind::ExamHall: return {6.2f, -3.4f, 4.6f};
    case RoomKind::ScienceLab: return {3.2f, -2.2f, 3.0f};
    case RoomKind::Classroom: break;
    }
    return {kRoomHalfWidth, kBackWall, kCeiling};
}

void Furnish(Transform* root, const ClassroomLook& look, RoomKind room) {
    switch (room) {
    case RoomKind::Classroom:
        Room(root, look);
        Desks(root);
        return;
    case RoomKind::Library: LibraryRoom(root, look, ShapeOf(room)); return;
    case RoomKind::ExamHall: ExamHallRoom(root, look, ShapeOf(room)); return;
    case RoomKind::ScienceLab: ScienceLabRoom(root, look, ShapeOf(room)); return;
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

ClassroomRefs BuildClassroom(Scene& scene, const ClassroomLook& look, RoomKind room) {
    return BuildClassroom(scene, look, ClassroomTuning::Load(), room);
}

ClassroomRefs BuildClassroom(Scene&, const ClassroomLook& look, const ClassroomTuning& tuning, RoomKind room) {
    RenderSettings::skyTopColor = look.skyTop;
    RenderSettings::skyBottomColor = look.skyBottom;
    RenderSettings::sunDirection = glm::normalize(look.lightDirection);
    RenderSettings::sunColor = look.lightColor;
    RenderSettings::ambientLight = look.ambient;

    ClassroomRefs refs;
    auto* rootGo = GameObject::Create("Classroom");
    refs.root = rootGo;
    Transform* root = rootGo->GetTransform();
    Furnish(root, look, room);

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

    // Lift points in front of the eyes, one per template (pencil case, note, eraser, palm, ruler,
    // calculator), each turned so the inside faces the player. The calculator's cover opens to its
    // left, so it lifts a little to the right to keep case and cover in the middle.
    const glm::vec3 fwd = eyeRot * glm::vec3(0, 0, 1), up = eyeRot * glm::vec3(0, 1, 0);
    const struct {
        float distance, down, side;
    } lifts[] = {{0.44f, 0.09f, 0.0f}, {0.42f, 0.08f, 0.0f}, {0.36f, 0.07f, 0.0f},
                 {0.38f, 0.08f, 0.0f}, {0.34f, 0.07f, 0.0f}, {0.40f, 0.08f, 0.04f}};
    auto* liftGroup = Group("LiftPoints", root, {0.0f, 0.0f, 0.0f});
    for (int i = 0; i < int(std::size(lifts)); ++i) {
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
