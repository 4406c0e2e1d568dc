/*
 * Feeds touches and mouse input to the controller frame by frame and compares the gestures it
 * reports. Each new touch passes through `OnTouchBegan`, where the fixture fills its handler slots
 * with recorders; those append to `events` in the order they fire and answer from `consume`. The
 * counters `began` and `ended` follow the life of the records themselves. Input has to be queued
 * before the frame that should see it, and hold times move only with the simulated wall clock.
 */
#include <algorithm>
#include <cmath>
#include <optional>
#include <map>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineTest.h"
#include "utils/input/MultiTouchController.h"

using Vantor::VTUL::Utils::MultiTouchController;
using TouchInfo = MultiTouchController::TouchInfo;

namespace {

// The controller on a 1080 x 1920 screen, with every gesture of every new touch recorded by name
// ("tap", "swipe-left", "flick", ...). Gesture handlers return `consume[name]` (false by default).
// Holds are timed on the wall clock, which here moves only when a test moves it, so a slow run
// never turns a tap into a long tap; the frames themselves are 1/60 s each.
class MultiTouchTest : public cstest::EngineTest {
protected:
    MultiTouchController* ctl = nullptr;
    std::vector<std::string> events;
    // Looking up a missing name inserts false, so a gesture is left unconsumed unless a test sets
    // it.
    std::map<std::string, bool> consume;
    // Touch records started and finished, including those that end without a gesture.
    int began = 0, ended = 0;

    void SetUp() override {
        EngineTest::SetUp();
        engine::Clock::SetFixed(1700000000.0);
        // Needed for touches on buttons to be recognised as belonging to the UI.
        engine::EventSystem::Install();
        ctl = engine::GameObject::Create("touch")->AddComponent<MultiTouchController>();
        // The slots belong to the single touch and not to the controller, so they have to be
        // filled again for each new record.
        ctl->OnTouchBegan = [this](TouchInfo& info, const engine::Touch&) {
            ++began;
            Record(info.OnTap, "tap");
            Record(info.OnLongTap, "longtap");
            Record(info.OnSwipe, "swipe");
            Record(info.OnSwipeLeft, "swipe-left");
            Record(info.OnSwipeRight, "swipe-right");
            Record(info.OnSwipeUp, "swipe-up");
            Record(info.OnSwipeDown, "swipe-down");
            Record(info.OnFlick, "flick");
            Record(info.OnFlickLeft, "flick-left");
            Record(info.OnFlickRight, "flick-right");
            Record(info.OnFlickUp, "flick-up");
            Record(info.OnFlickDown, "flick-down");
        };
        // Runs for each ended record, consumed, cleaned or lifted, and checks that the record was
        // already marked as released.
        ctl->OnTouchFinaly = [this](TouchInfo& info, const engine::Touch&) {
            ++ended;
            EXPECT_FALSE(info.Touch) << "the record's own end runs first";
        };
    }

    void TearDown() override {
        // The fixed clock is shared by the whole process, so it is given back before the base
        // tears down; later tests would otherwise see time standing still.
        engine::Clock::UseSystem();
        EngineTest::TearDown();
    }

    // The slot is taken by reference and overwritten, while the name is copied into the handler,
    // which outlives this call.
    void Record(MultiTouchController::OnInputEvent& slot, std::string name) {
        slot = [this, name](TouchInfo&, const engine::Touch&) {
            // Recorded before the answer is given, so a gesture that ends the touch still appears
            // in the list.
            events.push_back(name);
            return consume[name];
        };
    }

    // Press, move in `steps` equal moves (one per frame) by `delta`, then lift.
    void Drag(glm::vec2 from, glm::vec2 delta, int steps = 4, int finger = 0) {
        // Press, moves and lift each get a frame of their own, so the controller sees every stage.
        // Positions are computed from the start, not added up, so the last move lands on the lift
        // position.
        TouchDown(finger, from);
        Step();
        for (int i = 1; i <= steps; ++i) {
            TouchMove(finger, from + delta * (float(i) / float(steps)));
            Step();
        }
        TouchUp(finger, from + delta);
        Step();
    }

    engine::Button* MakeButton(glm::vec2 center, glm::vec2 size) {
        auto* canvas = engine::Canvas::Create("Canvas");
        auto* go = engine::GameObject::CreateWith<engine::RectTransform>("button", canvas->GetTransform());
        auto* rt = static_cast<engine::RectTransform*>(go->GetTransform());
        // Anchored to the canvas's lower left corner, so `center` can be given in the same
        // coordinates as the touches.
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0.5f, 0.5f});
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(center);
        // The image gives the button an area that a touch can hit.
        go->AddComponent<engine::Image>();
        return go->AddComponent<engine::Button>();
    }

    // The middle of the screen, with room for the drags in each direction.
    const glm::vec2 mid{540.0f, 960.0f};
};

TEST_F(MultiTouchTest, ATapIsTrackedFromPressToLift) {
    TouchDown(0, mid);
    Step();
    auto info = ctl->GetTouchInfo(0);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->FingerId, 0);
    EXPECT_EQ(info->StartPos, mid);
    // The start divided by the screen size: 540 / 1080 and 960 / 1920.
    EXPECT_EQ(info->StartPosRatio, glm::vec2(0.5f, 0.5f));
    EXPECT_TRUE(info->Touch);

    TouchUp(0, mid);
    Step();
    // The handle taken before the lift still reads the finished record, though the controller no
    // longer returns it.
    EXPECT_EQ(events, std::vector<std::string>{"tap"});
    EXPECT_EQ(ctl->GetTouchInfo(0), nullptr);
    EXPECT_FALSE(info->Touch);
    EXPECT_EQ(ended, 1);
}

struct HoldCase {
    const char* name;
    int frames;         // held still after the press
    double wallSeconds; // wall-clock time that passes meanwhile, spread evenly over the frames
    std::vector<std::string> expected;
};

// Provides the case name for the test's name, as do the other PrintTo functions here.
void PrintTo(const HoldCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds the parameter to a fixture that already has the GoogleTest base.
class HoldTest : public MultiTouchTest, public testing::WithParamInterface<HoldCase> {};

TEST_P(HoldTest, LongTapFiresOnceAfterTheHoldTime) {
    const HoldCase& c = GetParam();
    TouchDown(0, mid);
    Step();
    for (int i = 0; i < c.frames; ++i) {
        // Each frame gets an equal share of the time: 32 frames over 32/60 s advance the clock by
        // 1/60 s at a time. It moves before the step so that the frame sees it.
        engine::Clock::Advance(c.wallSeconds / c.frames);
        Step();
    }
    TouchUp(0, mid);
    Step();
    EXPECT_EQ(events, c.expected);
}

// The first two cases lie on either side of half a second, at about 0.467 and 0.533 s. The
// two-second case shows that the long tap does not repeat while the finger stays down. The lift
// still reports a tap afterwards, because no handler consumed the long tap.
INSTANTIATE_TEST_SUITE_P(Hold, HoldTest,
                         testing::Values(HoldCase{"short_hold", 28, 28.0 / 60.0, {"tap"}},
                                         HoldCase{"just_over_half_a_second", 32, 32.0 / 60.0, {"longtap", "tap"}},
                                         HoldCase{"two_seconds", 120, 2.0, {"longtap", "tap"}},
                                         // Frames alone are not time held: a fast loop or a
                                         // scripted run does not make a long tap.
                                         HoldCase{"many_frames_no_wall_time", 120, 0.0, {"tap"}},
                                         // One long frame (a stall) still counts all it took.
                                         HoldCase{"one_stalled_frame", 1, 0.6, {"longtap", "tap"}}),
                         testing::PrintToStringParamName());

TEST_F(MultiTouchTest, TouchingTimeIsWallClockSecondsSinceTheStart) {
    TouchDown(0, mid);
    Step();
    auto info = ctl->GetTouchInfo(0);
    ASSERT_NE(info, nullptr);
    // Thirty frames without moving the clock, so a count based on frame time would show about half
    // a second here.
    Step(30);
    EXPECT_DOUBLE_EQ(info->TouchingTime(), 0.0) << "frames passed, the clock did not";
    engine::Clock::Advance(1.25);
    EXPECT_NEAR(info->TouchingTime(), 1.25, 1e-6);
}

struct DragCase {
    const char* name;
    glm::vec2 delta;
    std::vector<std::string> expected;
};

void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

// Each case runs one complete drag from the middle of the screen.
class DragTest : public MultiTouchTest, public testing::WithParamInterface<DragCase> {};

// 1080 x 1920: the threshold is 0.05 x 1500 = 75 pixels along either axis.
TEST_P(DragTest, SwipeWhileMovingAndFlickOnReleaseByDominantAxis) {
    // The drag is split into four moves, so a distance of 200 passes the threshold on the second
    // one, at 100 pixels, while the finger is still down.
    Drag(mid, GetParam().delta);
    EXPECT_EQ(events, GetParam().expected);
}

// The general event comes before its direction, swipes come before flicks, and the tap closes the
// list when nothing was consumed. Upwards is positive y. Equal distances on both axes, 120 and
// 120, count as vertical. The comparison with 75 is strict: 75 gives a plain tap and 76 gives a
// gesture.
INSTANTIATE_TEST_SUITE_P(
    Directions, DragTest,
    testing::Values(DragCase{"right", {200, 30}, {"swipe", "swipe-right", "flick", "flick-right", "tap"}},
                    DragCase{"left", {-200, -30}, {"swipe", "swipe-left", "flick", "flick-left", "tap"}},
                    DragCase{"up", {30, 200}, {"swipe", "swipe-up", "flick", "flick-up", "tap"}},
                    DragCase{"down", {-30, -200}, {"swipe", "swipe-down", "flick", "flick-down", "tap"}},
                    DragCase{"diagonal_counts_as_vertical", {120, 120}, {"swipe", "swipe-up", "flick", "flick-up", "tap"}},
                    DragCase{"exactly_the_threshold_is_not_enough", {75, 0}, {"tap"}},
                    DragCase{"one_pixel_past_the_threshold", {0, -76}, {"swipe", "swipe-down", "flick", "flick-down", "tap"}}),
    testing::PrintToStringParamName());

struct ConsumeCase {
    const char* name;
    // Name of the one gesture whose handler returns true.
    const char* consumer;
    std::vector<std::string> expected;
    bool endsWhileMoving; // the record is gone before the finger lifts
};

void PrintTo(const ConsumeCase& c, std::ostream* os) { *os << c.name; }

class ConsumeTest : public MultiTouchTest, public testing::WithParamInterface<ConsumeCase> {};

TEST_P(ConsumeTest, AHandlerReturningTrueEndsTheTouchAtOnce) {
    consume[GetParam().consumer] = true;
    TouchDown(0, mid);
    Step();
    for (int i = 1; i <= 4; ++i) {
        // Moves of 50 pixels each: the second, at 100, is the first past the 75-pixel threshold,
        // so a consumed swipe ends the record with two moves still to come.
        TouchMove(0, mid + glm::vec2(50.0f * float(i), 0.0f));
        Step();
    }
    // Checked before the lift: consuming a swipe has removed the record by now, while a flick
    // cannot happen until the finger goes up.
    EXPECT_EQ(ctl->GetTouchInfo(0) == nullptr, GetParam().endsWhileMoving);
    TouchUp(0, mid + glm::vec2(200.0f, 0.0f));
    Step();
    EXPECT_EQ(events, GetParam().expected);
    // The later moves and the lift of a touch that has already ended must not trigger the
    // notification again.
    EXPECT_EQ(ended, 1) << "the end notification runs exactly once";
    EXPECT_EQ(ctl->GetTouchInfo(0), nullptr);
}

// Whatever comes after the consumer is missing from the list: a consumed swipe suppresses its
// direction, the flick and the tap, and a consumed flick suppresses its direction and the tap.
INSTANTIATE_TEST_SUITE_P(Consumers, ConsumeTest,
                         testing::Values(ConsumeCase{"swipe", "swipe", {"swipe"}, true},
                                         ConsumeCase{"swipe_direction", "swipe-right", {"swipe", "swipe-right"}, true},
                                         ConsumeCase{"flick", "flick", {"swipe", "swipe-right", "flick"}, false},
                                         ConsumeCase{"flick_direction", "flick-right",
                                                     {"swipe", "swipe-right", "flick", "flick-right"}, false}),
                         testing::PrintToStringParamName());

TEST_F(MultiTouchTest, ASwipeIsRecognisedOncePerTouch) {
    TouchDown(0, mid);
    Step();
    for (int i = 1; i <= 6; ++i) {
        TouchMove(0, mid + glm::vec2(0.0f, 100.0f * float(i)));
        Step();
    }
    // The finger ends 600 pixels from its start and is past the threshold on five more moves after
    // the first move, yet one swipe is reported. It is still down, so there is no flick or tap.
    EXPECT_EQ(events, (std::vector<std::string>{"swipe", "swipe-up"}));
    EXPECT_TRUE(ctl->GetTouchInfo(0)->Swiped);
}

TEST_F(MultiTouchTest, ATouchBeginningOnAButtonIsNeverTracked) {
    int clicks = 0;
    // Centred on the press point, the button covers x from 390 to 690 and y from 860 to 1060.
    engine::Button* button = MakeButton(mid, {300, 200});
    button->onClick.AddListener([&] { ++clicks; });

    TouchDown(0, mid);
    Step();
    EXPECT_EQ(ctl->GetTouchInfo(0), nullptr);
    // Moving off the button does not make it a tracked touch.
    TouchMove(0, mid + glm::vec2(0.0f, 500.0f));
    Step();
    EXPECT_EQ(ctl->GetTouchInfo(0), nullptr);
    TouchUp(0, mid + glm::vec2(0.0f, 500.0f));
    Step();
    // The touch was left out from the start, so neither its move nor its lift 500 pixels away
    // creates a record or a gesture.
    EXPECT_EQ(began, 0);
    EXPECT_TRUE(events.empty());

    // Beside the button the same finger is tracked as usual.
    TouchDown(0, {100, 100});
    Step();
    EXPECT_NE(ctl->GetTouchInfo(0), nullptr);
    TouchUp(0, {100, 100});
    Step();
    EXPECT_EQ(events, std::vector<std::string>{"tap"});
    // The first press was lifted away from the button and the second one began beside it, so
    // neither is a click.
    EXPECT_EQ(clicks, 0);
}

TEST_F(MultiTouchTest, WithInputOffNewTouchesAreIgnoredButTrackedOnesFinish) {
    TouchDown(0, mid);
    Step();
    // Switched off while finger 0 is already tracked; the flag has to stop new records without
    // cutting off this one.
    ctl->CanInput = false;
    TouchDown(1, {100, 100});
    Step();
    EXPECT_EQ(ctl->GetTouchInfo(1), nullptr);
    TouchUp(0, mid);
    TouchUp(1, {100, 100});
    Step();
    // Both fingers lift in the same frame, but the one tap belongs to finger 0, because finger 1
    // never got a record.
    EXPECT_EQ(events, std::vector<std::string>{"tap"});
    EXPECT_EQ(began, 1);
}

TEST_F(MultiTouchTest, FingersAreTrackedSeparately) {
    TouchDown(0, mid);
    TouchDown(1, {200, 200});
    Step();
    // 300 pixels in a single move is well past the threshold, so finger 1 swipes upwards while
    // finger 0 rests.
    TouchMove(1, {200, 500});
    Step();
    EXPECT_EQ(ctl->GetTouchInfo(0)->LastPos, mid);
    EXPECT_EQ(ctl->GetTouchInfo(1)->LastPos, glm::vec2(200, 500));
    // The previous position is where the finger was in the frame before, here its press point.
    EXPECT_EQ(ctl->GetTouchInfo(1)->PrevPos, glm::vec2(200, 200));
    EXPECT_EQ(events, (std::vector<std::string>{"swipe", "swipe-up"}));
}

TEST_F(MultiTouchTest, CleanEndsEveryTrackedTouchWithItsNotifications) {
    TouchDown(0, mid);
    TouchDown(1, {200, 200});
    Step();
    // Kept so that the record's flags can be read after the controller has let it go.
    auto first = ctl->GetTouchInfo(0);
    ctl->Clean();
    // The end notifications run inside `Clean`, with no frame needed in between.
    EXPECT_EQ(ended, 2);
    EXPECT_EQ(ctl->GetTouchInfo(0), nullptr);
    EXPECT_EQ(ctl->GetTouchInfo(1), nullptr);
    EXPECT_FALSE(first->Touch);
    EXPECT_FALSE(first->Draging);
    EXPECT_TRUE(events.empty()) << "no gesture on a clean";
    // The lifts that follow belong to touches no longer tracked.
    TouchUp(0, mid);
    TouchUp(1, {200, 200});
    Step();
    EXPECT_TRUE(events.empty());
}

TEST_F(MultiTouchTest, ASecondPressOfATrackedFingerOnlyMovesIt) {
    TouchDown(0, mid);
    Step();
    auto info = ctl->GetTouchInfo(0);
    engine::Input::TouchDown(0, {600, 1000}); // a press without a lift in between
    engine::World::Frame(dt);
    // The second press is taken as a move of the existing touch: the record and its start stay,
    // the last position follows, and `began` is not raised again.
    EXPECT_EQ(ctl->GetTouchInfo(0), info);
    EXPECT_EQ(info->StartPos, mid);
    EXPECT_EQ(info->LastPos, glm::vec2(600, 1000));
    EXPECT_EQ(began, 1);
}

TEST_F(MultiTouchTest, FollowPointsTrailTheFingerByTheTether) {
    // The longest distance, in pixels on this screen, that a follow point may lag behind the
    // finger.
    EXPECT_FLOAT_EQ(MultiTouchController::FollowLength(), 324.0f);
    const glm::vec2 start{100.0f, 960.0f};
    TouchDown(0, start);
    Step();
    // Eight moves of 50 bring the finger from x = 100 to 500. That is more than the tether, so the
    // follow point has been pulled along to 500 - 324 = 176.
    for (int i = 1; i <= 8; ++i) {
        TouchMove(0, start + glm::vec2(50.0f * float(i), 0.0f));
        Step();
    }
    auto info = ctl->GetTouchInfo(0);
    ASSERT_NE(info, nullptr);
    EXPECT_FLOAT_EQ(info->LastPos.x - info->FollowStartPosX().x, 324.0f);
    EXPECT_FLOAT_EQ(info->LastPos.x - info->FollowStartPos().x, 324.0f);
    EXPECT_FLOAT_EQ(info->FollowStartPosY().y, start.y) << "no movement along y";
    // Measured from the trailing follow point, so its length stops at the tether, while the drag
    // vector below still spans the full 400.
    EXPECT_EQ(info->UpdatedDragVectorX(), glm::vec2(324.0f, 0.0f));
    EXPECT_TRUE(info->Draging);
    // The whole way is 400 px, shortened to half the screen width (540) only when longer.
    EXPECT_EQ(info->DragVector(), glm::vec2(400.0f, 0.0f));
    // The horizontal way as a share of the screen width.
    EXPECT_FLOAT_EQ(info->TouchingAxisX(), 400.0f / 1080.0f);
}

TEST_F(MultiTouchTest, DragVectorIsCappedAtHalfTheScreenWidth) {
    TouchDown(0, {100, 100});
    Step();
    // A move of 1200 pixels, which is shortened to 1080 / 2 = 540 without changing its direction.
    TouchMove(0, {100, 1300});
    Step();
    EXPECT_EQ(ctl->GetTouchInfo(0)->DragVector(), glm::vec2(0.0f, 540.0f));
}

TEST_F(MultiTouchTest, TheMouseIsFingerMinusOneWhenNoTouchesExist) {
    // Plays one frame of mouse input. An empty `button` sends no button event, so the button stays
    // as the last call left it and the mouse can be dragged.
    auto mouse = [&](glm::vec2 p, std::optional<bool> button) {
        engine::Input::BeginFrame(dt);
        engine::Input::MouseMove(p);
        if (button) engine::Input::MouseButton(0, *button);
        engine::World::Frame(dt);
    };
    mouse(mid, true);
    auto info = ctl->GetTouchInfo(-1);
    ASSERT_NE(info, nullptr);
    mouse(mid + glm::vec2(0.0f, 300.0f), std::nullopt);
    EXPECT_EQ(info->LastPos, mid + glm::vec2(0.0f, 300.0f));
    // Released 300 pixels above the press. The list below matches the one an upward finger drag
    // gives.
    mouse(mid + glm::vec2(0.0f, 300.0f), false);
    EXPECT_EQ(ctl->GetTouchInfo(-1), nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"swipe", "swipe-up", "flick", "flick-up", "tap"}));
}

// Press and release are both queued before the frame runs, so that one frame has to start the
// record and finish it. Looking just at the held state at the end of the frame would miss the
// click.
TEST_F(MultiTouchTest, AClickWithinOneFrameStillEnds) {
    engine::Input::BeginFrame(dt);
    engine::Input::MouseMove(mid);
    engine::Input::MouseButton(0, true);
    engine::Input::MouseButton(0, false);
    engine::World::Frame(dt);
    EXPECT_EQ(ctl->GetTouchInfo(-1), nullptr);
    EXPECT_EQ(events, std::vector<std::string>{"tap"});
}

TEST_F(MultiTouchTest, DeviceTouchesHideTheMouseAndTheWheel) {
    std::vector<float> wheel;
    // Stores the vertical wheel amount of each call, so the size of the list is the number of
    // calls.
    ctl->OnWheelUpdate = [&](float axis) { wheel.push_back(axis); };

    // With no finger down, the wheel gets through.
    engine::Input::BeginFrame(dt);
    engine::Input::MouseWheel({0.0f, 2.0f});
    engine::World::Frame(dt);
    EXPECT_EQ(wheel, std::vector<float>{2.0f});

    // Now a touch, a mouse press and a wheel turn arrive in the same frame. The touch gets a
    // record, and the other two must have no effect while it is there.
    engine::Input::BeginFrame(dt);
    engine::Input::TouchDown(0, mid);
    engine::Input::MouseButton(0, true);
    engine::Input::MouseWheel({0.0f, 1.0f});
    engine::World::Frame(dt);
    EXPECT_NE(ctl->GetTouchInfo(0), nullptr);
    EXPECT_EQ(ctl->GetTouchInfo(-1), nullptr);
    // Still the single entry from the first frame.
    EXPECT_EQ(wheel.size(), 1u);
}

TEST_F(MultiTouchTest, WithoutAMouseNothingIsEmulated) {
    // The button press below is delivered even so, and it must not turn into finger -1.
    engine::Input::SetMousePresent(false);
    engine::Input::BeginFrame(dt);
    engine::Input::MouseButton(0, true);
    engine::World::Frame(dt);
    EXPECT_EQ(ctl->GetTouchInfo(-1), nullptr);
}

TEST_F(MultiTouchTest, DebugLoggingNamesTheRecognisedGestures) {
    ctl->_isDebugLogging = true;
    // Compares whole lines, because a search for "OnSwipe" inside them would also count
    // "OnSwipeLeft".
    auto exactly = [&](const std::string& line) { return std::count(logs.begin(), logs.end(), line); };
    Drag(mid, {-200, 0});
    EXPECT_EQ(exactly("info: OnSwipeLeft"), 1);
    EXPECT_EQ(exactly("info: OnFlickLeft"), 1);
    EXPECT_EQ(exactly("info: OnTap"), 1);
    EXPECT_EQ(exactly("info: OnSwipe"), 0) << "a swipe nobody consumed is logged by its direction only";

    // Emptied so that the counts below cover the second drag alone.
    logs.clear();
    // Consuming the swipe changes which line is logged: the general name appears, and since the
    // touch ends there, the direction and the tap are not reached.
    consume["swipe"] = true;
    Drag(mid, {-200, 0});
    EXPECT_EQ(exactly("info: OnSwipe"), 1);
    EXPECT_EQ(exactly("info: OnSwipeLeft"), 0);
    EXPECT_EQ(exactly("info: OnTap"), 0);
}

TEST_F(MultiTouchTest, InstIsTheLiveController) {
    EXPECT_EQ(MultiTouchController::Inst, ctl);
    engine::Object::Destroy(ctl->GetGameObject());
    // Runs a frame after the destroy request, and by its end the shared pointer has to be cleared.
    Step();
    EXPECT_EQ(MultiTouchController::Inst, nullptr);
}

} // namespace
