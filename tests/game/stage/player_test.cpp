/*
 * Drives the player with simulated touches, frame by frame, and checks when a pull starts, how the
 * held object moves, when holding counts as cheating and when the watcher catches it. A typical
 * test places an object, holds a finger at the screen centre for some frames, then reads the
 * player's selection and held time together with the object's transform. Results depend on frame
 * order: a touch first selects, later frames pull, and a release starts a slide back. Many
 * expectations are therefore frame counts at 60 frames a second, and a finger must be lifted, and
 * a frame run, before the next selection.
 */
#include <cmath>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/WorldText.h"
#include "game/stage/StageFixture.h"

using namespace engine;
using stagetest::StageTest;

namespace {

// Same arithmetic as the pull: the number of held frames after which the held time first
// reaches 0.3 of the pull time.
int FramesToCheat(float pullTime, float dt) {
    // Adds dt step by step, not by division, so that float rounding falls as it does in the game.
    // For a 1 s pull at 1/60 s the answer is about 18 frames, and rounding may shift it by one. dt
    // must be positive or the loop does not end.
    float held = 0.0f;
    int frames = 0;
    while (!(held >= pullTime * 0.3f)) {
        held += dt;
        ++frames;
    }
    return frames;
}

float Distance(glm::vec3 a, glm::vec3 b) { return glm::length(a - b); }

} // namespace

// ---- the catch and the 30 % rule

TEST_F(StageTest, HoldingInViewIsCaughtInTheFrameTheHeldTimeReachesThirtyPercent) {
    CheatObject* obj = MakeCheatObject({0.0f, 0.0f, 5.0f});
    MakeWatcher({0.0f, 0.0f, 10.0f}, {0.0f, 0.0f, 0.0f});
    player->_pullTime = 1.0f;
    const int n = FramesToCheat(1.0f, dt);
    // Keeps n - 1 large enough for the hold below to contain real pull frames.
    ASSERT_GT(n, 2);

    // Stops one frame short of the threshold, so the single Step further down is the one that
    // crosses it. A catch a frame early or late fails the test.
    Hold(0, kCentre, n - 1);
    ASSERT_EQ(player->_selectObj.Get(), obj);
    EXPECT_LT(player->_elapsedPullTime, 0.3f);
    EXPECT_FALSE(player->IsInCheating());
    EXPECT_TRUE(finishes.empty()) << "caught before 30 % of the pull time";

    Step();
    EXPECT_TRUE(player->IsInCheating());
    ASSERT_EQ(finishes, std::vector<bool>{false});
    EXPECT_EQ(questionCloses, 1);

    // The stage has ended: further frames change nothing.
    Step(30);
    // The finger is still down and the object still in view, so a repeated report would show up
    // here.
    EXPECT_EQ(finishes.size(), 1u);
}

TEST_F(StageTest, IsInCheatingFollowsHeldTimeAgainstThirtyPercent) {
    struct Case {
        float pullTime, held;
        bool cheating;
    };
    // The threshold is inclusive and scales with the pull time: a 2 s pull turns at 0.6 s, so 0.59
    // is not cheating and 0.6 is. Holding far beyond the pull time still counts.
    const Case cases[] = {
        {1.0f, 0.29f, false}, {1.0f, 0.3f, true},  {1.0f, 5.0f, true},
        {2.0f, 0.59f, false}, {2.0f, 0.6f, true},  {0.5f, 0.0f, false},
    };
    CheatObject* obj = MakeCheatObject({0.0f, 0.0f, 5.0f});
    for (const Case& c : cases) {
        player->_pullTime = c.pullTime;
        player->_elapsedPullTime = c.held;
        // The fields are set directly and no frame runs, so IsInCheating must work from their
        // present values.
        player->_selectObj = obj;
        EXPECT_EQ(player->IsInCheating(), c.cheating) << "pull " << c.pullTime << " s, held " << c.held << " s";
        // The held time stays at the case's value, which shows that a selection is needed whatever
        // the time says.
        player->_selectObj = nullptr;
        EXPECT_FALSE(player->IsInCheating()) << "nothing held is never cheating";
    }
}

TEST_F(StageTest, HoldingWhileTheConeLooksAwayIsNeverCaughtUntilItTurnsToTheSeat) {
    MakeCheatObject({0.0f, 0.0f, 5.0f});
    // The watcher stands at z 10 and looks towards z 20, away from the seat at the origin.
    Enemy* watcher = MakeWatcher({0.0f, 0.0f, 10.0f}, {0.0f, 0.0f, 20.0f});
    // Five seconds of holding: IsInCheating describes the hand alone, while a catch also needs the
    // seat in view.
    Hold(0, kCentre, 300);
    EXPECT_TRUE(player->IsInCheating());
    EXPECT_TRUE(finishes.empty());

    // The held time is already past the threshold, so the first frame after the turn must end the
    // stage.
    watcher->Sight->GetTransform()->LookAt({0.0f, 0.0f, 0.0f});
    Step();
    EXPECT_EQ(finishes, std::vector<bool>{false});
}

TEST_F(StageTest, LiftingTheFingerEndsCheatingAtOnce) {
    MakeCheatObject({0.0f, 0.0f, 5.0f});
    Hold(0, kCentre, 60);
    ASSERT_TRUE(player->IsInCheating());
    // One frame is enough for the answer to drop, although the object itself needs longer to slide
    // home.
    TouchUp(0, kCentre);
    Step();
    EXPECT_FALSE(player->IsInCheating());
    EXPECT_FALSE(player->_touch);
}

// ---- which touches pull

struct FingerCase {
    const char* name;
    int finger;
    bool pulls;
};
// PrintToStringParamName turns this text into the test's name suffix, so the names must be unique
// and made of letters, digits and underscores.
void PrintTo(const FingerCase& c, std::ostream* os) { *os << c.name; }

class FingerTest : public StageTest, public ::testing::WithParamInterface<FingerCase> {};

TEST_P(FingerTest, OnlyFingerZeroPulls) {
    CheatObject* obj = MakeCheatObject({0.0f, 0.0f, 5.0f});
    Hold(GetParam().finger, kCentre, 30);
    // Comparing two bools covers both outcomes: finger 0 must select the object, the others must
    // not.
    EXPECT_EQ(player->_selectObj.Get() == obj, GetParam().pulls);
    // A hold is reported once for the whole 30 frames, not once a frame.
    EXPECT_EQ(holdLogs, GetParam().pulls ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Stage, FingerTest,
                         ::testing::Values(FingerCase{"finger0", 0, true}, FingerCase{"finger1", 1, false},
                                           FingerCase{"finger2", 2, false}),
                         ::testing::PrintToStringParamName());

TEST_F(StageTest, TheMouseNeverPulls) {
    MakeCheatObject({0.0f, 0.0f, 5.0f});
    Input::MouseMove(kCentre);
    Input::MouseButton(0, true);
    Step(30);
    EXPECT_FALSE(player->_selectObj);
}

TEST_F(StageTest, ATouchThatStartsOffTheObjectSelectsNothingEvenWhenItMovesOnto) {
    CheatObject* obj = MakeCheatObject({0.0f, 0.0f, 5.0f});
    // Selection is decided where the touch begins. This one starts off the object, so sliding onto
    // it later must not count.
    TouchDown(0, {60.0f, 100.0f});
    Step();
    TouchMove(0, kCentre);
    Step(30);
    EXPECT_FALSE(player->_selectObj);
    // Exact equality is meant: an object that was never pulled has not moved at all.
    EXPECT_EQ(Distance(obj->GetTransform()->Position(), {0.0f, 0.0f, 5.0f}), 0.0f);
}

TEST_F(StageTest, TheSphereCastCatchesANearMissOfTheRay) {
    CheatObject* obj = MakeCheatObject({0.0f, 0.0f, 5.0f});
    // Just beside the left edge of the box's front face.
    glm::vec3 beside = camera->WorldToScreenPoint({-0.53f, 0.0f, 4.5f});
    // The same screen point is used for both radii, so the radius alone decides between the miss
    // at 0.01 and the hit at 0.1.
    player->_sphereCastRadius = 0.01f;
    Hold(0, {beside.x, beside.y}, 2);
    EXPECT_FALSE(player->_selectObj) << "a thin sphere should miss";
    // The first touch must end, and a frame must see it end, because a touch already down does not
    // select again.
    TouchUp(0, {beside.x, beside.y});
    Step();

    player->_sphereCastRadius = 0.1f;
    Hold(0, {beside.x, beside.y}, 2);
    EXPECT_EQ(player->_selectObj.Get(), obj);
}

TEST_F(StageTest, AColliderOfAnotherTypeOrWithoutTagIsIgnored) {
    CheatObject* obj = MakeCheatObject({0.0f, 0.0f, 5.0f});
    // The collider is still there to be hit; the type on its Info is what rules it out.
    obj->Info->Type = "Field";
    Hold(0, kCentre, 2);
    EXPECT_FALSE(player->_selectObj);
    TouchUp(0, kCentre);
    Step();

    // Removes the tag component and leaves the object in place. The Step lets the destruction take
    // effect before the next touch.
    Object::Destroy(obj->Info.Get());
    Step();
    Hold(0, kCentre, 2);
    EXPECT_FALSE(player->_selectObj);
}

TEST_F(StageTest, ATouchStartedDuringLayoutPullsNothingUntilLiftedAndPutDownAgain) {
    CheatObject* obj = MakeCheatObject({0.0f, 0.0f, 5.0f});
    // The touch begins while the stage is being laid out, so its first frame passes unused.
    // Clearing the flag later must not make the old touch count as a new one.
    setting = true;
    TouchDown(0, kCentre);
    Step(5);
    setting = false;
    Step(30);
    EXPECT_FALSE(player->_selectObj) << "the same touch must not start a pull after the layout";

    TouchUp(0, kCentre);
    Step();
    Hold(0, kCentre, 2);
    EXPECT_EQ(player->_selectObj.Get(), obj);
}

TEST_F(StageTest, NothingIsPulledOutsidePlayAndAPulledObjectStaysPut) {
    CheatObject* obj = MakeCheatObject({0.0f, 0.0f, 5.0f});
    Hold(0, kCentre, 20);
    glm::vec3 held = obj->GetTransform()->Position();
    // The object has to be visibly away from its rest, or finding it unmoved at the end would
    // prove nothing.
    ASSERT_GT(Distance(held, {0.0f, 0.0f, 5.0f}), 0.1f);

    // The phase changes before the finger lifts, so the release falls outside play. During play it
    // would start the slide back and clear the selection; here both position and selection stay
    // frozen.
    GameParams::State::Inst->Phase = GameParams::Phase::RESULT;
    TouchUp(0, kCentre);
    Step(30);
    EXPECT_EQ(obj->GetTransform()->Position(), held);
    EXPECT_EQ(player->_selectObj.Get(), obj);
}

// ---- moving the object

TEST_F(StageTest, ThePullFollowsTheCurveFromTheRestingPlaceToTheLiftPoint) {
    CheatObject* obj = MakeCheatObject({0.0f, 0.0f, 5.0f});
    player->_pullTime = 1.0f;
    player->_pullCurve = AnimationCurve({{0.0f, 0.0f}, {0.5f, 0.5f}, {1.0f, 1.0f}});
    Hold(0, kCentre, 31); // the position shown uses the time held before the frame: 30 frames
    // 30 frames are 0.5 s of a 1 s pull, where the curve has a key of value 0.5, so the object is
    // expected halfway between its rest and the lift point.
    const float e = player->_pullCurve.Evaluate(30.0f * dt);
    glm::vec3 expected = glm::vec3(0.0f, 0.0f, 5.0f) + e * (lifts[0]->Position() - glm::vec3(0.0f, 0.0f, 5.0f));
    EXPECT_LT(Distance(obj->GetTransform()->Position(), expected), 1e-3f);

    // Past the pull time the object rests at the lift point with the lift point's rotation.
    Step(90);
    EXPECT_LT(Distance(obj->GetTransform()->Position(), lifts[0]->Position()), 1e-4f);
    // q and -q are the same rotation, so the absolute dot product is compared: near 1 means equal
    // orientation whatever the sign.
    EXPECT_GT(std::abs(glm::dot(obj->GetTransform()->Rotation(), lifts[0]->Rotation())), 0.99999f);
}

TEST_F(StageTest, SetPositionAndRotationClampsAndBlendsTheShortWay) {
    CheatObject* obj = MakeCheatObject({0.0f, 0.0f, 5.0f});
    Step();
    // The lift's rotation handed over as -q must blend the same as q.
    lifts[0]->SetRotation(-lifts[0]->Rotation());
    struct Case {
        float e, expectedT;
    };
    // Values outside 0 to 1 are clamped: -1 must give the resting pose and 3 the lift pose, with
    // no overshoot.
    for (Case c : {Case{-1.0f, 0.0f}, Case{0.0f, 0.0f}, Case{0.5f, 0.5f}, Case{1.0f, 1.0f}, Case{3.0f, 1.0f}}) {
        obj->SetPositionAndRotation(c.e);
        glm::vec3 expected = glm::mix(obj->DefaultPos, lifts[0]->Position(), c.expectedT);
        EXPECT_LT(Distance(obj->GetTransform()->Position(), expected), 1e-5f) << "e = " << c.e;
        // The sign is turned back for the expected value. glm::slerp takes the shorter arc, so an
        // object blending naively towards -q would differ from it at 0.5.
        glm::quat want = glm::slerp(obj->DefaultRot, glm::quat(-lifts[0]->Rotation()), c.expectedT);
        EXPECT_GT(std::abs(glm::dot(obj->GetTransform()->Rotation(), want)), 0.999f) << "e = " << c.e;
    }
}

TEST_F(StageTest, ReleasingSlidesBackOverAFifthOfASecond) {
    CheatObject* obj = MakeCheatObject({0.0f, 0.0f, 5.0f});
    glm::quat rest = obj->GetTransform()->Rotation();
    Hold(0, kCentre, 90);
    ASSERT_GT(obj->_currentAnimTime, 1.0f) << "held past the pull time, the animation time keeps growing";
    glm::vec3 lifted = obj->GetTransform()->Position();

    TouchUp(0, kCentre);
    // Halfway through the 0.2 s slide, the object must be clear of both ends, which rules out a
    // jump straight home.
    Step(6); // 0.1 s
    glm::vec3 mid = obj->GetTransform()->Position();
    EXPECT_GT(Distance(mid, lifted), 0.05f);
    EXPECT_GT(Distance(mid, {0.0f, 0.0f, 5.0f}), 0.05f);
    EXPECT_GT(obj->_currentAnimTime, 0.0f);

    // 13 frames since the release, about 0.217 s: one more than the 12 the slide takes, which
    // leaves room for rounding.
    Step(7);
    EXPECT_LT(Distance(obj->GetTransform()->Position(), {0.0f, 0.0f, 5.0f}), 1e-5f);
    EXPECT_GT(std::abs(glm::dot(obj->GetTransform()->Rotation(), rest)), 0.99999f);
    EXPECT_EQ(obj->_currentAnimTime, 0.0f);
    EXPECT_FALSE(obj->_sequence->IsActive());
}

TEST_F(StageTest, TouchingDuringTheSlideStopsItAndTheNewPullStartsFromTheCurvesStart) {
    CheatObject* obj = MakeCheatObject({0.0f, 0.0f, 5.0f});
    // Starting the curve at 0.25 makes a fresh pull recognisable: its first shown position is a
    // quarter of the way to the lift point, not the rest.
    player->_pullCurve = AnimationCurve({{0.0f, 0.25f}, {1.0f, 1.0f}});
    Hold(0, kCentre, 60);
    TouchUp(0, kCentre);
    // 4 of the slide's 12 frames, so it is still running when the finger returns.
    Step(4);
    ASSERT_TRUE(obj->_sequence && obj->_sequence->IsActive());

    TouchDown(0, kCentre);
    Step(); // the touch's first frame: selection, the slide stops where it is
    glm::vec3 stopped = obj->GetTransform()->Position();
    EXPECT_FALSE(obj->_sequence);
    EXPECT_EQ(player->_elapsedPullTime, 0.0f);
    Step(); // the first pull frame shows the curve's value at time 0, blended from the resting place
    glm::vec3 expected = glm::mix(glm::vec3(0.0f, 0.0f, 5.0f), lifts[0]->Position(), 0.25f);
    EXPECT_LT(Distance(obj->GetTransform()->Position(), expected), 1e-4f);
    // Makes sure the two places differ; otherwise an object that simply stayed where the slide
    // stopped would pass.
    EXPECT_GT(Distance(stopped, expected), 0.01f);
}

TEST_F(StageTest, AMissingLiftPointEndsThePullWithAnError) {
    CheatObject* obj = MakeCheatObject({0.0f, 0.0f, 5.0f});
    // No lift point exists at this index. The pull must be dropped with a log entry, so the held
    // time cannot go on to count as cheating.
    obj->_liftPosIndex = 3;
    Hold(0, kCentre, 10);
    EXPECT_TRUE(HasLog("no lift point 3"));
    EXPECT_FALSE(player->_selectObj);
    EXPECT_FALSE(player->IsInCheating());
}

TEST_F(StageTest, AnObjectDestroyedWhileHeldEndsThePull) {
    CheatObject* obj = MakeCheatObject({0.0f, 0.0f, 5.0f});
    Hold(0, kCentre, 30);
    // The finger stays down while the object goes, so the player has to notice by itself that its
    // selection is dead.
    Object::Destroy(obj->GetGameObject());
    Step(3);
    EXPECT_FALSE(player->_selectObj);
    EXPECT_FALSE(player->IsInCheating());
}

// ---- the opening animation is scrubbed

class ScrubTest : public StageTest {
protected:
    // A 1 s clip moving the "Lid" child from y 0 to y 1.
    void SetUp() override {
        StageTest::SetUp();
        std::string error;
        controller = AnimatorController::Parse(R"({
          "clips": [{"name": "Open", "length": 1,
                     "curves": [{"path": "Lid", "property": "localPosition.y", "keys": [[0, 0], [1, 1]]}]}],
          "layers": [{"name": "Base Layer", "defaultState": "Open",
                      "states": [{"name": "Open", "clip": "Open"}]}]})",
                                               &error);
        ASSERT_NE(controller, nullptr) << error;
        obj = MakeCheatObject({0.0f, 0.0f, 5.0f});
        lid = GameObject::Create("Lid", obj->GetTransform())->GetTransform();
        // Attached and assigned before Initialize, so that the animator is there when the object
        // is set up. The clip is linear over 1 s, which makes the lid's height equal to the
        // normalized time.
        obj->_animator = obj->GetGameObject()->AddComponent<Animator>(controller);
        obj->Initialize(0, 0);
    }
    std::shared_ptr<AnimatorController> controller;
    CheatObject* obj = nullptr;
    Transform* lid = nullptr;
};

TEST_F(ScrubTest, TheAnimationIsHeldAtTheSquareOfTheHeldShareOfThePullTime) {
    player->_pullTime = 2.0f;
    EXPECT_EQ(obj->_hash, AnimatorController::StringToHash("Open"));
    // With a 2 s pull, 15 frames are 0.25 s, a share of 0.125 and a lid height of about 0.016; 60
    // frames give a share of 0.5 and a height of 0.25.
    for (int frames : {15, 45, 60}) {
        Hold(0, kCentre, frames);
        // Read from the player instead of computed from the frame count, so accumulated rounding
        // does not matter.
        const float share = player->_elapsedPullTime / player->_pullTime;
        EXPECT_FLOAT_EQ(obj->_currentAnimTime, share * share);
        EXPECT_NEAR(obj->_animator->GetCurrentAnimatorStateInfo(0).normalizedTime, share * share, 1e-5f);
        EXPECT_NEAR(lid->LocalPosition().y, std::min(share * share, 1.0f), 1e-4f) << frames << " frames";
        TouchUp(0, kCentre);
        // 20 frames outlast the 0.2 s slide, so the next round starts from a closed lid.
        Step(20);
        EXPECT_NEAR(lid->LocalPosition().y, 0.0f, 1e-5f) << "put back, the animation is closed again";
    }
}

// ---- Initialize

TEST_F(StageTest, InitializeWritesTheAnswerOnTheCorrectSlotAndShowsOneMark) {
    GameParams::State::Reset(0, 1, "2 + 2?", "4");
    GameParams::State::Inst->Phase = GameParams::Phase::PLAY;
    struct Case {
        int id, mark;
        std::string text;
        bool bold;
    };
    for (Case c : {Case{1, 0, "4", false}, Case{0, 2, "???", true}, Case{2, 4, "???", true}}) {
        CheatObject* obj = MakeCheatObject({0.0f, 0.0f, 5.0f}, "Slot" + std::to_string(c.id));
        auto* textGo = GameObject::Create("Text", obj->GetTransform());
        auto* text = textGo->AddComponent<WorldText>();
        text->SetText("???");
        obj->_txtAnswer = text;
        for (int m = 0; m < 5; ++m) obj->_marks.emplace_back(GameObject::Create("Mark", obj->GetTransform()));
        obj->Initialize(c.id, c.mark);
        EXPECT_EQ(obj->Info->InnerID, c.id);
        EXPECT_EQ(text->GetText(), c.text) << "slot " << c.id;
        EXPECT_EQ(text->Bold(), c.bold) << "slot " << c.id;
        if (!c.bold) EXPECT_EQ(text->Color(), glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
        // Exactly one of the five marks may be active, the one whose index was passed in.
        for (int m = 0; m < 5; ++m) EXPECT_EQ(obj->_marks[static_cast<size_t>(m)]->ActiveSelf(), m == c.mark);
        // Clears this round's object away before the next one is built on the same spot.
        Object::Destroy(obj->GetGameObject());
        Step();
    }
}

TEST_F(StageTest, InitializeWithAnUnknownMarkShowsNoneAndSaysSo) {
    CheatObject* obj = MakeCheatObject({0.0f, 0.0f, 5.0f});
    for (int m = 0; m < 5; ++m) obj->_marks.emplace_back(GameObject::Create("Mark", obj->GetTransform()));
    // There are five marks, 0 to 4, so 7 is out of range: it is logged, and the marks are hidden
    // with none picked as a substitute.
    obj->Initialize(0, 7);
    EXPECT_TRUE(HasLog("has no mark 7"));
    for (auto& m : obj->_marks) EXPECT_FALSE(m->ActiveSelf());
}
