#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "content/classroom/CheatObjectPrefabs.h"
#include "content/classroom/Classroom.h"
#include "content/classroom/RoomKind.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/resources/Resources.h"
#include "engine/tween/TweenSystem.h"
#include "game/stage/CheatObject.h"
#include "game/stage/Enemy.h"
#include "game/stage/EnemySight.h"
#include "game/stage/GameParams.h"
#include "game/stage/Player.h"
#include "game/stage/StageHooks.h"
#include "support/EngineTest.h"
#include "LiftHook.h"

using namespace engine;
using namespace content;

namespace {

// ---- which room a stage is sat in

TEST(RoomForStage, ThreeStagesInEachKindInTurn) {
    const struct {
        int stage;
        RoomKind room;
    } cases[] = {
        {1, RoomKind::Classroom},  {3, RoomKind::Classroom}, {4, RoomKind::Library},    {6, RoomKind::Library},
        {7, RoomKind::ExamHall},   {9, RoomKind::ExamHall},  {10, RoomKind::ScienceLab}, {12, RoomKind::ScienceLab},
        {13, RoomKind::Classroom}, {30, RoomKind::Library},  {0, RoomKind::Classroom},  {-5, RoomKind::Classroom},
    };
    for (const auto& c : cases) EXPECT_EQ(RoomForStage(c.stage), c.room) << "stage " << c.stage;
}

TEST(RoomForStage, TheThirtyStagesMeetEveryKindAndTheLabLookIsInTheLab) {
    std::set<RoomKind> met;
    for (int stage = 1; stage <= 30; ++stage) met.insert(RoomForStage(stage));
    EXPECT_EQ(met.size(), RoomKinds().size());
    // Stage 12 wears the "Science Lab" look; it should be sat in the lab.
    EXPECT_EQ(ClassroomLooks()[11].name, "Science Lab");
    EXPECT_EQ(RoomForStage(12), RoomKind::ScienceLab);
}

// ---- every room with every cheat object

struct RoomCase {
    RoomKind room;
    size_t object;
};

std::string RoomCaseName(const ::testing::TestParamInfo<RoomCase>& info) {
    return std::string(RoomName(info.param.room)) + "_" + CheatObjectPrefabNames()[info.param.object];
}

std::vector<RoomCase> EveryRoomAndObject() {
    std::vector<RoomCase> cases;
    for (RoomKind room : RoomKinds())
        for (size_t o = 0; o < CheatObjectPrefabNames().size(); ++o) cases.push_back({room, o});
    return cases;
}

// Where a segment from `a` to `b` first enters a box, as a share of its length; none: it misses.
bool SegmentHitsBox(glm::vec3 a, glm::vec3 b, glm::vec3 lo, glm::vec3 hi) {
    float t0 = 0.0f, t1 = 1.0f;
    const glm::vec3 d = b - a;
    for (int k = 0; k < 3; ++k) {
        if (std::abs(d[k]) < 1e-7f) {
            if (a[k] < lo[k] || a[k] > hi[k]) return false;
            continue;
        }
        float ta = (lo[k] - a[k]) / d[k], tb = (hi[k] - a[k]) / d[k];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    return true;
}

TEST(SegmentHitsBox, FindsWhatStandsBetween) {
    const glm::vec3 lo{-1, -1, -1}, hi{1, 1, 1};
    EXPECT_TRUE(SegmentHitsBox({-3, 0, 0}, {3, 0, 0}, lo, hi));
    EXPECT_FALSE(SegmentHitsBox({-3, 2, 0}, {3, 2, 0}, lo, hi));
    EXPECT_FALSE(SegmentHitsBox({-3, 0, 0}, {-2, 0, 0}, lo, hi)) << "stops short of the box";
    EXPECT_TRUE(SegmentHitsBox({-3, -3, 0}, {3, 3, 0}, lo, hi));
    EXPECT_FALSE(SegmentHitsBox({-3, 0, 5}, {3, 0, 5}, lo, hi));
}

class RoomTest : public cstest::EngineTest, public ::testing::WithParamInterface<RoomCase> {
protected:
    void SetUp() override {
        cstest::EngineTest::SetUp();
        Resources::SetRoot(CS_ASSETS_DIR);
        if (!World::System<TweenSystem>()) World::AddSystem(std::make_unique<TweenSystem>());
        if (!World::System<AnimatorSystem>()) World::AddSystem(std::make_unique<AnimatorSystem>());
        RegisterCheatObjectPrefabs();
        const RoomKind room = GetParam().room;
        SceneManager::Register("Room", [this, room](Scene& s) { refs = BuildClassroom(s, ClassroomLooks()[4], room); });
        SceneManager::LoadScene("Room");
        Step(2);
        ASSERT_NE(refs.player, nullptr);
        GameParams::State::Reset(0, 1, "q", "A1");
        GameParams::State::Inst->Phase = GameParams::Phase::PLAY;
        classroomtest::BindLiftPoints(refs);
        StageHooks::Current().gameFinish = [](bool) { GameParams::State::Inst->Phase = GameParams::Phase::RESULT; };
    }

    // The object of this case laid in the middle slot of three, as the answer.
    CheatObject* LayAnswer() {
        GameParams::State::Inst->CorrectObject = 1;
        GameObject* go = Prefab::Instantiate(CheatObjectPrefabNames()[GetParam().object], refs.slotsThree->GetChild(1));
        auto* obj = go ? go->GetComponent<CheatObject>() : nullptr;
        if (obj) obj->Initialize(1, 0);
        Step();
        return obj;
    }

    // Holds the object through the touch path until it is fully out and open.
    void PullOut(CheatObject* obj) {
        glm::vec3 at = refs.mainCamera->WorldToScreenPoint(obj->GetTransform()->Position() + glm::vec3(0.0f, 0.01f, 0.0f));
        TouchDown(0, {at.x, at.y});
        StepSeconds(refs.player->_pullTime + 0.3);
    }

    // Where his eyes are: between the lenses of his glasses.
    glm::vec3 WatcherEyes() const {
        Transform* lens = refs.watcher->GetTransform()->Find("Body/Head/Lens");
        return lens ? lens->Position() : refs.watcher->GetTransform()->Position() + glm::vec3(0.0f, 1.77f, 0.0f);
    }

    // Every drawn part of the room that is not the watcher (his own head holds the ray's start)
    // nor the object itself, with its world box.
    struct Solid {
        std::string name;
        glm::vec3 lo, hi;
    };
    std::vector<Solid> RoomSolids(const GameObject* except) const {
        std::vector<Solid> out;
        const GameObject* watcher = refs.watcher->GetGameObject();
        refs.root->VisitSubtree(false, [&](const GameObject* go) {
            if (go == watcher || go == except) return false;
            auto* filter = go->GetComponent<MeshFilter>();
            if (!filter || !filter->mesh || !go->GetComponent<MeshRenderer>()) return true;
            auto [lo, hi] = filter->mesh->Bounds();
            const glm::mat4 m = go->GetTransform()->LocalToWorldMatrix();
            glm::vec3 wlo(1e9f), whi(-1e9f);
            for (int c = 0; c < 8; ++c) {
                glm::vec3 p{c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, c & 4 ? hi.z : lo.z};
                glm::vec3 w = glm::vec3(m * glm::vec4(p, 1.0f));
                wlo = glm::min(wlo, w);
                whi = glm::max(whi, w);
            }
            out.push_back({go->Name(), wlo, whi});
            return true;
        });
        return out;
    }

    ClassroomRefs refs;
};

TEST_P(RoomTest, TheWatcherSeesThePulledObjectAndOnlyWhenTurned) {
    CheatObject* obj = LayAnswer();
    ASSERT_NE(obj, nullptr);
    PullOut(obj);
    ASSERT_EQ(refs.player->_selectObj.Get(), obj) << "the touch did not pull the object in this room";

    // Nothing of the room stands between his eyes and the object in the player's hand: whatever
    // he sees of the seat, he sees of the cheat.
    const glm::vec3 eyes = WatcherEyes(), held = obj->GetTransform()->Position();
    for (const Solid& s : RoomSolids(obj->GetGameObject()))
        EXPECT_FALSE(SegmentHitsBox(eyes, held, s.lo, s.hi))
            << s.name << " (" << s.lo.x << "," << s.lo.y << "," << s.lo.z << ")-(" << s.hi.x << "," << s.hi.y << "," << s.hi.z
            << ") blocks his sight of the held object";

    // The same tell and turn: facing the board he cannot see the seat, facing the class he can.
    const glm::vec3 seat = refs.player->GetTransform()->Position();
    EXPECT_FALSE(refs.sight->IsInFov(seat));
    refs.watcher->ChangeAnim(Enemy::AnimState::IDLE);
    Step(30);
    EXPECT_TRUE(refs.sight->IsInFov(seat));
    // His place and the seat's are the classroom's in every room.
    EXPECT_NEAR(glm::distance(refs.watcher->GetTransform()->Position(), seat), 6.55f, 1e-3f);
}

TEST_P(RoomTest, TheObjectLiftsAboveTheDeskIntoViewAndOpensFacingThePlayer) {
    CheatObject* obj = LayAnswer();
    ASSERT_NE(obj, nullptr);
    ASSERT_GE(obj->_liftPosIndex, 0);
    ASSERT_LT(obj->_liftPosIndex, static_cast<int>(refs.liftPoints.size()));
    Transform* lift = refs.liftPoints[static_cast<size_t>(obj->_liftPosIndex)];
    const float deskTop = refs.slotsThree->Position().y;
    EXPECT_GT(lift->Position().y, deskTop + 0.2f) << "the lift point is not above the desk";

    // Closed on the desk, the writing is hidden.
    WorldText* writing = obj->_txtAnswer.Get();
    ASSERT_NE(writing, nullptr);
    EXPECT_FALSE(writing->GetGameObject()->ActiveInHierarchy()) << "the writing shows before the object opens";

    PullOut(obj);
    ASSERT_EQ(refs.player->_selectObj.Get(), obj);
    EXPECT_LT(glm::distance(obj->GetTransform()->Position(), lift->Position()), 0.01f) << "it did not reach its lift point";
    ASSERT_TRUE(writing->GetGameObject()->ActiveInHierarchy()) << "the animator did not open it";

    // The writing faces the eye (text is drawn facing its local -z) ...
    const Transform* cam = refs.mainCamera->GetTransform();
    const glm::vec3 toEye = glm::normalize(cam->Position() - writing->GetTransform()->Position());
    const glm::vec3 facing = glm::normalize(writing->GetTransform()->TransformDirection({0.0f, 0.0f, -1.0f}));
    EXPECT_GT(glm::dot(facing, toEye), 0.9f) << "the open writing does not face the player";
    // ... and all of the open object lies in front of the camera, inside the picture.
    std::vector<std::string> outside;
    obj->GetGameObject()->VisitSubtree(false, [&](const GameObject* go) {
        auto* filter = go->GetComponent<MeshFilter>();
        if (!filter || !filter->mesh) return true;
        auto [lo, hi] = filter->mesh->Bounds();
        for (int c = 0; c < 8; ++c) {
            glm::vec3 p{c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, c & 4 ? hi.z : lo.z};
            glm::vec3 w = go->GetTransform()->TransformPoint(p);
            glm::vec3 local = cam->InverseTransformPoint(w);
            glm::vec3 s = refs.mainCamera->WorldToScreenPoint(w);
            if (local.z < refs.mainCamera->nearClipPlane || s.x < 0 || s.x > float(Screen::Width()) || s.y < 0 ||
                s.y > float(Screen::Height())) {
                outside.push_back(go->Name());
                break;
            }
        }
        return true;
    });
    EXPECT_TRUE(outside.empty()) << outside.size() << " parts leave the picture, the first " << outside.front();
}

INSTANTIATE_TEST_SUITE_P(Rooms, RoomTest, ::testing::ValuesIn(EveryRoomAndObject()), RoomCaseName);

// ---- the rooms differ in shape, not only in colour

// The extent of everything a room is built of, and how many parts it has.
struct Extent {
    glm::vec3 lo{1e9f}, hi{-1e9f};
    int parts = 0;
};

class RoomShapes : public cstest::EngineTest {};

TEST_F(RoomShapes, EachKindHasItsOwnSizeAndFurniture) {
    Resources::SetRoot(CS_ASSETS_DIR);
    std::vector<Extent> extents;
    std::vector<std::set<std::string>> furniture;
    for (RoomKind room : RoomKinds()) {
        ClassroomRefs refs;
        SceneManager::Register("Room", [&refs, room](Scene& s) { refs = BuildClassroom(s, ClassroomLooks()[0], room); });
        SceneManager::LoadScene("Room");
        Step(2);
        ASSERT_NE(refs.root, nullptr) << RoomName(room);
        Extent e;
        std::set<std::string> names;
        refs.root->VisitSubtree(false, [&](const GameObject* go) {
            names.insert(go->Name());
            auto* filter = go->GetComponent<MeshFilter>();
            if (!filter || !filter->mesh) return true;
            auto [lo, hi] = filter->mesh->Bounds();
            e.lo = glm::min(e.lo, go->GetTransform()->TransformPoint(lo));
            e.hi = glm::max(e.hi, go->GetTransform()->TransformPoint(hi));
            ++e.parts;
            return true;
        });
        extents.push_back(e);
        furniture.push_back(names);
        EXPECT_FALSE(HasLog("error")) << "building the " << RoomName(room) << " logged an error";
    }
    for (size_t i = 0; i < extents.size(); ++i)
        for (size_t j = i + 1; j < extents.size(); ++j) {
            const glm::vec3 a = extents[i].hi - extents[i].lo, b = extents[j].hi - extents[j].lo;
            EXPECT_GT(std::max({std::abs(a.x - b.x), std::abs(a.y - b.y), std::abs(a.z - b.z)}), 0.3f)
                << RoomName(RoomKinds()[i]) << " and " << RoomName(RoomKinds()[j]) << " are the same size";
            // Each holds furniture the other has not.
            std::vector<std::string> onlyI;
            std::set_difference(furniture[i].begin(), furniture[i].end(), furniture[j].begin(), furniture[j].end(),
                                std::back_inserter(onlyI));
            EXPECT_FALSE(onlyI.empty()) << RoomName(RoomKinds()[i]) << " has nothing " << RoomName(RoomKinds()[j]) << " lacks";
        }
    // A sensible draw cost: a room is a few hundred still parts, not thousands.
    for (size_t i = 0; i < extents.size(); ++i) EXPECT_LT(extents[i].parts, 1500) << RoomName(RoomKinds()[i]);
}

} // namespace
