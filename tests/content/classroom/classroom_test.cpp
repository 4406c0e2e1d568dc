/*
 * Tests the classroom's colour looks, the parsing of its tuning text, and a built room played
 * through touches and passing time. The room tests share ClassroomTest, whose SetUp loads the
 * scene, fills refs, opens play and records each finish in finishes. A typical test then shortens
 * the watcher's times, lays objects with Lay, aims with ScreenOf and steps frames until he turns
 * or a finish comes. TellLead and ReleaseAsHeTurns run the same room over tables of timings. Frame
 * counts assume sixty frames a second, so 60 * 5 is a limit of five seconds.
 */
#include <cmath>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "content/classroom/CheatObjectPrefabs.h"
#include "content/classroom/Classroom.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/World.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TweenSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/WorldText.h"
#include "engine/resources/Resources.h"
#include "game/stage/CameraManager.h"
#include "game/stage/CheatObject.h"
#include "game/stage/ColliderInfo.h"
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

// Sums the absolute differences of red, green and blue and leaves alpha out: (0.2, 0.5, 0.5)
// against (0.3, 0.5, 0.7) gives 0.1 + 0 + 0.2 = 0.3.
float ColourDistance(glm::vec4 a, glm::vec4 b) {
    glm::vec4 d = glm::abs(a - b);
    return d.r + d.g + d.b;
}

TEST(ClassroomLooks, AtLeastTenAndEachVisiblyDifferent) {
    const auto& looks = ClassroomLooks();
    ASSERT_GE(looks.size(), 10u);
    for (size_t i = 0; i < looks.size(); ++i)
        for (size_t j = i + 1; j < looks.size(); ++j) {
            // Four surfaces of three channels each add up here, so the limit of 0.3 equals an
            // average difference of 0.025 per channel. One strongly different surface is enough to
            // pass.
            float d = ColourDistance(looks[i].skyTop, looks[j].skyTop) + ColourDistance(looks[i].wallColor, looks[j].wallColor) +
                      ColourDistance(looks[i].boardColor, looks[j].boardColor) +
                      ColourDistance(looks[i].floorColor, looks[j].floorColor);
            EXPECT_GT(d, 0.3f) << looks[i].name << " and " << looks[j].name << " look alike";
            // The answer contrast tests build their case names from these names, and GoogleTest
            // needs parameter names to be unique.
            EXPECT_NE(looks[i].name, looks[j].name);
        }
}

// ---- tuning

struct TuningCase {
    const char* name;
    const char* json;
    float backTime, forwardTime, pullTime;
    // The pull curve is checked by this one sample at 0.5; the straight line from (0, 0) to (1, 1)
    // gives 0.5.
    float curveAtHalf;
    bool warns;
};
// PrintToStringParamName makes the test's name from this output, so each name must be unique and
// hold only letters, digits and underscores.
void PrintTo(const TuningCase& c, std::ostream* os) { *os << c.name; }

class TuningTable : public cstest::EngineTest, public ::testing::WithParamInterface<TuningCase> {};

TEST_P(TuningTable, Parse) {
    const TuningCase& c = GetParam();
    ClassroomTuning t = ClassroomTuning::Parse(c.json);
    EXPECT_FLOAT_EQ(t.backTime, c.backTime);
    EXPECT_FLOAT_EQ(t.forwardTime, c.forwardTime);
    EXPECT_FLOAT_EQ(t.pullTime, c.pullTime);
    EXPECT_NEAR(t.pullCurve.Evaluate(0.5f), c.curveAtHalf, 1e-5f);
    // Checked in both directions: a good text must leave no warning, and a refused one must not
    // fall back in silence.
    EXPECT_EQ(HasLog("classroom tuning"), c.warns);
}

// Sampled from a default tuning, so the rows below follow a change of the default curve. The
// default times 6, 2.5 and 0.8 are written out in the rows and must be changed by hand.
const float kDefaultHalf = ClassroomTuning{}.pullCurve.Evaluate(0.5f);

// One bad value refuses the whole text, not just its own key: with backTime 4 and pullTime 0 the
// expected backTime is 6, not 4. The last row likewise expects 6 although its text says 2, because
// a tellTime of 2 is not shorter than that backTime.
INSTANTIATE_TEST_SUITE_P(
    Classroom, TuningTable,
    ::testing::Values(
        TuningCase{"Everything", R"({"backTime": 4, "forwardTime": 3, "pullTime": 2, "pullCurve": [[0, 0], [1, 1]]})", 4, 3, 2, 0.5f, false},
        TuningCase{"MissingKeysKeepDefaults", R"({"backTime": 7.5})", 7.5f, 2.5f, 0.8f, kDefaultHalf, false},
        TuningCase{"Malformed", R"({"backTime": )", 6, 2.5f, 0.8f, kDefaultHalf, true},
        TuningCase{"NotAnObject", R"([1, 2])", 6, 2.5f, 0.8f, kDefaultHalf, true},
        TuningCase{"ZeroTimeIsRefusedWhole", R"({"backTime": 4, "pullTime": 0})", 6, 2.5f, 0.8f, kDefaultHalf, true},
        TuningCase{"WrongType", R"({"forwardTime": "long"})", 6, 2.5f, 0.8f, kDefaultHalf, true},
        TuningCase{"BadCurveKey", R"({"pullCurve": [[0, 0, 1]]})", 6, 2.5f, 0.8f, kDefaultHalf, true},
        TuningCase{"EmptyCurve", R"({"pullCurve": []})", 6, 2.5f, 0.8f, kDefaultHalf, true},
        TuningCase{"AWarningTooShortToReactTo", R"({"tellTime": 0.5})", 6, 2.5f, 0.8f, kDefaultHalf, true},
        TuningCase{"AWarningAsLongAsTheBoardTurn", R"({"backTime": 2, "tellTime": 2})", 6, 2.5f, 0.8f, kDefaultHalf, true}),
    ::testing::PrintToStringParamName());

TEST(ClassroomTuningFile, TheShippedFileMatchesTheDefaultsInCode) {
    // This test has no fixture to start from, so it clears the static state itself before setting
    // the asset root.
    cstest::ResetAllStatics();
    Resources::SetRoot(CS_ASSETS_DIR);
    // Asserted before the comparison, since a load that fell back to the defaults would look just
    // like a matching file.
    ASSERT_TRUE(Resources::LoadText("Data/classroom_tuning")) << "the tuning file is missing";
    ClassroomTuning shipped = ClassroomTuning::Load(), code;
    EXPECT_FLOAT_EQ(shipped.backTime, code.backTime);
    EXPECT_FLOAT_EQ(shipped.forwardTime, code.forwardTime);
    EXPECT_FLOAT_EQ(shipped.pullTime, code.pullTime);
    EXPECT_FLOAT_EQ(shipped.sphereCastRadius, code.sphereCastRadius);
    for (float t : {0.0f, 0.2f, 0.45f, 0.8f, 1.0f}) EXPECT_FLOAT_EQ(shipped.pullCurve.Evaluate(t), code.pullCurve.Evaluate(t));
}

// ---- the built room

class ClassroomTest : public cstest::EngineTest {
protected:
    // The order matters: the base set-up comes first, the prefabs are registered before any test
    // instantiates one, and the state is reset before its Inst is written to.
    void SetUp() override {
        cstest::EngineTest::SetUp();
        Resources::SetRoot(CS_ASSETS_DIR);
        // Tweens and animators, without drawing: a frame of the whole room is slow to paint and
        // nothing here looks at pixels.
        if (!World::System<TweenSystem>()) World::AddSystem(std::make_unique<TweenSystem>());
        if (!World::System<AnimatorSystem>()) World::AddSystem(std::make_unique<AnimatorSystem>());
        RegisterCheatObjectPrefabs();
        // The builder runs when the scene loads, not here, so refs holds nothing useful until the
        // steps below have passed.
        SceneManager::Register("Room", [this](Scene& s) { refs = BuildClassroom(s, ClassroomLooks()[3]); });
        SceneManager::LoadScene("Room");
        Step(2); // loaded at the end of the first frame, started in the second
        ASSERT_NE(refs.player, nullptr);
        // "A1" is the answer text that the correct object's writing is later expected to show.
        GameParams::State::Reset(0, 1, "q", "A1");
        GameParams::State::Inst->Phase = GameParams::Phase::PLAY;
        classroomtest::BindLiftPoints(refs);
        // Stands in for the stage's own ending: it notes the result and leaves PLAY, so a test can
        // see both that a finish came and how many times.
        StageHooks::Current().gameFinish = [this](bool win) {
            finishes.push_back(win);
            GameParams::State::Inst->Phase = GameParams::Phase::RESULT;
        };
    }

    // Places templates into a slot group as a stage does, answer in slot `correct`.
    std::vector<CheatObject*> Lay(Transform* slots, const std::vector<int>& templates, int correct) {
        // `templates` holds indices into CheatObjectPrefabNames, one per slot. It needs at least
        // as many entries as `slots` has children, because the loop runs over the children and
        // does not check the vector's size.
        std::vector<CheatObject*> out;
        GameParams::State::Inst->CorrectObject = correct;
        for (int i = 0; i < slots->ChildCount(); ++i) {
            GameObject* go = Prefab::Instantiate(CheatObjectPrefabNames()[static_cast<size_t>(templates[static_cast<size_t>(i)])],
                                                 slots->GetChild(i));
            auto* obj = go->GetComponent<CheatObject>();
            // The correct slot gets 0 as its second argument and the others 1 + i, so no wrong
            // object shares the answer's number: three slots with `correct` 1 get 1, 0 and 3.
            obj->Initialize(i, i == correct ? 0 : 1 + i);
            out.push_back(obj);
        }
        Step();
        return out;
    }

    // Aims 0.01 above the object's origin. The result goes to TouchDown as it is, with no flip of
    // y, so it is only right while the camera and the object stay where they are.
    glm::vec2 ScreenOf(const CheatObject* obj) const {
        glm::vec3 p = refs.mainCamera->WorldToScreenPoint(obj->GetTransform()->Position() + glm::vec3(0.0f, 0.01f, 0.0f));
        return {p.x, p.y};
    }

    ClassroomRefs refs;
    // One entry per call of the finish hook, in order. Comparing with {false} therefore demands
    // exactly one finish, and a lost one.
    std::vector<bool> finishes;
};

TEST_F(ClassroomTest, TheRefsTheStageNeedsAreWired) {
    EXPECT_EQ(Player::Inst(), refs.player);
    EXPECT_EQ(Enemy::Inst(), refs.watcher);
    EXPECT_EQ(refs.watcher->Sight.Get(), refs.sight);
    EXPECT_TRUE(refs.watcher->_animator);
    EXPECT_TRUE(refs.watcher->_caution);
    EXPECT_TRUE(refs.watcher->_effQuestion);
    EXPECT_EQ(refs.player->_cheatObjCamera.Get(), refs.mainCamera);
    EXPECT_EQ(refs.cameraManager->MainCamera(), refs.mainCamera);
    EXPECT_EQ(refs.cameraManager->_virtualCameras.size(), 2u);
    EXPECT_EQ(refs.slotsTwo->ChildCount(), 2);
    EXPECT_EQ(refs.slotsThree->ChildCount(), 3);
    EXPECT_EQ(refs.liftPoints.size(), CheatObjectPrefabNames().size());
    EXPECT_FLOAT_EQ(refs.watcher->_backTime, ClassroomTuning{}.backTime);
    EXPECT_FLOAT_EQ(refs.player->_pullTime, ClassroomTuning{}.pullTime);
    EXPECT_FALSE(HasLog("error")) << "building the room logged an error";
}

// Each template takes its turn in the same slot and is destroyed before the next one is made.
TEST_F(ClassroomTest, EveryTemplateIsTaggedWritesAndOpensWhenScrubbed) {
    const auto& names = CheatObjectPrefabNames();
    ASSERT_GE(names.size(), 4u);
    for (size_t i = 0; i < names.size(); ++i) {
        GameObject* go = Prefab::Instantiate(names[i], refs.slotsTwo->GetChild(0));
        ASSERT_NE(go, nullptr) << names[i];
        auto* obj = go->GetComponent<CheatObject>();
        ASSERT_NE(obj, nullptr) << names[i];
        ASSERT_TRUE(obj->Info) << names[i];
        EXPECT_EQ(obj->Info->Type, GameParams::ObjType::CheatObj);
        EXPECT_EQ(obj->Info->RootObj.Get(), go);
        // The template's place in the name list is also its lift point's index, which the liftPos
        // hook looks up. Reordering the names without the lift points would send objects to the
        // wrong place.
        EXPECT_EQ(obj->_liftPosIndex, static_cast<int>(i)) << names[i];
        ASSERT_EQ(obj->_marks.size(), 5u) << names[i];
        ASSERT_TRUE(obj->_txtAnswer) << names[i];
        ASSERT_TRUE(obj->_animator) << names[i];
        // Slot 0 is made the correct one to match Initialize(0, 0), so the object carries the real
        // answer.
        GameParams::State::Inst->CorrectObject = 0;
        obj->Initialize(0, 0);
        EXPECT_EQ(obj->_txtAnswer->GetText(), "A1");
        Step();

        // Closed, the writing is hidden; scrubbed open it shows, and some part has moved.
        auto pose = [&] {
            // Positions are later compared index by index, so both calls must visit the parts in
            // the same order, including those that are hidden while the object is closed.
            std::vector<glm::vec3> p;
            go->VisitSubtree(true, [&](const GameObject* g) {
                p.push_back(g->GetTransform()->Position());
                return true;
            });
            return p;
        };
        std::vector<glm::vec3> closed = pose();
        EXPECT_FALSE(obj->_txtAnswer->GetGameObject()->ActiveInHierarchy()) << names[i] << " shows its writing closed";
        EXPECT_FALSE(obj->_marks[0]->ActiveInHierarchy());
        // Sets the animation time directly, so the opening is tested without a touch, a pull or
        // any waiting.
        obj->_currentAnimTime = 1.0f;
        Step();
        EXPECT_TRUE(obj->_txtAnswer->GetGameObject()->ActiveInHierarchy()) << names[i] << " hides its writing open";
        EXPECT_TRUE(obj->_marks[0]->ActiveInHierarchy()) << names[i];
        std::vector<glm::vec3> open = pose();
        // Keeps the largest shift of any part; one moving part is enough to count as opening.
        float moved = 0.0f;
        for (size_t k = 0; k < closed.size() && k < open.size(); ++k) moved = std::max(moved, glm::length(open[k] - closed[k]));
        EXPECT_GT(moved, 0.01f) << names[i] << " does not open";
        Object::Destroy(go);
        Step();
    }
}

TEST_F(ClassroomTest, TouchingEachLaidOutObjectFromTheSeatPullsThatObject) {
    struct Layout {
        Transform* slots;
        std::vector<int> templates;
    };
    // Between them the three layouts use templates 0 to 3, each in more than one slot position.
    for (const Layout& layout : {Layout{refs.slotsThree, {0, 1, 3}}, Layout{refs.slotsThree, {2, 0, 1}},
                                 Layout{refs.slotsTwo, {3, 2}}}) {
        std::vector<CheatObject*> objs = Lay(layout.slots, layout.templates, 0);
        for (size_t i = 0; i < objs.size(); ++i) {
            glm::vec2 at = ScreenOf(objs[i]);
            EXPECT_TRUE(at.x > 0 && at.x < 1080 && at.y > 0 && at.y < 1920) << "slot " << i << " is off screen";
            TouchDown(0, at);
            // Three frames are enough to select but far from the end of a pull, which takes 0.8 s
            // or about 48 frames by default.
            Step(3);
            EXPECT_EQ(refs.player->_selectObj.Get(), objs[i]) << "template " << layout.templates[i] << " in slot " << i;
            TouchUp(0, at);
            // Fourteen frames last about 0.233 s, just over the put-back, so the object is home
            // before the next one is touched.
            Step(14); // the put-back takes 0.2 s
        }
        for (auto* o : objs) Object::Destroy(o->GetGameObject());
        Step();
    }
}

TEST_F(ClassroomTest, TheConeTurnsWithTheWatcher) {
    const glm::vec3 seat = refs.player->GetTransform()->Position();
    EXPECT_FALSE(refs.sight->IsInFov(seat)) << "facing the board he must not see the seat";
    // Changes the pose directly instead of waiting out the watcher's times; the 30 frames give the
    // turn half a second to finish.
    refs.watcher->ChangeAnim(Enemy::AnimState::IDLE);
    Step(30);
    EXPECT_TRUE(refs.sight->IsInFov(seat)) << "facing the class he must see the seat";
    refs.watcher->ChangeAnim(Enemy::AnimState::BACK);
    Step(30);
    EXPECT_FALSE(refs.sight->IsInFov(seat));
}

TEST_F(ClassroomTest, HoldingTheAnswerAsHeTurnsRoundIsACatch) {
    refs.watcher->_backTime = 1.5f;
    std::vector<CheatObject*> objs = Lay(refs.slotsThree, {0, 1, 3}, 1);
    TouchDown(0, ScreenOf(objs[1]));
    // One second is longer than the 0.8 s pull and shorter than the 1.5 s he faces the board, so
    // the answer is fully out while he still looks away.
    StepSeconds(1.0);
    EXPECT_TRUE(finishes.empty()) << "caught while he faces the board";
    ASSERT_TRUE(StepUntil([&] { return !finishes.empty(); }, 60 * 10));
    EXPECT_EQ(finishes, std::vector<bool>{false});
    // The count is 1 while he first faces the board and 2 once he turns to the class, so even
    // numbers mean he faces the class.
    EXPECT_EQ(refs.watcher->_turnCount % 2, 0u) << "the catch comes once he faces the class";
}

} // namespace

// ---- a fair catch: the warning comes early enough and a quick release as he turns is safe

struct TellCase {
    const char* name;
    float tellTime;
    float expectedLead; // seconds between the question mark and his turn
};
void PrintTo(const TellCase& c, std::ostream* os) { *os << c.name; }

class TellLead : public ClassroomTest, public ::testing::WithParamInterface<TellCase> {};

TEST_P(TellLead, TheQuestionMarkShowsLongEnoughBeforeHeTurns) {
    const TellCase& c = GetParam();
    // Longer than the longest lead in the table, 2 s, so the mark has room to appear before he
    // turns.
    refs.watcher->_backTime = 3.0f;
    refs.watcher->_tellTime = c.tellTime;
    GameObject* tell = refs.watcher->_effQuestion.Get();
    ASSERT_TRUE(StepUntil([&] { return tell->ActiveSelf(); }, 60 * 5));
    const double shown = Time::TimeSinceStart();
    // The mark must come while he is still in his first spell at the board, or the lead would be
    // measured to the wrong turn.
    ASSERT_EQ(refs.watcher->_turnCount, 1u);
    ASSERT_TRUE(StepUntil([&] { return refs.watcher->_turnCount == 2u; }, 60 * 5));
    const double lead = Time::TimeSinceStart() - shown;
    EXPECT_GE(lead, Enemy::MIN_TELL_LEAD - 1e-4);
    // Both moments are seen only at frame ends, so the lead may be off by a frame; 1.5 frames, or
    // 0.025 s, allows for that.
    EXPECT_NEAR(lead, c.expectedLead, 1.5 / 60.0);
}

INSTANTIATE_TEST_SUITE_P(Classroom, TellLead,
                         ::testing::Values(TellCase{"Shipped", ClassroomTuning{}.tellTime, ClassroomTuning{}.tellTime},
                                           TellCase{"Long", 2.0f, 2.0f},
                                           TellCase{"TooShortIsRaisedToTheLeast", 0.3f, Enemy::MIN_TELL_LEAD}),
                         ::testing::PrintToStringParamName());

struct ReleaseCase {
    const char* name;
    double releaseAfterTurn; // seconds after he starts to turn to the class
    bool caught;
};
void PrintTo(const ReleaseCase& c, std::ostream* os) { *os << c.name; }

class ReleaseAsHeTurns : public ClassroomTest, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(ReleaseAsHeTurns, OnlyAHoldPastTheGraceIsCaught) {
    const ReleaseCase& c = GetParam();
    // Two seconds let the 0.8 s pull finish before he turns, so each case starts from a full hold.
    refs.watcher->_backTime = 2.0f;
    // The longest case lets go at 1.5 s and then waits 1 s; at 2.5 s he must still face the class
    // for the last check.
    refs.watcher->_forwardTime = 3.0f;
    std::vector<CheatObject*> objs = Lay(refs.slotsThree, {0, 1, 3}, 1);
    const glm::vec2 at = ScreenOf(objs[1]);
    TouchDown(0, at);
    ASSERT_TRUE(StepUntil([&] { return refs.watcher->_turnCount == 2u; }, 60 * 5));
    // Without this, a pull that never started would pass the uncaught cases.
    ASSERT_TRUE(refs.player->IsInCheating());
    const double turned = Time::TimeSinceStart();
    // Either ending is fine here, so the result is not checked. The 1e-6 keeps rounding from
    // costing an extra frame. A release at 0.02 s falls on the second frame, at about 0.033 s,
    // since the first ends at 0.017 s.
    StepUntil([&] { return !finishes.empty() || Time::TimeSinceStart() - turned >= c.releaseAfterTurn - 1e-6; }, 60 * 2);
    TouchUp(0, at);
    StepSeconds(1.0); // he keeps looking
    if (c.caught) {
        ASSERT_EQ(finishes, std::vector<bool>{false});
    } else {
        EXPECT_TRUE(finishes.empty()) << "caught though let go " << c.releaseAfterTurn << " s into his turn";
    }
    EXPECT_TRUE(refs.sight->IsInFov(refs.player->GetTransform()->Position())) << "he faces the seat by now";
}

INSTANTIATE_TEST_SUITE_P(Classroom, ReleaseAsHeTurns,
                         ::testing::Values(ReleaseCase{"AtOnce", 0.02, false}, ReleaseCase{"AfterAQuickReaction", 0.3, false},
                                           ReleaseCase{"StillHoldingAtHalfASecond", 0.5, true},
                                           ReleaseCase{"StillHoldingLong", 1.5, true}),
                         ::testing::PrintToStringParamName());

TEST_F(ClassroomTest, ACaughtPlayerSeesTheRedConeAndTheCautionUntilTheSceneChanges) {
    refs.watcher->_backTime = 1.0f;
    std::vector<CheatObject*> objs = Lay(refs.slotsThree, {0, 1, 3}, 1);
    TouchDown(0, ScreenOf(objs[1]));
    ASSERT_TRUE(StepUntil([&] { return !finishes.empty(); }, 60 * 5));
    // Long enough for the cone, the caution or the object, whose put-back takes only 0.2 s, to
    // change back if the finish did not hold them.
    StepSeconds(3.0);
    EXPECT_TRUE(refs.sight->GetGameObject()->ActiveInHierarchy());
    EXPECT_EQ(refs.sight->_renderer->material->color, refs.sight->_inFov);
    EXPECT_TRUE(refs.watcher->_caution->GetGameObject()->ActiveInHierarchy());
    EXPECT_GT(refs.watcher->_caution->LocalScale().x, 1.0f);
    EXPECT_GT(glm::length(objs[1]->GetTransform()->Position() - objs[1]->DefaultPos), 0.05f) << "the object went back";
}
