/*
 * Checks how TouchBase turns device touches and mouse input into start, move and end notifications
 * that carry positions in screen pixels and canvas units. The fixture builds a canvas and a
 * recording subclass; a test feeds input, runs frames, then compares the recorded kinds and
 * snapshots. Input has to be fed before the frame that should see it, and a test that resizes the
 * screen refreshes the canvas before sending touches. Pixel conversion, the trailing start point,
 * UI hits and the tap switch are covered too.
 */
#include <functional>
#include <ostream>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include <glm/glm.hpp>
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineTest.h"
#include "utils/input/TouchBase.h"

namespace {

// Compares each component against an absolute tolerance. The checks are non-fatal, so a caller
// carries on after a mismatch, and the failure is reported at these lines rather than the
// caller's.
void ExpectVec3Near(glm::vec3 got, glm::vec3 want, float tol = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

struct Note {
    std::string kind;
    TouchInfo info;
};

// Writes down every notification with its snapshot.
class RecordingTouch : public TouchBase {
public:
    // Each entry holds its own copy of the TouchInfo passed in. Appending may reallocate the
    // vector, so a reference to an entry must not be used after another frame records something.
    std::vector<Note> notes;
    void OnTouchStart(TouchInfo e) override { notes.push_back({"start", e}); }
    void OnTouchMove(TouchInfo e) override { notes.push_back({"move", e}); }
    void OnTouchEnd(TouchInfo e) override { notes.push_back({"end", e}); }

    std::vector<std::string> Kinds() const {
        std::vector<std::string> k;
        for (const Note& n : notes) k.push_back(n.kind);
        return k;
    }
};

class TouchBaseTest : public cstest::EngineTest {
protected:
    engine::Canvas* canvas = nullptr;
    RecordingTouch* touch = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        engine::EventSystem::Install();
        Build();
    }
    // The reader on a screen canvas for the current screen size.
    void Build() {
        canvas = engine::Canvas::Create("Canvas");
        touch = engine::GameObject::Create("touch")->AddComponent<RecordingTouch>();
        touch->CanvasRect = static_cast<engine::RectTransform*>(canvas->GetTransform());
    }
    // One frame with raw input fed after the frame's input reset (mouse, cancels).
    void FrameWith(const std::function<void()>& feed) {
        // BeginFrame comes before the feed because it resets per-frame input; feeding first would
        // lose the press, release or cancel before World::Frame lets components see it.
        engine::Input::BeginFrame(dt);
        feed();
        engine::World::Frame(dt);
    }
    void Mouse(glm::vec2 p, bool down) {
        FrameWith([&] {
            engine::Input::MouseMove(p);
            engine::Input::MouseButton(0, down);
        });
    }
    void MouseHold(glm::vec2 p) {
        FrameWith([&] { engine::Input::MouseMove(p); });
    }
    engine::Image* Panel(glm::vec2 centre, glm::vec2 size) {
        auto* go = engine::GameObject::CreateWith<engine::RectTransform>("panel", canvas->GetTransform());
        auto* rt = static_cast<engine::RectTransform*>(go->GetTransform());
        // Both anchors sit on the canvas corner and the pivot is the panel's middle, so centre is
        // measured from that corner. A 400-unit panel centred on 300 spans 100 to 500 on each
        // axis.
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0.5f, 0.5f});
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(centre);
        return go->AddComponent<engine::Image>();
    }
};

// ---- screen pixels to canvas units

struct ConvertCase {
    const char* name;
    int screenW, screenH;
    glm::vec3 screen, canvas;
};
// GoogleTest finds this by argument lookup, and PrintToStringParamName builds each test name from
// it, so names must be unique and use only letters, digits and underscores.
void PrintTo(const ConvertCase& c, std::ostream* os) { *os << c.name; }

class TouchBaseConvertTest : public TouchBaseTest, public testing::WithParamInterface<ConvertCase> {};

TEST_P(TouchBaseConvertTest, MapsToCanvasUnitsAroundTheCentre) {
    const ConvertCase& c = GetParam();
    engine::Screen::SetSize(c.screenW, c.screenH);
    ExpectVec3Near(touch->screenPixelToCanvasUI(c.screen), c.canvas, 0.01f);
}

// The 1080 x 2400 case shows the scale coming from height: 2400 / 1920 is 1.25 pixels per unit, so
// the right edge, 540 pixels from the centre, maps to 432 units. At 540 x 960 one pixel is two
// units, so the top right corner gives 540, 960.
INSTANTIATE_TEST_SUITE_P(
    Screens, TouchBaseConvertTest,
    testing::Values(ConvertCase{"reference_centre", 1080, 1920, {540, 960, 0}, {0, 0, 0}},
                    ConvertCase{"reference_corner", 1080, 1920, {0, 0, 0}, {-540, -960, 0}},
                    ConvertCase{"half_size_centre", 540, 960, {270, 480, 0}, {0, 0, 0}},
                    ConvertCase{"half_size_top_right", 540, 960, {540, 960, 0}, {540, 960, 0}},
                    ConvertCase{"tall_phone_scaled_by_height", 1080, 2400, {1080, 1200, 0}, {432, 0, 0}},
                    ConvertCase{"depth_is_kept", 1080, 1920, {540, 960, 7}, {0, 0, 7}}),
    testing::PrintToStringParamName());

TEST_F(TouchBaseTest, WithoutACanvasScreenPixelsAreTheUnits) {
    touch->CanvasRect = nullptr;
    engine::Screen::SetSize(800, 600);
    // Only the centre is subtracted: 500 - 400 = 100 and 100 - 300 = -200, with no scaling.
    ExpectVec3Near(touch->screenPixelToCanvasUI({500, 100, 0}), {100, -200, 0});
}

// ---- device touches

TEST_F(TouchBaseTest, ATouchGivesStartMovesAndEndWithBothSpaces) {
    engine::Screen::SetSize(540, 960); // canvas units are twice the pixels
    canvas->Refresh();
    TouchDown(0, {100, 200});
    Step();
    TouchMove(0, {110, 200});
    Step();
    Step(); // stationary: nothing
    TouchMove(0, {130, 210});
    Step();
    TouchUp(0, {140, 210});
    Step();
    // Five frames give four entries, because the stationary one adds none.
    ASSERT_EQ(touch->Kinds(), (std::vector<std::string>{"start", "move", "move", "end"}));

    const TouchInfo& s = touch->notes[0].info;
    ExpectVec3Near(s.ScreenStartPos, {100, 200, 0});
    ExpectVec3Near(s.ScreenLastPos, {100, 200, 0});
    ExpectVec3Near(s.CanvasStartPos, {200 - 540, 400 - 960, 0});
    ExpectVec3Near(s.CanvasLastPos, s.CanvasStartPos);

    // The before position comes from the previous notification, not from the start: 110, 200
    // pixels becomes 220 - 540 = -320 and 400 - 960 = -560 units.
    const TouchInfo& m = touch->notes[2].info;
    ExpectVec3Near(m.ScreenBeforePos, {110, 200, 0});
    ExpectVec3Near(m.ScreenLastPos, {130, 210, 0});
    ExpectVec3Near(m.ScreenStartPos, {100, 200, 0});
    ExpectVec3Near(m.CanvasBeforePos, {220 - 540, 400 - 960, 0});
    ExpectVec3Near(m.CanvasLastPos, {260 - 540, 420 - 960, 0});
    ExpectVec3Near(m.CanvasStartPos, s.CanvasStartPos);
    // Both figures are the same tether length, 108 units being 54 pixels at two units per pixel.
    EXPECT_FLOAT_EQ(m.CanvasModLength, 108.0f);
    EXPECT_FLOAT_EQ(m.ScreenModLength, 54.0f);

    const TouchInfo& e = touch->notes[3].info;
    ExpectVec3Near(e.ScreenBeforePos, {130, 210, 0});
    ExpectVec3Near(e.ScreenLastPos, {140, 210, 0});
    EXPECT_FALSE(touch->_isInitTouch);
}

TEST_F(TouchBaseTest, OnlyTheFirstFingerCounts) {
    TouchDown(0, {100, 100});
    Step();
    TouchDown(1, {900, 900});
    TouchMove(1, {950, 900});
    Step();
    EXPECT_EQ(touch->Kinds(), std::vector<std::string>{"start"});
    TouchUp(1, {950, 900});
    Step();
    TouchUp(0, {100, 100});
    Step();
    ASSERT_EQ(touch->Kinds(), (std::vector<std::string>{"start", "end"}));
    ExpectVec3Near(touch->notes[1].info.ScreenLastPos, {100, 100, 0});
}

TEST_F(TouchBaseTest, TheTrailingStartPointStaysWithinTheTether) {
    engine::Screen::SetSize(540, 960); // 1080 canvas units wide, 540 pixels
    canvas->Refresh();
    TouchDown(0, {100, 480});
    Step();
    TouchMove(0, {120, 480}); // 40 units: inside the tether
    Step();
    ExpectVec3Near(touch->notes.back().info.CanvasStartModPos, touch->notes[0].info.CanvasStartPos);
    // These twelve moves end at x = 250, so the trailing point ends 54 pixels behind at 196 while
    // the true start stays at 100.
    for (int x = 140; x <= 250; x += 10) {
        TouchMove(0, {static_cast<float>(x), 480});
        Step();
    }
    const TouchInfo& e = touch->notes.back().info;
    // 150 pixels = 300 canvas units dragged: the start point trails 108 units (54 pixels).
    ExpectVec3Near(e.CanvasLastPos - e.CanvasStartPos, {300, 0, 0});
    ExpectVec3Near(e.CanvasLastPos - e.CanvasStartModPos, {108, 0, 0});
    ExpectVec3Near(e.ScreenLastPos - e.ScreenStartModPos, {54, 0, 0});
    // The true start does not move.
    ExpectVec3Near(e.ScreenStartPos, {100, 480, 0});

    // Turning back pulls the trailing point along only once the finger is a tether away.
    TouchMove(0, {250, 500});
    // The finger is now 54 pixels across and 20 up from the trailing point, about 57.6 in all,
    // which exceeds the tether of 54, so the point is pulled.
    Step();
    const TouchInfo& t = touch->notes.back().info;
    EXPECT_NEAR(glm::length(t.CanvasLastPos - t.CanvasStartModPos), 108.0f, 1e-3f);
}

TEST_F(TouchBaseTest, ACancelledTouchEndsAndTheNextStartsFresh) {
    TouchDown(0, {100, 100});
    Step();
    TouchMove(0, {150, 100});
    Step();
    // The cancel goes through FrameWith so that it lands after the input reset; it is reported as
    // an ordinary end.
    FrameWith([] { engine::Input::TouchCancel(0); });
    ASSERT_EQ(touch->Kinds(), (std::vector<std::string>{"start", "move", "end"}));
    EXPECT_FALSE(touch->_isInitTouch);

    TouchDown(0, {700, 800});
    Step();
    TouchMove(0, {710, 800});
    Step();
    const TouchInfo& m = touch->notes.back().info;
    // Not the cancelled touch's start.
    ExpectVec3Near(m.ScreenStartPos, {700, 800, 0});
    ExpectVec3Near(m.ScreenBeforePos, {700, 800, 0});
}

// ---- the mouse

TEST_F(TouchBaseTest, MousePressStartsAndMovesInTheSameFrame) {
    // The press frame gives two entries, unlike a device touch, which gives only a start.
    Mouse({300, 400}, true);
    ASSERT_EQ(touch->Kinds(), (std::vector<std::string>{"start", "move"}));
    ExpectVec3Near(touch->notes[1].info.ScreenStartPos, {300, 400, 0});
    MouseHold({320, 400});
    MouseHold({320, 400});
    // The release frame gives an end without a move, and its previous point is the last held
    // position.
    Mouse({330, 410}, false);
    ASSERT_EQ(touch->Kinds(), (std::vector<std::string>{"start", "move", "move", "move", "end"}))
        << "a held button moves every frame";
    ExpectVec3Near(touch->notes.back().info.ScreenLastPos, {330, 410, 0});
    ExpectVec3Near(touch->notes.back().info.ScreenBeforePos, {320, 400, 0});
    MouseHold({500, 500});
    EXPECT_EQ(touch->notes.size(), 5u) << "an idle mouse says nothing";
}

// ---- UI under the touch

TEST_F(TouchBaseTest, ReportsTheUiElementsUnderTheTouch) {
    Panel({300, 300}, {400, 400});
    Panel({300, 300}, {100, 100});
    struct Case {
        const char* name;
        glm::vec2 at;
        int count;
    };
    // 450, 450 lies inside the outer panel, which reaches 500, but outside the inner one, which
    // stops at 350.
    const Case cases[] = {{"both panels", {300, 300}, 2}, {"outer panel only", {450, 450}, 1}, {"open screen", {900, 1500}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        touch->notes.clear();
        TouchDown(0, c.at);
        Step();
        TouchUp(0, c.at);
        Step();
        ASSERT_EQ(touch->notes.size(), 2u);
        for (const Note& n : touch->notes) {
            EXPECT_EQ(n.info.TouchUICount, c.count) << n.kind;
            EXPECT_EQ(n.info.isTouchUI, c.count > 0) << n.kind;
        }
        EXPECT_EQ(static_cast<int>(touch->LastTouchRayCastResult.size()), c.count);
    }
}

// ---- the switch and the counters

TEST_F(TouchBaseTest, InputAndCountersStopWhileTapIsOff) {
    // While _canTap is false neither notifications nor counters advance, although the finger is
    // already down.
    touch->_canTap = false;
    TouchDown(0, {100, 100});
    Step(3);
    EXPECT_TRUE(touch->notes.empty());
    EXPECT_EQ(touch->frameCounter, 0);
    EXPECT_EQ(touch->unScaledelapsedTime, 0.0f);

    touch->_canTap = true;
    engine::Time::SetTimeScale(0.0f);
    TouchMove(0, {150, 100});
    // Thirty frames add up to 0.5 seconds of unscaled time, yet the position changes only once, so
    // a single move is recorded.
    Step(30);
    EXPECT_EQ(touch->frameCounter, 30);
    EXPECT_NEAR(touch->unScaledelapsedTime, 0.5f, 1e-4f) << "real time, even with the game frozen";
    ASSERT_EQ(touch->Kinds(), std::vector<std::string>{"move"}) << "joined mid-touch: a move";
    // The press at 100 was missed, so the first position seen, 150, becomes the start.
    ExpectVec3Near(touch->notes[0].info.ScreenStartPos, {150, 100, 0});
    EXPECT_NEAR(touch->notes[0].info.CanvasLastPos.x, 150 - 540, 1e-3f);
}

} // namespace
