/*
 * Feeds hand-built SDL events into platform::SdlInput and checks what the engine reports through
 * the static Input and Application calls. A test sends events with the Mouse and Finger helpers,
 * which pass them straight to Handle, then looks up the resulting touch by id. Input::BeginFrame
 * marks the step from one frame to the next, so its place between events decides whether a touch
 * reads as begun, moved, ended or gone. Window coordinates run down from the top, while the
 * expected positions run up from the bottom of a 1080 x 1920 frame.
 */
#include <gtest/gtest.h>
#include <SDL.h>
#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "platform/sdl/SdlInput.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class SdlInputTest : public cstest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        in.logicalWidth = 1080;
        in.logicalHeight = 1920;
        Input::BeginFrame(dt);
    }
    // SDL_Event is a union, so the type decides which member gets filled. Anything but motion is
    // written as a button event.
    void Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = button;
            e.button.which = which;
        }
        in.Handle(e);
    }
    // x and y are fractions of the window from 0 to 1, the way SDL reports fingers, not pixels.
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        in.Handle(e);
    }
    // Null when no touch has the id, so callers assert on the result before reading through it.
    const Touch* Find(int id) {
        for (const auto& t : Input::Touches())
            if (t.fingerId == id) return &t;
        return nullptr;
    }
    platform::SdlInput in;
};

TEST_F(SdlInputTest, AWindowWiderThanThePhoneMapsThroughItsLetterbox) {
    // A 600 x 960 window shows the 1080 x 1920 frame as 540 x 960, with 30-point bars each side.
    in.windowW = 600.0f;
    in.windowH = 960.0f;
    in.boxX = 30.0f;
    in.boxY = 0.0f;
    in.boxW = 540.0f;
    in.boxH = 960.0f;
    // Window x 300 less the 30-point bar is 270, doubled to 540 by the 1080 / 540 scale. Window y
    // 240 becomes 480 from the top, which is 1920 - 480 = 1440 from the bottom.
    Mouse(SDL_MOUSEBUTTONDOWN, 30 + 270, 240);
    const Touch* t = Find(0);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->position, glm::vec2(540, 1440)) << "the middle of the frame, a quarter down";
    Mouse(SDL_MOUSEBUTTONUP, 30 + 270, 240);
    Input::BeginFrame(dt);
    // Fingers are normalised to the whole window, bars included.
    Finger(SDL_FINGERDOWN, 7, 30.0f / 600.0f, 1.0f);
    const Touch* f = Find(platform::SdlInput::kTouchIdBase);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->position, glm::vec2(0, 0)) << "the frame's bottom-left corner";
}

TEST_F(SdlInputTest, LeftMouseIsFingerZeroAndTheMouseWithYFlipped) {
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 200);
    const Touch* t = Find(0);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->phase, TouchPhase::Began);
    // The window and box fields keep their defaults here and x passes through unchanged; y is 1920
    // - 200 = 1720.
    EXPECT_EQ(t->position, glm::vec2(100, 1720));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::MousePosition(), glm::vec2(100, 1720));

    Input::BeginFrame(dt);
    Mouse(SDL_MOUSEMOTION, 150, 300);
    ASSERT_TRUE(Find(0));
    EXPECT_EQ(Find(0)->phase, TouchPhase::Moved);
    EXPECT_EQ(Find(0)->position, glm::vec2(150, 1620));
    Mouse(SDL_MOUSEBUTTONUP, 150, 300);
    // A released touch stays listed as Ended until the next BeginFrame.
    EXPECT_EQ(Find(0)->phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));

    Input::BeginFrame(dt);
    Mouse(SDL_MOUSEMOTION, 10, 10);
    EXPECT_EQ(Input::TouchCount(), 0) << "moving without a press is no touch";
}

TEST_F(SdlInputTest, MouseAsTouchOffLeavesOnlyTheMouse) {
    in.mouseAsTouch = false;
    Mouse(SDL_MOUSEBUTTONDOWN, 5, 5);
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_TRUE(Input::GetMouseButton(0));
}

TEST_F(SdlInputTest, RightButtonIsNoTouchAndTouchMadeMouseEventsAreIgnored) {
    Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT);
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_EQ(Input::TouchCount(), 0);
    // SDL stamps mouse events it makes from touches with this id. Taking them as well would count
    // one finger twice.
    Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(SdlInputTest, RealFingersGetTheirOwnIdsFromAThousand) {
    Finger(SDL_FINGERDOWN, 987654321, 0.25f, 0.5f);
    Finger(SDL_FINGERDOWN, 42, 0.5f, 0.25f);
    ASSERT_TRUE(Find(1000));
    ASSERT_TRUE(Find(1001));
    EXPECT_EQ(Find(1000)->position, glm::vec2(270, 960));
    EXPECT_EQ(Find(1001)->position, glm::vec2(540, 1440));
    EXPECT_FALSE(Find(0));

    Input::BeginFrame(dt);
    Finger(SDL_FINGERMOTION, 987654321, 0.5f, 0.5f);
    EXPECT_EQ(Find(1000)->phase, TouchPhase::Moved);
    Finger(SDL_FINGERUP, 987654321, 0.5f, 0.5f);
    // The lifted finger frees id 1000 for the new one, while finger 42 still holds 1001, so two
    // touches remain.
    Input::BeginFrame(dt);
    Input::BeginFrame(dt);
    Finger(SDL_FINGERDOWN, 7, 0.1f, 0.1f);
    EXPECT_TRUE(Find(1000)) << "a lifted finger's id is free again";
    EXPECT_EQ(Input::TouchCount(), 2);
}

TEST_F(SdlInputTest, WheelFocusAndQuit) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseY = 1.5f;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    in.Handle(e);
    EXPECT_FLOAT_EQ(Input::MouseScrollDelta().y, 1.5f);
    // Flipped direction negates the amount, and scrolling adds up within a frame: 1.5 - 1.5 = 0.
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    in.Handle(e);
    EXPECT_FLOAT_EQ(Input::MouseScrollDelta().y, 0.0f);

    // The press gives the focus loss a live touch to cancel.
    Mouse(SDL_MOUSEBUTTONDOWN, 1, 1);
    SDL_Event f{};
    f.type = SDL_WINDOWEVENT;
    f.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    in.Handle(f);
    EXPECT_FALSE(Application::IsFocused());
    ASSERT_TRUE(Find(0));
    EXPECT_EQ(Find(0)->phase, TouchPhase::Canceled) << "a press cut off by focus loss does not stay down";
    f.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    in.Handle(f);
    EXPECT_TRUE(Application::IsFocused());

    SDL_Event q{};
    q.type = SDL_QUIT;
    EXPECT_FALSE(Application::IsQuitting());
    in.Handle(q);
    EXPECT_TRUE(Application::IsQuitting());
}

} // namespace
