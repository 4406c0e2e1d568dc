/*
 * Checks the looping finger hint by starting a tap or slide loop, stepping a set number of frames
 * and reading the transforms. The fixture builds the hint, hand and wrist hierarchy and hands the
 * last two to the component. `RunTo` converts loop time into frames, so a test names the moment it
 * wants to inspect. The timing tests run at normal speed and with game time frozen, and both must
 * give the same poses.
 */
#include <cmath>
#include <ostream>
#include <gtest/gtest.h>
#include <glm/glm.hpp>
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "support/EngineTest.h"
#include "utils/ui/Finger.h"

namespace {

using engine::GameObject;

class FingerTest : public cstest::EngineTest {
protected:
    Finger* finger = nullptr;
    GameObject* hand = nullptr;
    GameObject* wrist = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        GameObject* root = GameObject::Create("hint");
        finger = root->AddComponent<Finger>();
        hand = GameObject::Create("hand", root->GetTransform());
        wrist = GameObject::Create("wrist", hand->GetTransform());
        // The component's references are filled in by hand, and the loops move these two
        // transforms.
        finger->_finger = hand->GetTransform();
        finger->_wrist = wrist->GetTransform();
        Step(); // a real frame time before the loops read it
    }
    float Bend() const { return wrist->GetTransform()->LocalEulerAngles().z; }
    // Runs frames until the loop has evaluated `seconds` of its clock.
    void RunTo(double seconds) {
        // Rounded, because a quotient such as 35.9999 would otherwise be cut to one frame too few.
        // `seconds` is the total since the loop began, so successive calls need rising times.
        const int frames = static_cast<int>(std::lround(seconds / dt));
        Step(frames - stepped);
        stepped = frames;
    }
    // Frames already run through `RunTo`. Direct `Step` calls are not counted, so a loop started
    // after them still begins at zero here.
    int stepped = 0;
};

class FingerScaleTest : public FingerTest, public testing::WithParamInterface<float> {};

// Test names may not contain a decimal point, so the two scales get words.
std::string ScaleName(const testing::TestParamInfo<float>& info) {
    return info.param == 0.0f ? "frozen_game" : "normal_speed";
}

TEST_P(FingerScaleTest, TapBendsForOneIntervalAndStraightensForTheNextOnRealTime) {
    // At scale 0 scaled time stands still, so the samples below can change only if the loop uses
    // real frame time.
    engine::Time::SetTimeScale(GetParam());
    finger->StartTap(0.5f, {40, 50, 0}, {5, -5, 0});
    // Position plus offset: 40 + 5 and 50 - 5.
    EXPECT_EQ(hand->GetTransform()->LocalPosition(), glm::vec3(45, 45, 0));
    EXPECT_EQ(wrist->GetTransform()->LocalPosition(), Finger::WRIST_TAP_POS);
    EXPECT_NEAR(Bend(), 20.0f, 1e-3f) << "pressed from the first frame";
    const struct {
        double t;
        bool pressed;
    } samples[] = {{0.25, true}, {0.45, true}, {0.6, false}, {0.95, false}, {1.1, true}, {1.4, true}, {1.75, false}, {2.3, true}};
    for (const auto& s : samples) {
        RunTo(s.t);
        EXPECT_NEAR(Bend(), s.pressed ? 20.0f : 0.0f, 1e-3f) << "at " << s.t << " s";
    }
}

TEST_P(FingerScaleTest, SlideMovesRestsHidesAndRepeats) {
    engine::Time::SetTimeScale(GetParam());
    finger->StartSlideFinger(1.0f, 0.5f, 0.5f, {0, 0, 0}, {100, -200, 0});
    // One full cycle: 1.0 moving, 0.5 resting and 0.5 hidden.
    EXPECT_EQ(finger->_interval, 2.0f);
    // Times past 2 s fall in the second cycle: 2.25 is a quarter of the way along the move, and
    // 3.4 is 1.4 s in, resting at the end.
    const struct {
        double t;
        bool shown;
        glm::vec3 pos;
    } samples[] = {
        {0.5, true, {50, -100, 0}},   // half way
        {1.25, true, {100, -200, 0}}, // resting at the end
        {1.75, false, {100, -200, 0}}, // hidden between loops
        {2.25, true, {25, -50, 0}},   // the next loop
        {3.4, true, {100, -200, 0}},
    };
    for (const auto& s : samples) {
        RunTo(s.t);
        SCOPED_TRACE(s.t);
        EXPECT_EQ(hand->ActiveSelf(), s.shown);
        const glm::vec3 p = hand->GetTransform()->LocalPosition();
        EXPECT_NEAR(p.x, s.pos.x, 0.01f);
        EXPECT_NEAR(p.y, s.pos.y, 0.01f);
    }
}

INSTANTIATE_TEST_SUITE_P(TimeScales, FingerScaleTest, testing::Values(1.0f, 0.0f), ScaleName);

TEST_F(FingerTest, InactiveStopsTheLoopAndRestsTheWrist) {
    finger->StartTap(0.5f, {}, {});
    Step(10);
    finger->InActiveFinger();
    EXPECT_EQ(wrist->GetTransform()->LocalPosition(), Finger::WRIST_REST_POS);
    EXPECT_FALSE(hand->ActiveSelf());
    EXPECT_FALSE(finger->GetGameObject()->ActiveSelf());
    // Remembered so that the frames that follow can show the clock has stopped.
    const float elapsed = finger->_elapsedTime;
    Step(10);
    EXPECT_EQ(finger->_elapsedTime, elapsed) << "the loop no longer runs";

    finger->StartTap(0.5f, {}, {});
    EXPECT_TRUE(finger->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(hand->ActiveSelf());
    Step(2);
    // Starting the loop already adds one frame to the clock, and the two steps add the others.
    // Time left over from the first loop would make it larger.
    EXPECT_NEAR(finger->_elapsedTime, 3 * dt, 1e-5f) << "a fresh clock";
}

TEST_F(FingerTest, StartingAnotherLoopReplacesTheRunningOne) {
    finger->StartTap(0.5f, {}, {});
    // Stepped directly so that `RunTo` below counts from the start of the slide.
    Step(5);
    finger->StartSlideFinger(1.0f, 0.0f, 0.0f, {0, 0, 0}, {60, 0, 0});
    RunTo(0.5);
    // If the tap loop were still running, it would advance the same clock as well and the sum
    // would come out too high. The extra dt is the frame counted at the start.
    EXPECT_NEAR(finger->_elapsedTime, 0.5f + dt, 1e-4f) << "one clock advancing, not two";
    EXPECT_NEAR(hand->GetTransform()->LocalPosition().x, 30.0f, 0.01f);
}

TEST_F(FingerTest, ZeroTimesGiveNumbersNotNaN) {
    // With no duration, progress would be 0 / 0; the finger is expected at the end point instead.
    finger->StartSlideFinger(0.0f, 0.0f, 0.0f, {0, 0, 0}, {10, 0, 0});
    Step(3);
    const glm::vec3 p = hand->GetTransform()->LocalPosition();
    EXPECT_FALSE(std::isnan(p.x));
    EXPECT_EQ(p, glm::vec3(10, 0, 0));
}

TEST_F(FingerTest, UpdateFingerPosPlacesThenShiftsLocally) {
    GameObject* root = finger->GetGameObject();
    root->GetTransform()->SetPosition({10, 0, 0});
    root->GetTransform()->SetLocalScale({2, 2, 2});
    // The world position is set first, then 5 local units are added. The parent's scale of 2 turns
    // them into 10, so x becomes 110, and the parent's own position does not add to it.
    finger->UpdateFingerPos({100, 100, 0}, {5, 0, 0});
    const glm::vec3 w = hand->GetTransform()->Position();
    EXPECT_NEAR(w.x, 110.0f, 1e-3f) << "the offset is in the parent's units";
    EXPECT_NEAR(w.y, 100.0f, 1e-3f);

    finger->FingerActive(false);
    EXPECT_FALSE(hand->ActiveSelf());
    finger->FingerActive(true);
    EXPECT_TRUE(hand->ActiveSelf());
    EXPECT_EQ(finger->FingerRoot(), hand->GetTransform());
}

} // namespace
