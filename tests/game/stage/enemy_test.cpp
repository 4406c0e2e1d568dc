/*
 * Checks the watcher's cycle between board and class, the question mark that warns of a turn, his
 * reactions to answers, and the catch that loses the stage. The cycle tests set his times
 * directly, step the game and compare moments taken from the game clock, mostly to within one and
 * a half frames. The turn counter carries the state: odd counts face the board, even ones the
 * class, and an answer sets it back to zero. The catch tests use the plain stage fixture, where he
 * has no animator and keeps looking one way.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <gtest/gtest.h>
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/stage/StageFixture.h"
#include "game/stage/WatcherTiming.h"

using namespace engine;
using stagetest::StageTest;

namespace {

// Adds an animator and a question mark to the fixture's watcher, so that his turns can run and be
// read back through State and _turnCount.
class WatcherTest : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        std::string error;
        // The controller needs just the State integer, since the tests read that parameter and not
        // the pose being played.
        auto ctrl = AnimatorController::Parse(R"({"parameters": [{"name": "State", "type": "int", "default": 0}],
            "layers": [{"name": "Base Layer", "states": [{"name": "Stand"}]}]})",
                                              &error);
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs with a
        // null controller.
        ASSERT_NE(ctrl, nullptr) << error;
        // Looking away from the seat, so nothing here is a catch.
        watcher = MakeWatcher({0.0f, 0.0f, 10.0f}, {0.0f, 0.0f, 20.0f});
        // MakeWatcher leaves both times at 1000 s, which would keep him from turning within a
        // test.
        watcher->_backTime = 5.0f;
        watcher->_forwardTime = 15.0f;
        watcher->_animator = watcher->GetGameObject()->AddComponent<Animator>(ctrl);
        question = GameObject::Create("Question", watcher->GetTransform());
        question->SetActive(false);
        watcher->_effQuestion = question;
    }

    int State() const { return watcher->_animator->GetInteger("State"); }
    double Now() const { return Time::TimeSinceStart(); }
    // Steps until pred holds; the game time at which it did.
    double When(const std::function<bool()>& pred) {
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        // If the limit of 3600 steps runs out, the failure is recorded and the time reached is
        // still returned.
        EXPECT_TRUE(StepUntil(pred, 60 * 60));
        return Now();
    }

    Enemy* watcher = nullptr;
    GameObject* question = nullptr;
};

TEST_F(WatcherTest, BoardTurnQuestionMarkAndClassTurnFollowTheirTimes) {
    Step();
    const double start = Now();
    EXPECT_EQ(watcher->_turnCount, 1u);
    EXPECT_EQ(State(), static_cast<int>(Enemy::AnimState::BACK));

    double shown = When([&] { return question->ActiveSelf(); });
    // With a board time of 5 s the lead is 5 / 5 = 1 s, so the mark is due at 4 s and the turn at
    // 5 s.
    EXPECT_NEAR(shown - start, 4.0, dt * 1.5) << "the question mark leads the turn by a fifth of the board time";
    EXPECT_EQ(watcher->_turnCount, 1u);

    double turned = When([&] { return watcher->_turnCount == 2u; });
    EXPECT_NEAR(turned - start, 5.0, dt * 1.5);
    EXPECT_EQ(State(), static_cast<int>(Enemy::AnimState::IDLE));
    EXPECT_TRUE(question->ActiveSelf()) << "still warning as he turns";

    double hidden = When([&] { return !question->ActiveSelf(); });
    EXPECT_NEAR(hidden - turned, 1.5, dt * 1.5);

    double back = When([&] { return watcher->_turnCount == 3u; });
    EXPECT_NEAR(back - turned, 15.0, dt * 1.5);
    EXPECT_EQ(State(), static_cast<int>(Enemy::AnimState::BACK));
}

TEST_F(WatcherTest, OddTurnsFaceTheBoardAndEvenTurnsTheClass) {
    watcher->_backTime = 0.5f;
    watcher->_forwardTime = 0.25f;
    Step();
    // Turn 1 has already begun after the first Step; the seven that follow alternate 0.5 s at the
    // board and 0.25 s facing the class.
    for (unsigned turn = 1; turn <= 8; ++turn) {
        ASSERT_TRUE(StepUntil([&] { return watcher->_turnCount == turn; }, 120)) << "turn " << turn;
        const int expected = static_cast<int>(turn % 2 == 1 ? Enemy::AnimState::BACK : Enemy::AnimState::IDLE);
        EXPECT_EQ(State(), expected) << "turn " << turn;
    }
}

TEST_F(WatcherTest, TheCycleRunsOnlyInPlayAndStartsWithIt) {
    GameParams::State::Inst->Phase = GameParams::Phase::START;
    // Four board turns' worth of waiting. The count stays at 1 and _time stays negative, which
    // shows that the clock has not started.
    StepSeconds(20.0);
    EXPECT_EQ(watcher->_turnCount, 1u);
    EXPECT_LT(watcher->_time, 0.0f);
    EXPECT_FALSE(question->ActiveSelf());

    GameParams::State::Inst->Phase = GameParams::Phase::PLAY;
    Step();
    const double start = Now();
    double turned = When([&] { return watcher->_turnCount == 2u; });
    // Had the 20 s before play been counted, he would have turned at once instead of after a full
    // 5 s.
    EXPECT_NEAR(turned - start, 5.0, dt * 1.5) << "the first board turn starts with play";
}

TEST_F(WatcherTest, TheQuestionMarkIsHiddenWhenTheStageEnds) {
    Step();
    // 4.5 s lies between the mark at 4 s and the turn at 5 s, so he is caught in mid-warning.
    StepSeconds(4.5);
    ASSERT_TRUE(question->ActiveSelf());
    GameParams::State::Inst->Phase = GameParams::Phase::RESULT;
    Step();
    EXPECT_FALSE(question->ActiveSelf());
    // Runs well past the 5 s at which the turn would have come.
    StepSeconds(10.0);
    EXPECT_EQ(watcher->_turnCount, 1u) << "he stops where he is";
}

TEST_F(WatcherTest, AnAnswerDuringTheBoardTurnFacesTheClassForAFullTurnFromThen) {
    Step();
    StepSeconds(4.5);
    ASSERT_TRUE(question->ActiveSelf());
    // The checks below follow without a step, so ChangeAnim itself must set the flag, the count,
    // the mark and the animator. A count of 0 is even, so he faces the class and the next turn, 1,
    // is a board turn.
    watcher->ChangeAnim(Enemy::AnimState::CLAP);
    const double answer = Now();
    EXPECT_TRUE(watcher->_isAnswer);
    EXPECT_EQ(watcher->_turnCount, 0u);
    EXPECT_FALSE(question->ActiveSelf());
    EXPECT_EQ(State(), static_cast<int>(Enemy::AnimState::CLAP));

    StepSeconds(1.0);
    watcher->ChangeAnim(Enemy::AnimState::IDLE); // the stage calms him a second later
    EXPECT_FALSE(watcher->_isAnswer);
    EXPECT_EQ(watcher->_turnCount, 0u) << "IDLE keeps the reaction's turn running";

    double back = When([&] { return watcher->_turnCount == 1u; });
    // Measured from the answer and not from the calming: an answer at 4.5 s and IDLE at 5.5 s
    // bring him back to the board at 19.5 s, not 20.5 s.
    EXPECT_NEAR(back - answer, 15.0, dt * 1.5);
    EXPECT_EQ(State(), static_cast<int>(Enemy::AnimState::BACK));
}

TEST_F(WatcherTest, NoQuestionMarkWhileReactingToAnAnswer) {
    Step();
    watcher->ChangeAnim(Enemy::AnimState::ANGER);
    // Puts him at the board with _isAnswer still set, so the 4.5 s below pass the moment at which
    // the mark would normally show.
    watcher->_turnCount = 1; // a board turn while still reacting
    StepSeconds(4.5);
    EXPECT_FALSE(question->ActiveSelf());
}

TEST_F(WatcherTest, BoardTurnsVaryWithinTheSpreadAndKeepTheirWarning) {
    watcher->_backTime = 3.0f;
    watcher->_forwardTime = 0.5f;
    watcher->_tellTime = 1.0f;
    // A board time of 3 s with a spread of 1 s gives turns of 2 to 4 s, while the mark keeps its 1
    // s lead.
    watcher->_backSpread = 1.0f;
    Step();
    std::vector<double> lengths;
    for (int turn = 0; turn < 12; ++turn) {
        ASSERT_TRUE(StepUntil([&] { return watcher->_turnCount % 2 == 1 && !question->ActiveSelf(); }, 600));
        const double start = Now() - dt;
        const double shown = When([&] { return question->ActiveSelf(); });
        const double turned = When([&] { return watcher->_turnCount % 2 == 0; });
        EXPECT_NEAR(turned - shown, 1.0, dt * 1.5) << "the warning leads by the tell time whatever the turn's length";
        lengths.push_back(turned - start);
        EXPECT_GE(turned - start, 2.0 - dt * 1.5);
        EXPECT_LE(turned - start, 4.0 + dt * 1.5);
    }
    // A fixed length would give almost no difference between the shortest and longest of the
    // twelve turns.
    const auto [lo, hi] = std::minmax_element(lengths.begin(), lengths.end());
    EXPECT_GT(*hi - *lo, 0.5) << "board turns are not metronomic";
}

TEST_F(WatcherTest, AFeintWarnsAndThenFacesTheBoardForAnotherTurn) {
    watcher->_backTime = 2.0f;
    watcher->_tellTime = 1.0f;
    // Makes a feint all but certain at the end of the board turn: the mark shows at 1 s and goes
    // at 2 s with the count still 1, then shows again at 3 s.
    watcher->_feintChance = 0.999f;
    Step();
    const double start = Now();
    When([&] { return question->ActiveSelf(); });
    const double hidden = When([&] { return !question->ActiveSelf(); });
    EXPECT_NEAR(hidden - start, 2.0, dt * 1.5) << "the warning goes when the turn would have come";
    EXPECT_EQ(watcher->_turnCount, 1u) << "he did not turn";
    EXPECT_EQ(State(), static_cast<int>(Enemy::AnimState::BACK));
    const double again = When([&] { return question->ActiveSelf(); });
    EXPECT_NEAR(again - hidden, 1.0, dt * 1.5) << "a new board turn, warned as before";

    watcher->_feintChance = 0.0f;
    // Long enough for the turn due about 1 s from here, and far too short for the 15 s class turn
    // to end, so the count rests at 2.
    StepSeconds(3.0);
    EXPECT_EQ(watcher->_turnCount, 2u) << "without feints he turns at the end of the next board turn";
}

TEST_F(WatcherTest, ATimingFromTheStageReplacesTheRoomsOwn) {
    // Five different values, so two fields swapped in ApplyTiming would show up.
    WatcherTiming timing;
    timing.boardTime = 4.0f;
    timing.classTime = 3.5f;
    timing.tellTime = 0.9f;
    timing.spread = 0.7f;
    timing.feintChance = 0.2f;
    watcher->ApplyTiming(timing);
    EXPECT_FLOAT_EQ(watcher->_backTime, 4.0f);
    EXPECT_FLOAT_EQ(watcher->_forwardTime, 3.5f);
    EXPECT_FLOAT_EQ(watcher->_tellTime, 0.9f);
    EXPECT_FLOAT_EQ(watcher->_backSpread, 0.7f);
    EXPECT_FLOAT_EQ(watcher->_feintChance, 0.2f);
}

// ---- the catch

TEST_F(StageTest, ACatchPopsTheCautionMarkAndKeepsItAndTheConeInSight) {
    MakeCheatObject({0.0f, 0.0f, 5.0f});
    // He stands beyond the object and looks back at the seat, so the player is in his view from
    // the start.
    Enemy* watcher = MakeWatcher({0.0f, 0.0f, 10.0f}, {0.0f, 0.0f, 0.0f});
    auto* cone = GameObject::Create("Cone", watcher->Sight->GetTransform());
    MeshRenderer::Add(cone, Mesh::Fan(3.0f, 40.0f, 6), Material::Create());
    watcher->Sight->_renderer = cone->GetComponent<MeshRenderer>();
    auto* anchor = GameObject::Create("Anchor", watcher->GetTransform());
    auto* caution = GameObject::Create("Caution", anchor->GetTransform())->GetTransform();
    // Starts low and tiny, so the later checks for height 0 and scale 2 prove that the pop moved
    // and grew it.
    caution->SetLocalPosition({0.0f, -0.5f, 0.0f});
    caution->SetLocalScale(glm::vec3(0.01f));
    watcher->_caution = caution;
    auto* question = GameObject::Create("Question", watcher->GetTransform());
    // Not switched off here, unlike in WatcherTest, so the check after the catch shows that the
    // catch hides it.
    watcher->_effQuestion = question;

    // The screen centre is where the cheat object is drawn, so this finger takes hold of it. It
    // stays down for the rest of the test.
    TouchDown(0, kCentre);
    ASSERT_TRUE(StepUntil([&] { return !finishes.empty(); }, 120));
    // The fixture's finish hook records the win flag, so one false entry is one lost stage; the
    // hook also moves the phase to RESULT.
    ASSERT_EQ(finishes, std::vector<bool>{false});
    EXPECT_FALSE(question->ActiveSelf());
    EXPECT_EQ(watcher->Sight->_renderer->material->color, watcher->Sight->_inFov);

    StepSeconds(0.35);
    EXPECT_NEAR(caution->LocalPosition().y, 0.0f, 1e-5f);
    EXPECT_NEAR(caution->LocalScale().x, 2.0f, 1e-5f);
    EXPECT_TRUE(caution->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(watcher->Sight->GetGameObject()->ActiveSelf());

    StepSeconds(1.5);
    EXPECT_TRUE(caution->GetGameObject()->ActiveSelf()) << "the player must see what gave him away";
    EXPECT_TRUE(watcher->Sight->GetGameObject()->ActiveSelf());
    EXPECT_EQ(watcher->Sight->_renderer->material->color, watcher->Sight->_inFov);
    // Still one entry after almost two more seconds with the finger down, so a catch is reported
    // once.
    EXPECT_EQ(finishes.size(), 1u);
}

TEST_F(StageTest, InViewWithoutCheatingIsNoCatch) {
    MakeCheatObject({0.0f, 0.0f, 5.0f});
    MakeWatcher({0.0f, 0.0f, 10.0f}, {0.0f, 0.0f, 0.0f});
    // Covers both ways of not cheating: 3 s without a touch, then 121 frames with a finger in a
    // corner, away from the object in the middle of the screen.
    StepSeconds(3.0);
    Hold(0, {50.0f, 50.0f}, 120); // a touch that holds nothing
    EXPECT_TRUE(finishes.empty());
}

} // namespace
