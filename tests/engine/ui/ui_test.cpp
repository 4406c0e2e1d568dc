/*
 * Drives the UI with simulated fingers and a mouse and checks what buttons, toggles, triggers,
 * raycasts and scroll views make of it. The usual path is to queue input, run a frame with Step so
 * the event system handles it, then read the widget's state or what its listeners recorded. Input
 * for separate phases, such as press, move and release, is stepped separately so that each phase
 * is seen. UiTest supplies a canvas and a button maker, and ScrollTest builds a scroll view on top
 * of it.
 */
#include <functional>
#include <stdexcept>
#include <vector>
#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

using namespace engine;

namespace {

class UiTest : public uitest::UiTest {
protected:
    Canvas* canvas = nullptr;
    void SetUp() override {
        uitest::UiTest::SetUp();
        canvas = MakeCanvas();
    }
    // A button with an image, centred at `center` (screen pixels), counting its clicks.
    Button* MakeButton(const std::string& name, glm::vec2 center, int* clicks, glm::vec2 size = {200, 100},
                       Transform* parent = nullptr) {
        // Without a parent the button goes directly on the canvas, where `center` is a screen
        // position. Under a parent, `center` counts from the parent's bottom left corner instead.
        GameObject* go = MakeNode(parent ? parent : canvas->GetTransform(), name, center, size);
        go->AddComponent<Image>();
        auto* b = go->AddComponent<Button>();
        ColorBlock cb = b->Colors();
        // With no fade a state's colour is reached at once, so tests can compare the tint right
        // after a frame. Tests of the fade set their own duration.
        cb.fadeDuration = 0.0f;
        b->SetColors(cb);
        // The listener keeps the pointer, so the counter must outlive the last click on the
        // button.
        if (clicks) b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
};

TEST_F(UiTest, ClickFiresOnReleaseOverTheButtonThatTookThePress) {
    int clicks = 0, otherClicks = 0;
    MakeButton("ok", {300, 300}, &clicks);
    MakeButton("other", {700, 300}, &otherClicks);
    struct Case {
        const char* name;
        glm::vec2 down, up;
        int clicks, otherClicks;
    };
    // The first button covers x 200..400 and y 250..350, the second x 600..800. The second case
    // moves 170 across and still clicks, since both ends are inside the same button and nothing
    // there takes drags. A click needs the press and the release on one button; either alone gives
    // nothing.
    const Case cases[] = {
        {"tap", {300, 300}, {300, 300}, 1, 0},
        {"release elsewhere on the button", {220, 270}, {390, 340}, 1, 0},
        {"slide off before release", {300, 300}, {300, 600}, 0, 0},
        {"press outside, release on it", {300, 600}, {300, 300}, 0, 0},
        {"press one, release on another", {300, 300}, {700, 300}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share the two buttons, so the counts start over each time.
        clicks = otherClicks = 0;
        TouchDown(0, c.down);
        Step();
        EXPECT_EQ(clicks, 0) << "nothing before the release";
        TouchMove(0, c.up);
        Step();
        TouchUp(0, c.up);
        Step();
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(otherClicks, c.otherClicks);
    }
}

TEST_F(UiTest, TwoFingersClickTwoButtons) {
    int a = 0, b = 0;
    MakeButton("a", {300, 300}, &a);
    MakeButton("b", {700, 300}, &b);
    TouchDown(0, {300, 300});
    TouchDown(1, {700, 300});
    Step();
    // The fingers are released in the opposite order to the presses, which shows that each pointer
    // keeps its own pressed button.
    TouchUp(1, {700, 300});
    Step();
    EXPECT_EQ(b, 1);
    EXPECT_EQ(a, 0);
    TouchUp(0, {300, 300});
    Step();
    EXPECT_EQ(a, 1);
}

TEST_F(UiTest, DisabledButtonsDoNotClick) {
    int clicks = 0;
    Button* b = MakeButton("ok", {300, 300}, &clicks);
    b->SetInteractable(false);
    Tap({300, 300});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(b->CurrentSelectionState(), SelectionState::Disabled);
    EXPECT_EQ(b->TargetGraphic()->Tint(), b->Colors().disabledColor);

    b->SetInteractable(true);
    auto* group = canvas->GetGameObject()->AddComponent<CanvasGroup>();
    // A group on the canvas disables the button without touching the button's own flag, which is
    // still true here. Both have to allow interaction for the button to react.
    group->SetInteractable(false);
    EXPECT_EQ(b->CurrentSelectionState(), SelectionState::Disabled);
    EXPECT_EQ(b->TargetGraphic()->Tint(), b->Colors().disabledColor) << "the group change shows at once";
    Tap({300, 300});
    EXPECT_EQ(clicks, 0);
    group->SetInteractable(true);
    Tap({300, 300});
    EXPECT_EQ(clicks, 1);

    // A press while interactable that is released after disabling does not click either.
    TouchDown(0, {300, 300});
    Step();
    b->SetInteractable(false);
    TouchUp(0, {300, 300});
    Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, PressedTintThenBack) {
    Button* b = MakeButton("ok", {300, 300}, nullptr);
    Graphic* g = b->TargetGraphic();
    g->SetColor({0.2f, 0.4f, 0.6f, 1});
    EXPECT_EQ(g->Tint(), glm::vec4(1.0f));
    TouchDown(0, {300, 300});
    Step();
    EXPECT_TRUE(b->IsPressed());
    EXPECT_EQ(g->Tint(), b->Colors().pressedColor);
    EXPECT_EQ(g->Color(), glm::vec4(0.2f, 0.4f, 0.6f, 1)) << "the tint multiplies; the colour stays";
    TouchMove(0, {300, 800}); // off the button while held
    Step();
    EXPECT_FALSE(b->IsPressed());
    // Sliding off while holding ends the pressed look but not the selection made by the press.
    // Moving back on restores the pressed look, as the finger still holds this button.
    EXPECT_EQ(g->Tint(), b->Colors().selectedColor);
    TouchMove(0, {300, 300});
    Step();
    EXPECT_EQ(g->Tint(), b->Colors().pressedColor);
    TouchUp(0, {300, 300});
    Step();
    EXPECT_EQ(g->Tint(), glm::vec4(1.0f));

    // With the default fade the tint moves over 0.1 s.
    ColorBlock cb = b->Colors();
    cb.fadeDuration = 0.1f;
    b->SetColors(cb);
    TouchDown(0, {300, 300});
    Step();
    // One frame into the fade the red channel must still lie above its target. After 0.15 s, more
    // than the 0.1 s fade, the tint must equal the target exactly.
    EXPECT_GT(g->Tint().r, cb.pressedColor.r);
    StepSeconds(0.15);
    EXPECT_EQ(g->Tint(), cb.pressedColor);
}

// Records the transitions a Selectable asks for instead of showing them. It does not call the base
// version, so neither the colour tint nor the sprite swap runs.
class RecordingButton : public Button {
public:
    std::vector<std::pair<SelectionState, bool>> calls;

protected:
    void DoStateTransition(SelectionState state, bool instant) override { calls.push_back({state, instant}); }
};

TEST_F(UiTest, OverriddenStateTransitionReplacesTheLook) {
    GameObject* go = MakeNode(canvas->GetTransform(), "custom", {300, 300}, {200, 100});
    auto* img = go->AddComponent<Image>();
    auto* b = go->AddComponent<RecordingButton>();
    using S = SelectionState;
    using Calls = std::vector<std::pair<S, bool>>;
    EXPECT_EQ(b->calls, (Calls{{S::Normal, true}})) << "shown at once when enabled";
    b->calls.clear();

    TouchDown(0, {300, 300});
    Step();
    // A touch has no hover before it, so a single frame brings both steps: the finger enters, then
    // presses. Neither is instant, unlike the first transition on enabling.
    EXPECT_EQ(b->calls, (Calls{{S::Highlighted, false}, {S::Pressed, false}}));
    TouchUp(0, {300, 300});
    Step();
    // Still selected after the release (the finger has left).
    EXPECT_EQ(b->calls, (Calls{{S::Highlighted, false}, {S::Pressed, false}, {S::Selected, false}}));
    b->calls.clear();
    Tap({900, 1500}); // a press elsewhere deselects
    // The cleared list holds just the deselection: a press elsewhere takes the selection away, and
    // the button goes from Selected to Normal.
    EXPECT_EQ(b->calls, (Calls{{S::Normal, false}}));
    b->SetInteractable(false);
    EXPECT_EQ(b->calls, (Calls{{S::Normal, false}, {S::Disabled, false}}));
    EXPECT_EQ(img->Tint(), glm::vec4(1.0f)) << "the colour tint never ran";
}

TEST_F(UiTest, SpriteSwapShowsTheStateSprite) {
    Button* b = MakeButton("swap", {300, 300}, nullptr);
    auto pressed = Sprite::FromTexture(Texture::Create(2, 2));
    SpriteState ss;
    // The other states get no sprite, and the image has none of its own, so the active sprite must
    // be null again after the release.
    ss.pressedSprite = pressed;
    b->SetSprites(ss);
    b->SetTransition(Selectable::Transition::SpriteSwap);
    Image* img = b->GetImage();
    TouchDown(0, {300, 300});
    Step();
    EXPECT_EQ(img->ActiveSprite(), pressed);
    TouchUp(0, {300, 300});
    Step();
    EXPECT_EQ(img->ActiveSprite(), nullptr);
}

TEST_F(UiTest, ThrowingListenerIsLoggedAndOthersStillRun) {
    int clicks = 0;
    Button* b = MakeButton("ok", {300, 300}, nullptr);
    // The exception must not escape the event: Tap has to return normally, with the message found
    // in the log.
    b->onClick.AddListener([] { throw std::runtime_error("boom"); });
    Tap({300, 300});
    EXPECT_TRUE(HasLog("boom"));
    b->onClick.RemoveAllListeners();
    int id = b->onClick.AddListener([&] { ++clicks; });
    b->onClick.AddListener([&] { clicks += 10; });
    // A listener's id works once. The second removal finds nothing and reports false, and the tap
    // then adds 10 from the listener that is left, not 11.
    EXPECT_TRUE(b->onClick.RemoveListener(id));
    EXPECT_FALSE(b->onClick.RemoveListener(id));
    Tap({300, 300});
    EXPECT_EQ(clicks, 10);
}

// A listener added with its owner acts on the owner while it lives; once the owner is gone it is
// never called and stops counting, and the button's other listeners go on.
TEST_F(UiTest, AnOwnedListenerEndsWithItsOwner) {
    struct Counter : Behaviour {
        int clicks = 0;
    };
    int plain = 0;
    Button* b = MakeButton("ok", {300, 300}, &plain);
    auto* counter = GameObject::Create("counter")->AddComponent<Counter>();
    // The listener receives its owner as an argument, so the lambda needs no captured pointer that
    // could outlive the owner.
    b->onClick.AddListener(counter, [](Counter& c) { ++c.clicks; });
    // One is the plain counter that MakeButton added, the other belongs to the owner.
    EXPECT_EQ(b->onClick.ListenerCount(), 2);
    Tap({300, 300});
    EXPECT_EQ(counter->clicks, 1);
    // Taken before the destruction, because the raw pointer cannot tell afterwards whether the
    // object is gone. The frame that follows carries out the destruction, and the reference then
    // tests false.
    Ref<Counter> kept(counter);
    Object::Destroy(counter->GetGameObject());
    Step();
    ASSERT_FALSE(kept);
    EXPECT_EQ(b->onClick.ListenerCount(), 1) << "a destroyed owner's listener no longer counts";
    Tap({300, 300});
    EXPECT_EQ(plain, 2);
    EXPECT_EQ(b->onClick.ListenerCount(), 1);
}

// WhileAlive binds any callback (a close action, a routine's step) to the object it acts on.
TEST_F(UiTest, AWhileAliveCallbackDoesNothingAfterItsOwnerIsDestroyed) {
    struct Target : Behaviour {
        std::vector<int> got;
    };
    auto* target = GameObject::Create("target")->AddComponent<Target>();
    std::function<void(int)> call = WhileAlive(target, [](Target& t, int v) { t.got.push_back(v); });
    call(1);
    call(2);
    EXPECT_EQ(target->got, (std::vector<int>{1, 2}));
    // Points into the target itself, so it can be read just until the next Step frees the object.
    // It lets the test see the third call arrive between Destroy and that frame.
    std::vector<int>* got = &target->got;
    Object::Destroy(target->GetGameObject());
    call(3); // destroyed objects live until the frame's sweep, as everywhere in the engine
    EXPECT_EQ(*got, (std::vector<int>{1, 2, 3}));
    Ref<Target> kept(target);
    Step();
    ASSERT_FALSE(kept);
    call(4); // gone: the call must not touch it (the sanitizer build sees a touch)
}

// Reduces hits to object names in hit order, so one comparison covers both which objects were hit
// and how they are stacked.
std::vector<std::string> Names(const std::vector<RaycastResult>& hits) {
    std::vector<std::string> out;
    for (auto& h : hits) out.push_back(h.gameObject->Name());
    return out;
}

// Objects later in the hierarchy lie above earlier ones, and children above their parent. On top
// of that, canvases are ordered by their sorting order. Names in the hierarchy say why an object
// should be left out of the list.
TEST_F(UiTest, RaycastAllReturnsEveryHitTopMostFirst) {
    Transform* root = canvas->GetTransform();
    Image* back = Make(root, "back", {500, 500}, {400, 400});
    Make(back->GetTransform(), "child", {200, 200}, {100, 100}); // centred on back
    Make(root, "front", {500, 500}, {50, 50});
    // Zero alpha does not take an image out of the raycast; it is expected among the hits below.
    Make(root, "invisible", {500, 500}, {50, 50})->SetColor({1, 1, 1, 0});
    Make(root, "not a target", {500, 500}, {50, 50})->SetRaycastTarget(false);
    Make(root, "inactive", {500, 500}, {50, 50})->GetGameObject()->SetActive(false);
    Make(root, "disabled", {500, 500}, {50, 50})->SetEnabled(false);
    Image* passThrough = Make(root, "pass-through", {500, 500}, {50, 50});
    passThrough->GetGameObject()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
    // The child has no group of its own and is still skipped, because the parent's group covers
    // everything beneath it.
    Make(passThrough->GetTransform(), "under pass-through", {25, 25}, {50, 50});
    Make(root, "elsewhere", {900, 900}, {50, 50});
    GameObject* masked = MakeNode(root, "mask", {100, 100}, {10, 10});
    masked->AddComponent<RectMask2D>();
    Make(masked->GetTransform(), "clipped away", {5, 5}, {2000, 2000}); // covers the point, outside the mask

    Canvas* overlay = MakeCanvas(5, "overlay");
    Make(overlay->GetTransform(), "popup", {500, 500}, {20, 20});
    Canvas* below = MakeCanvas(-5, "below");
    Make(below->GetTransform(), "backdrop", {500, 500}, {2000, 2000});

    EXPECT_EQ(Names(EventSystem::RaycastAll({500, 500})),
              (std::vector<std::string>{"popup", "invisible", "front", "child", "back", "backdrop"}));
    // `back` covers 300..700 on both axes and its child 450..550, so this point hits `back` alone
    // on the main canvas. The backdrop reaches from -500 to 1500, which is why 1600 hits nothing.
    EXPECT_EQ(Names(EventSystem::RaycastAll({330, 330})), (std::vector<std::string>{"back", "backdrop"}));
    EXPECT_EQ(Names(EventSystem::RaycastAll({1600, 1600})), (std::vector<std::string>{}));
    auto hits = EventSystem::RaycastAll({500, 500});
    EXPECT_EQ(hits[0].sortingOrder, 5);
    EXPECT_EQ(hits[0].canvas.Get(), overlay);
    EXPECT_EQ(hits[0].screenPosition, glm::vec2(500, 500));

    // Camera canvases lie under every overlay whatever their order.
    overlay->SetRenderMode(Canvas::RenderMode::ScreenSpaceCamera);
    // The popup's canvas still has order 5 and the backdrop's -5, yet the popup now comes last:
    // the render mode is compared before the order.
    EXPECT_EQ(Names(EventSystem::RaycastAll({500, 500})).back(), "popup");
}

TEST_F(UiTest, IsPointerOverGameObjectPerPointer) {
    Make(canvas->GetTransform(), "panel", {300, 300}, {100, 100});
    TouchDown(3, {300, 300});
    TouchDown(4, {800, 800});
    Step();
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject(3));
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(4));
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(7)) << "no such finger";
    // No frame runs between the move and the question, so the call without an id has to use the
    // mouse position as it is now.
    Input::MouseMove({310, 290});
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
}

TEST_F(UiTest, EventsReachTheFirstHandlerUpTheHierarchy) {
    int clicks = 0;
    Button* b = MakeButton("ok", {300, 300}, &clicks);
    // A label filling the button takes the hit; the click goes up to the button.
    Make<Text>(b->GetTransform(), "label", {100, 50}, {200, 100})->SetText("OK");
    EXPECT_EQ(Names(EventSystem::RaycastAll({300, 300})).front(), "label");
    Tap({300, 300});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, EventTriggerEntriesFire) {
    auto* go = Make(canvas->GetTransform(), "pad", {500, 500}, {300, 300})->GetGameObject();
    auto* trigger = go->AddComponent<EventTrigger>();
    std::vector<std::string> seen;
    // Builds a listener that notes its name. The list is captured by reference and the name by
    // value, as the inner lambda outlives the call that made it.
    auto record = [&](const char* name) {
        return [&seen, name](PointerEventData&) { seen.push_back(name); };
    };
    trigger->AddListener(EventTriggerType::PointerEnter, record("enter"));
    trigger->AddListener(EventTriggerType::PointerExit, record("exit"));
    trigger->AddListener(EventTriggerType::PointerDown, record("down"));
    trigger->AddListener(EventTriggerType::PointerUp, record("up"));
    trigger->AddListener(EventTriggerType::PointerClick, record("click"));
    trigger->AddListener(EventTriggerType::BeginDrag, record("begin"));
    trigger->AddListener(EventTriggerType::Drag, record("drag"));
    trigger->AddListener(EventTriggerType::EndDrag, record("end"));
    glm::vec2 lastDelta(0.0f);
    // A second listener for the same event: both run, since the list above holds every drag and
    // this one sees the last delta.
    trigger->AddListener(EventTriggerType::Drag, [&](PointerEventData& d) { lastDelta = d.delta; });

    TouchDown(0, {500, 500});
    Step();
    TouchMove(0, {504, 500}); // under the drag threshold
    Step();
    TouchMove(0, {530, 500});
    Step();
    TouchMove(0, {540, 510});
    Step();
    TouchUp(0, {540, 510});
    Step();
    // The 4-pixel move starts nothing. The move to 530 passes the threshold and gives both the
    // begin and the first drag, and the move to 540 gives the second. The click still fires after
    // a drag because one object took the press, the drag and the release. The end of the drag
    // follows the click.
    EXPECT_EQ(seen, (std::vector<std::string>{"enter", "down", "begin", "drag", "drag", "up", "click", "end", "exit"}));
    // The delta counts from the previous position, (530, 500), not from where the finger went
    // down.
    EXPECT_EQ(lastDelta, glm::vec2(10, 10));

    // A larger threshold holds the drag back.
    seen.clear();
    // A move of 60 now stays below the threshold, so the begin, drag and end entries are all
    // missing while the click remains.
    EventSystem::SetDragThreshold(100);
    TouchDown(0, {500, 500});
    Step();
    TouchMove(0, {560, 500});
    Step();
    TouchUp(0, {560, 500});
    Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"enter", "down", "up", "click", "exit"}));
}

TEST_F(UiTest, SlidingAFingerEntersEachElement) {
    std::vector<std::string> entered;
    // The images are 150 wide and 200 apart, so they cover 125..275, 325..475 and 525..675 without
    // overlap. The finger jumps from one to the next, and each must report its own enter.
    for (int i = 0; i < 3; ++i) {
        auto* go = Make(canvas->GetTransform(), "page" + std::to_string(i), {200.0f + 200.0f * i, 300}, {150, 150})
                       ->GetGameObject();
        go->AddComponent<EventTrigger>()->AddListener(EventTriggerType::PointerEnter,
                                                       [&entered, i](PointerEventData&) { entered.push_back(std::to_string(i)); });
    }
    TouchDown(0, {200, 300});
    Step();
    TouchMove(0, {400, 300});
    Step();
    TouchMove(0, {600, 300});
    Step();
    TouchUp(0, {600, 300});
    Step();
    EXPECT_EQ(entered, (std::vector<std::string>{"0", "1", "2"}));
}

TEST_F(UiTest, MouseActsAsPointerMinusOneWhileNoFingerIsDown) {
    int clicks = 0;
    Button* b = MakeButton("ok", {300, 300}, &clicks);
    FrameWith([] { Input::MouseMove({300, 300}); });
    EXPECT_EQ(b->CurrentSelectionState(), SelectionState::Highlighted) << "hover";
    FrameWith([] { Input::MouseButton(0, true); });
    ASSERT_NE(EventSystem::Current()->Pointer(-1), nullptr);
    // The pointer remembers the object that took the press, here the button's, until the release
    // decides on the click.
    EXPECT_EQ(EventSystem::Current()->Pointer(-1)->pointerPress.Get(), b->GetGameObject());
    FrameWith([] { Input::MouseButton(0, false); });
    EXPECT_EQ(clicks, 1);
    // A finger takes over: the mouse is ignored while it is down.
    TouchDown(0, {900, 900});
    Step();
    FrameWith([] { Input::MouseButton(0, true); });
    FrameWith([] { Input::MouseButton(0, false); });
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, ToggleFlipsAndNotifies) {
    GameObject* go = MakeNode(canvas->GetTransform(), "toggle", {300, 300}, {100, 100});
    go->AddComponent<Image>();
    Image* check = Make(go->GetTransform(), "check", {50, 50}, {60, 60});
    // Keeps the check mark out of the hit test, so the tap lands on the toggle's own image.
    check->SetRaycastTarget(false);
    auto* t = go->AddComponent<Toggle>();
    t->SetGraphic(check);
    // Without a transition the check mark's alpha jumps straight to 0 or 1. It is hidden through
    // its tint, so its object stays active.
    t->SetToggleTransition(Toggle::ToggleTransition::None);
    std::vector<bool> values;
    t->onValueChanged.AddListener([&](bool on) { values.push_back(on); });
    EXPECT_TRUE(t->IsOn());
    Tap({300, 300});
    EXPECT_FALSE(t->IsOn());
    EXPECT_EQ(check->Tint().a, 0.0f) << "the check mark hides";
    Tap({300, 300});
    EXPECT_TRUE(t->IsOn());
    EXPECT_EQ(check->Tint().a, 1.0f);
    // Turning it off silently leaves no entry, and setting the same value again is no change, so
    // just the two taps appear in the list.
    t->SetIsOnWithoutNotify(false);
    t->SetIsOn(false); // no change, no call
    EXPECT_EQ(values, (std::vector<bool>{false, true}));
    t->SetInteractable(false);
    Tap({300, 300});
    // The toggle was already off, so a tap that got through would have turned it on.
    EXPECT_FALSE(t->IsOn());
}

TEST_F(UiTest, ToggleGroupKeepsOneOn) {
    auto* groupGo = MakeNode(canvas->GetTransform(), "tabs", {540, 300}, {900, 100});
    auto* group = groupGo->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> log;
    for (int i = 0; i < 3; ++i) {
        GameObject* go = MakeNode(groupGo->GetTransform(), "tab" + std::to_string(i), {150.0f + 300 * i, 50}, {200, 100});
        go->AddComponent<Image>();
        auto* t = go->AddComponent<Toggle>();
        // A new toggle starts on, so the second and third are turned off before they join the
        // group. Doing this silently, and before the listener is added, keeps the setup out of the
        // log.
        t->SetIsOnWithoutNotify(i == 0);
        t->SetGroup(group);
        t->onValueChanged.AddListener([&log, i](bool on) { log.push_back(std::to_string(i) + (on ? "+" : "-")); });
        toggles.push_back(t);
    }
    Tap({840, 300}); // tab 2: the group's left edge (90) + 750
    // The toggle that gives way reports before the one that was tapped, so a listener never sees
    // two tabs announced as on.
    EXPECT_EQ(log, (std::vector<std::string>{"0-", "2+"}));
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{toggles[2]}));
    log.clear();
    // A group refuses to let its last active toggle go off, and a refused tap sends no
    // notification. With switching off allowed, the same tap leaves no toggle on.
    Tap({840, 300}); // the one that is on stays on
    EXPECT_TRUE(toggles[2]->IsOn());
    EXPECT_TRUE(log.empty());
    group->SetAllowSwitchOff(true);
    Tap({840, 300});
    EXPECT_FALSE(group->AnyTogglesOn());
}

class ScrollTest : public UiTest {
protected:
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    void SetUp() override {
        UiTest::SetUp();
        // A 400 x 400 view centred at (540, 960) over a 400 x 1000 list pinned to its top.
        GameObject* view = MakeNode(canvas->GetTransform(), "view", {540, 960}, {400, 400});
        view->AddComponent<Image>();
        view->AddComponent<RectMask2D>();
        scroll = view->AddComponent<ScrollRect>();
        content = Rect(GameObject::CreateWith<RectTransform>("content", view->GetTransform()));
        // Anchor and pivot both sit at the top centre, so an anchored y of 0 lines the list's top
        // up with the view's. Moving the list up makes y grow, to at most 1000 - 400 = 600, where
        // the bottoms meet.
        content->SetAnchors({0.5f, 1}, {0.5f, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({400, 1000});
        scroll->SetContent(content);
        scroll->SetHorizontal(false);
        // Without inertia the list stays where the drag left it, so positions can be checked
        // exactly after the release.
        scroll->SetInertia(false);
    }
    // Plays a whole drag with one frame per point and lifts the finger at the last one. The path
    // must hold at least one point, as its last element is read. The first point is meant to pass
    // the drag threshold; movement counts from there.
    void Drag(glm::vec2 from, std::initializer_list<glm::vec2> path) {
        TouchDown(0, from);
        Step();
        for (glm::vec2 p : path) {
            TouchMove(0, p);
            Step();
        }
        TouchUp(0, *(path.end() - 1));
        Step();
    }
};

TEST_F(ScrollTest, DragMovesContentAndClamps) {
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f, 1e-4f) << "at the top";
    std::vector<float> reported;
    scroll->onValueChanged.AddListener([&](glm::vec2 p) { reported.push_back(p.y); });
    // The drag starts once past the threshold (at y 920); moves count from there.
    Drag({540, 900}, {{540, 920}, {540, 1220}});
    // From 920 to 1220 is 300 of the 600 the list can travel. The normalized position runs from 1
    // at the top to 0 at the bottom, so this is 1 - 300 / 600 = 0.5.
    EXPECT_NEAR(content->AnchoredPosition().y, 300, 1e-3f);
    EXPECT_NEAR(content->AnchoredPosition().x, 0, 1e-3f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.5f, 1e-4f);
    ASSERT_FALSE(reported.empty());
    EXPECT_NEAR(reported.back(), 0.5f, 1e-4f);

    TouchDown(0, {540, 900});
    Step();
    TouchMove(0, {540, 920});
    Step();
    // 780 more would take the list to 1080, well past its limit of 600. The steps are written out
    // instead of using Drag so that the position can be checked before the finger lifts.
    TouchMove(0, {540, 1700});
    Step();
    EXPECT_NEAR(content->AnchoredPosition().y, 600, 1e-3f) << "clamped at the bottom of the list while held";
    TouchUp(0, {540, 1700});
    Step();
    EXPECT_NEAR(content->AnchoredPosition().y, 600, 1e-3f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.0f, 1e-4f);
    Drag({540, 1100}, {{540, 1080}, {540, 200}});
    EXPECT_NEAR(content->AnchoredPosition().y, 0, 1e-3f) << "clamped at the top";

    // Sideways drags do not move a vertical list; unrestricted movement goes past the edge.
    scroll->SetMovementType(ScrollRect::MovementType::Unrestricted);
    // The second point is 180 below the first, and from y 0 that takes the list past its top edge
    // to -180. The sideways part is 140 and must leave x alone.
    Drag({540, 1100}, {{560, 1080}, {700, 900}});
    EXPECT_NEAR(content->AnchoredPosition().x, 0, 1e-3f);
    EXPECT_NEAR(content->AnchoredPosition().y, -180, 1e-3f);
}

TEST_F(ScrollTest, NormalizedPositionAndWheel) {
    std::vector<float> reported;
    scroll->onValueChanged.AddListener([&](glm::vec2 p) { reported.push_back(p.y); });
    scroll->SetVerticalNormalizedPosition(0.25f);
    // (1 - 0.25) * 600 = 450. Setting the position from code notifies the listener too, once.
    EXPECT_NEAR(content->AnchoredPosition().y, 450, 1e-3f);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NEAR(reported[0], 0.25f, 1e-4f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.25f, 1e-4f);
    FrameWith([] {
        // The wheel acts on what lies under the mouse, so the pointer is first put at the centre
        // of the view. It stays there for the second wheel event.
        Input::MouseMove({540, 960});
        Input::MouseWheel({0, 1}); // one notch up: towards the top
    });
    EXPECT_NEAR(content->AnchoredPosition().y, 450 - scroll->ScrollSensitivity(), 1e-3f);
    FrameWith([] { Input::MouseWheel({0, 50}); });
    EXPECT_NEAR(content->AnchoredPosition().y, 0, 1e-3f) << "clamped";
}

TEST_F(ScrollTest, ElasticSpringsBackAndInertiaCoasts) {
    scroll->SetMovementType(ScrollRect::MovementType::Elastic);
    Drag({540, 1100}, {{540, 1080}, {540, 880}});
    // The finger moves 200 down past the top edge. The list must follow, but by less than the
    // finger did.
    float pulled = content->AnchoredPosition().y;
    EXPECT_LT(pulled, 0.0f) << "pulled past the top";
    EXPECT_GT(pulled, -200.0f) << "with resistance";
    StepSeconds(1.0);
    EXPECT_NEAR(content->AnchoredPosition().y, 0, 0.5f) << "sprang back";

    scroll->SetMovementType(ScrollRect::MovementType::Clamped);
    scroll->SetInertia(true);
    TouchDown(0, {540, 900});
    Step();
    // Five even moves of 20, one per frame, give the list a speed to carry on with after the
    // release.
    for (int i = 1; i <= 5; ++i) {
        TouchMove(0, {540, 900 + 20.0f * i});
        Step();
    }
    TouchUp(0, {540, 1000});
    Step();
    float released = content->AnchoredPosition().y;
    Step(10);
    EXPECT_GT(content->AnchoredPosition().y, released) << "keeps moving after the release";
    StepSeconds(5.0);
    float rest = content->AnchoredPosition().y;
    Step(5);
    // The comparison is exact on purpose: the speed has to drop to zero, not just shrink, or the
    // list would creep on in every frame.
    EXPECT_EQ(content->AnchoredPosition().y, rest) << "comes to rest";
    EXPECT_LE(rest, 600.0f);
}

TEST_F(ScrollTest, DraggingTheListCancelsTheClickOfAButtonInIt) {
    int clicks = 0;
    Button* b = MakeButton("row", {200, 900}, &clicks, {400, 100}, content);
    // A pointer-enter trigger on the row must not take the list's drag.
    b->GetGameObject()->AddComponent<EventTrigger>()->AddListener(EventTriggerType::PointerEnter, [](PointerEventData&) {});
    // The content spans y 160..1160 on screen; the row's centre is 900 up from its bottom.
    Tap({540, 1060});
    EXPECT_EQ(clicks, 1);
    // The list moves with the finger, so at the release the finger, at y 1110, is still over the
    // row, which now covers 1040..1140. The click is dropped because the scroll view took over the
    // drag, not because the finger left the button.
    Drag({540, 1060}, {{540, 1080}, {540, 1110}});
    EXPECT_EQ(clicks, 1);
    // Moves count from 1080, so 1110 gives 30. A row that kept the drag for itself would leave the
    // list at 0.
    EXPECT_NEAR(content->AnchoredPosition().y, 30, 1e-3f);
    EXPECT_FALSE(b->IsPressed());
}

} // namespace
