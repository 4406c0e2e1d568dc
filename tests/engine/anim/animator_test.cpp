/*
 * Drives animators built from small JSON controllers and checks what they do to real objects:
 * states, clip time, written poses, fired events and logged warnings. The fixture parses a
 * controller, builds the tree Dialog/Window/Lid that the clip paths name, and puts the Animator on
 * Dialog. Tests then set parameters or call Play, advance frames with Step, and read the
 * transforms back. Play writes its pose at once, while parameters take effect in the next Step.
 * The last part feeds faulty controllers to the parser and looks for the reason in its error.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "engine/anim/AnimationChannels.h"
#include "engine/anim/AnimationEvent.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/anim/IAnimationEventReceiver.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// A dialog-like machine: hidden -> (Open) -> opening, back on Close; State == 2 from anywhere
// goes to a looping idle.
const char* kDialog = R"({
  "parameters": [{"name": "Open", "type": "trigger"}, {"name": "Close", "type": "trigger"},
                 {"name": "State", "type": "int", "default": 0}],
  "clips": [
    {"name": "Hide", "length": 0.5,
     "curves": [{"path": "Window", "property": "localScale.x", "keys": [[0, 1], [0.5, 0]]}]},
    {"name": "Open", "length": 0.5,
     "curves": [{"path": "Window", "property": "localScale.x", "keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 1}]},
                {"path": "Window/Lid", "property": "localEulerAngles.z", "keys": [[0, 0], [0.5, 90]]}],
     "events": [{"time": 0.5, "function": "Opened", "int": 7}, {"time": 0, "function": "Started"}]},
    {"name": "Idle", "length": 1.0,
     "curves": [{"path": "", "property": "localPosition.y", "keys": [[0, 0], [1, 10]]}],
     "events": [{"time": 0.25, "function": "Tick"}]}
  ],
  "layers": [{"name": "Base Layer", "defaultState": "DialogMorphingIdleHide",
    "states": [{"name": "DialogMorphingIdleHide", "clip": "Hide"},
               {"name": "DialogMorphingOpen", "clip": "Open"},
               {"name": "Idle", "clip": "Idle", "loop": true}],
    "transitions": [
      {"from": "DialogMorphingIdleHide", "to": "DialogMorphingOpen", "conditions": [{"param": "Open", "mode": "If"}]},
      {"from": "DialogMorphingOpen", "to": "DialogMorphingIdleHide", "conditions": [{"param": "Close", "mode": "Trigger"}]},
      {"from": "Any", "to": "Idle", "conditions": [{"param": "State", "mode": "Equals", "threshold": 2}]}]}]
})";

class AnimatorTest : public cstest::EngineTest {
protected:
    void SetUp() override {
        cstest::EngineTest::SetUp();
        // Adds the system only when the world has none, so that a single AnimatorSystem advances
        // the animators.
        if (!World::System<AnimatorSystem>()) World::AddSystem(std::make_unique<AnimatorSystem>());
    }

    // Builds the object tree before adding the Animator, so the paths "Window" and "Window/Lid"
    // have targets from the start. A test may pass its own controller, whose clips then have to
    // use these names or the empty path, which means Dialog itself.
    Animator* MakeDialog(const char* json = kDialog) {
        std::string error;
        auto ctrl = AnimatorController::Parse(json, &error);
        EXPECT_NE(ctrl, nullptr) << error;
        dialog = GameObject::Create("Dialog");
        window = GameObject::Create("Window", dialog->GetTransform())->GetTransform();
        lid = GameObject::Create("Lid", window)->GetTransform();
        return dialog->AddComponent<Animator>(ctrl);
    }

    // Set by MakeDialog and null until then. They are plain pointers to scene objects and do not
    // follow a replacement: a test that destroys Window must stop using `window` and `lid`.
    GameObject* dialog = nullptr;
    Transform* window = nullptr;
    Transform* lid = nullptr;
};

// The expected values are unsigned 32-bit numbers above the int range, so the cast turns them
// negative: 0xE40C292C becomes -468965076. Code that stores or compares these hashes has to expect
// negative values.
TEST_F(AnimatorTest, HashesAreFnv1aOfTheName) {
    EXPECT_EQ(AnimatorController::StringToHash(""), static_cast<int>(2166136261u));
    EXPECT_EQ(AnimatorController::StringToHash("a"), static_cast<int>(0xE40C292Cu));
    EXPECT_EQ(Animator::StringToHash("foobar"), static_cast<int>(0xBF9CF968u));
}

// Follows a trigger through its life: set, taken by a transition, used up, left waiting and
// withdrawn.
TEST_F(AnimatorTest, TriggerTakesTheTransitionAndTimeAdvancesFromThere) {
    auto* anim = MakeDialog();
    Step();
    auto info = anim->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Base Layer.DialogMorphingIdleHide"));
    // The default state already plays during the first Step, so one frame of the 0.5 s clip has
    // passed.
    EXPECT_NEAR(info.normalizedTime, dt / 0.5f, 1e-5f);

    anim->SetTrigger("Open");
    Step();
    info = anim->GetCurrentAnimatorStateInfo(0);
    // IsName takes the bare state name or the name with its layer in front, and a wrong layer
    // makes it fail. The two hashes below follow the same split between full path and short name.
    EXPECT_TRUE(info.IsName("Base Layer.DialogMorphingOpen"));
    EXPECT_TRUE(info.IsName("DialogMorphingOpen"));
    EXPECT_FALSE(info.IsName("DialogMorphingIdleHide"));
    EXPECT_FALSE(info.IsName("Other Layer.DialogMorphingOpen"));
    EXPECT_EQ(info.fullPathHash, Animator::StringToHash("Base Layer.DialogMorphingOpen"));
    EXPECT_EQ(info.shortNameHash, Animator::StringToHash("DialogMorphingOpen"));
    // The frame that takes a transition adds no time to the new state. That makes the count below
    // exact: 15 further frames are 0.25 s, or 0.5 of the clip.
    EXPECT_FLOAT_EQ(info.normalizedTime, 0.0f) << "entered this frame";
    EXPECT_FLOAT_EQ(info.length, 0.5f);
    // The new state's pose is written in the frame it is entered: Open starts at scale 0, whereas
    // Hide was still close to 1.
    EXPECT_NEAR(window->LocalScale().x, 0.0f, 1e-6f);

    Step(15); // 0.25 s of a 0.5 s clip
    info = anim->GetCurrentAnimatorStateInfo(0);
    EXPECT_NEAR(info.normalizedTime, 0.5f, 1e-4f);
    EXPECT_NEAR(window->LocalScale().x, 0.5f, 1e-4f);
    // Half of the 0 to 90 degree curve.
    EXPECT_NEAR(lid->LocalEulerAngles().z, 45.0f, 1e-2f) << "nested path Window/Lid";

    // The trigger was consumed: closing goes back and stays there.
    anim->SetTrigger("Close");
    Step();
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("DialogMorphingIdleHide"));
    // Had the earlier Open trigger stayed set, the hidden state would leave again during these
    // frames.
    Step(5);
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("DialogMorphingIdleHide"));

    // A trigger nobody consumes waits; ResetTrigger withdraws it.
    anim->SetTrigger("Close");
    // The hidden state has no transition on Close, so the trigger would stay pending. Without the
    // reset it would close the dialog again soon after Open is entered, which the three extra
    // frames below would reveal.
    anim->ResetTrigger("Close");
    anim->SetTrigger("Open");
    Step();
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("DialogMorphingOpen"));
    Step(3);
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("DialogMorphingOpen"));
}

// Covers Play with an explicit normalised time, as used for posing by hand: the pose is immediate,
// the next frame holds it, and ordinary playback follows.
TEST_F(AnimatorTest, PlayScrubsToTheNormalisedTime) {
    auto* anim = MakeDialog();
    anim->Play("DialogMorphingOpen", 0, 0.5f);
    EXPECT_NEAR(window->LocalScale().x, 0.5f, 1e-5f) << "pose written at once";
    // The first Step after Play adds no time, so the requested pose is the one seen in that frame.
    Step();
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-6f) << "held for the frame";
    EXPECT_NEAR(window->LocalScale().x, 0.5f, 1e-5f);
    Step();
    // One frame of a 0.5 s clip is dt / 0.5 of its length, and the scale curve runs from 0 to 1
    // over it, so time and scale grow by the same amount.
    EXPECT_NEAR(window->LocalScale().x, 0.5f + dt / 0.5f, 1e-4f) << "then plays on";

    // Scrubbing by hash every frame, the way a held object is posed.
    int hash = anim->GetCurrentAnimatorStateInfo(0).shortNameHash;
    // The times run forwards and backwards. Since the frame after Play holds still, calling Play
    // before every Step keeps the pose exactly at t.
    for (float t : {0.1f, 0.8f, 0.3f}) {
        anim->Play(hash, 0, t);
        Step();
        EXPECT_NEAR(window->LocalScale().x, t, 1e-5f);
    }
    // An unknown state name is logged and leaves the current state alone.
    anim->Play("NoSuchState");
    EXPECT_TRUE(HasLog("NoSuchState"));
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("DialogMorphingOpen"));
}

// Checks the Equals condition on an integer and the difference between a looping state's time and
// its pose.
TEST_F(AnimatorTest, IntegerConditionAndLoopedClipWraps) {
    auto* anim = MakeDialog();
    anim->SetInteger("State", 1);
    Step();
    // The value 1 does not meet "Equals 2", so the machine stays in its default state.
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("DialogMorphingIdleHide"));
    anim->SetInteger("State", 2);
    EXPECT_EQ(anim->GetInteger("State"), 2);
    Step();
    ASSERT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    Step(75); // 1.25 s of a 1 s looping clip; the condition still holds but does not restart it
    auto info = anim->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Idle"));
    // normalizedTime goes on counting past 1 and its whole part is the number of finished loops.
    // The pose uses the fraction alone: 1.25 leaves 0.25, which on the 0 to 10 curve gives 2.5.
    EXPECT_NEAR(info.normalizedTime, 1.25f, 1e-3f);
    EXPECT_NEAR(dialog->GetTransform()->LocalPosition().y, 2.5f, 1e-2f) << "wrapped to a quarter";
}

// Sits on the same object as the Animator and keeps the event names in the order they arrive, so a
// test can check order as well as number.
class EventCounter : public Behaviour, public IAnimationEventReceiver {
public:
    void OnAnimationEvent(const AnimationEvent& e) override { names.push_back(e.functionName); }
    std::vector<std::string> names;
};

// Listens in two ways at once, through handlers registered by function name and through a
// component on the object, and expects both to hear the same passes.
TEST_F(AnimatorTest, ClipEventsFireOncePerPass) {
    auto* anim = MakeDialog();
    auto* receiver = dialog->AddComponent<EventCounter>();
    int ticks = 0, opened = 0, openedInt = 0;
    anim->AddEventHandler("Tick", [&](const AnimationEvent&) { ++ticks; });
    anim->AddEventHandler("Opened", [&](const AnimationEvent& e) {
        ++opened;
        openedInt = e.intParameter;
    });

    anim->SetTrigger("Open");
    // The clip ends after about half of these frames. Holding at its end must not fire the event
    // at 0.5 again.
    Step(60); // a second: the 0.5 s clip ends and holds
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(openedInt, 7);

    anim->SetInteger("State", 2);
    Step(1);
    ASSERT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    // The crossings are at 0.25, 1.25 and 2.25 s. The next would come at 3.25 s, beyond these 150
    // frames.
    Step(150); // 2.5 s of a 1 s loop: the event at 0.25 s passes three times
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(opened, 1);
    // Started is listed after Opened in the JSON but lies at time 0, so it arrives first: events
    // follow their time, not their place in the file. It also shows that a component hears events
    // that have no handler.
    std::vector<std::string> expected{"Started", "Opened", "Tick", "Tick", "Tick"};
    EXPECT_EQ(receiver->names, expected) << "behaviours on the object hear them too";
}

// Uses three clips that each hold x constant, at 0, 10 and -5, so the position alone tells which
// state, or which mix of two, is being shown.
TEST_F(AnimatorTest, CrossFadeAndExitTime) {
    const char* json = R"({
      "parameters": [{"name": "Go", "type": "trigger"}],
      "clips": [
        {"name": "A", "length": 1, "curves": [{"path": "", "property": "localPosition.x", "keys": [[0, 0], [1, 0]]}]},
        {"name": "B", "length": 1, "curves": [{"path": "", "property": "localPosition.x", "keys": [[0, 10], [1, 10]]}]},
        {"name": "C", "length": 1, "curves": [{"path": "", "property": "localPosition.x", "keys": [[0, -5], [1, -5]]}]}],
      "layers": [{"name": "Base Layer", "states": [{"name": "A", "clip": "A"}, {"name": "B", "clip": "B"},
                                                 {"name": "C", "clip": "C"}],
        "transitions": [{"from": "A", "to": "B", "conditions": [{"param": "Go", "mode": "If"}], "duration": 0.2},
                        {"from": "B", "to": "C", "hasExitTime": true, "exitTime": 0.5}]}]})";
    // This controller names no defaultState, and its first listed state, A, is the one that
    // starts.
    auto* anim = MakeDialog(json);
    Transform* t = dialog->GetTransform();
    Step();
    anim->SetTrigger("Go");
    Step();
    EXPECT_TRUE(anim->IsInTransition(0));
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("A")) << "source until the fade ends";
    EXPECT_TRUE(anim->GetNextAnimatorStateInfo(0).IsName("B"));
    Step(6); // 0.1 s of 0.2 s
    // Halfway through the fade both states weigh the same: (0 + 10) / 2 = 5.
    EXPECT_NEAR(t->LocalPosition().x, 5.0f, 0.01f);
    // That makes 13 frames since the fade began. Twelve are exactly 0.2 s, so the extra one keeps
    // rounding from deciding whether the fade is over.
    Step(7);
    EXPECT_FALSE(anim->IsInTransition(0));
    ASSERT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("B"));
    EXPECT_FLOAT_EQ(t->LocalPosition().x, 10.0f);
    // B entered at the time the fade brought it to (~0.2); it leaves once it reaches 0.5.
    ASSERT_TRUE(StepUntil([&] { return anim->GetCurrentAnimatorStateInfo(0).IsName("C"); }, 60));
    // This transition has no duration, so C's pose applies at once with no mix of 10 and -5.
    EXPECT_FLOAT_EQ(t->LocalPosition().x, -5.0f);
}

// Covers properties that are not plain transform values: the on/off flag, a channel belonging to
// one animator, and a channel registered for all by property name.
TEST_F(AnimatorTest, ActiveFlagAndCustomChannels) {
    const char* json = R"({
      "clips": [{"name": "Fade", "length": 1, "curves": [
         {"path": "Window", "property": "alpha", "keys": [[0, 1], [1, 0]]},
         {"path": "Window/Lid", "property": "active", "keys": [[0, 1], [0.5, 0]]},
         {"path": "Window", "property": "Graphic.color.a", "keys": [[0, 0], [1, 1]]}]}],
      "layers": [{"name": "Base Layer", "states": [{"name": "Fade", "clip": "Fade"}]}]})";
    auto* anim = MakeDialog(json);
    float alpha = -1.0f;
    // Bound to one path and property of this animator. It has to be registered before Play, which
    // writes the pose straight away.
    anim->RegisterChannel("Window", "alpha", [&](float v) { alpha = v; });
    float graphicAlpha = -1.0f;
    GameObject* graphicTarget = nullptr;
    // Registered under the property name alone, without a path, so the handler is told which
    // object to act on. The check on graphicTarget below confirms that it is the object at the
    // curve's path.
    AnimationChannels::Register("Graphic.color.a", [&](GameObject& go, float v) {
        graphicTarget = &go;
        graphicAlpha = v;
    });

    anim->Play("Fade", 0, 0.25f);
    // At 0.25 the alpha curve has fallen from 1 to 0.75, while the colour curve has risen from 0
    // to 0.25.
    EXPECT_NEAR(alpha, 0.75f, 1e-5f);
    EXPECT_NEAR(graphicAlpha, 0.25f, 1e-5f);
    EXPECT_EQ(graphicTarget, window->GetGameObject());
    // The keys are 1 at time 0 and 0 at 0.5. The flag keeps the earlier key's value until the next
    // is reached, with no blending between them.
    EXPECT_TRUE(lid->GetGameObject()->ActiveSelf()) << "constant keys: still on before 0.5";
    anim->Play("Fade", 0, 0.75f);
    EXPECT_FALSE(lid->GetGameObject()->ActiveSelf());
    anim->Play("Fade", 0, 0.1f);
    EXPECT_TRUE(lid->GetGameObject()->ActiveSelf()) << "inactive targets are still driven";
    // The registration is not tied to this animator, and its handler refers to locals of this
    // test, so it has to go before they do.
    AnimationChannels::Unregister("Graphic.color.a");
}

// Compares the two behaviours of an animator whose object is switched off and on again: starting
// over, and carrying on where it was.
TEST_F(AnimatorTest, DeactivationReturnsToDefaultsUnlessKept) {
    auto* anim = MakeDialog();
    anim->SetInteger("State", 2);
    Step();
    ASSERT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    // No Step runs between the two calls, so the reset comes from the switching itself and not
    // from a passing frame.
    dialog->SetActive(false);
    dialog->SetActive(true);
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("DialogMorphingIdleHide"));
    // Parameters return to their defaults as well. With State still at 2, the next frame would
    // lead straight back to Idle.
    EXPECT_EQ(anim->GetInteger("State"), 0);

    anim->SetKeepStateOnDisable(true);
    // Has to be set again, because the reset above put it back to 0.
    anim->SetInteger("State", 2);
    Step();
    dialog->SetActive(false);
    // Ten frames would bring the 1 s Idle clip to about 0.17 if it advanced while inactive.
    Step(10);
    dialog->SetActive(true);
    auto info = anim->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Idle"));
    EXPECT_NEAR(info.normalizedTime, 0.0f, 1e-6f) << "an inactive animator does not advance";
}

// Several channels at one path drive one object; when that object goes and another takes its
// name, every channel of the path moves to the newcomer. A missing child is reported once for
// each channel that wants it.
TEST_F(AnimatorTest, ChannelsAtOnePathFollowTheObjectThere) {
    const char* json = R"({
      "clips": [{"name": "Pose", "length": 1, "curves": [
         {"path": "Window", "property": "localPosition.x", "keys": [[0, 0], [1, 10]]},
         {"path": "Window", "property": "localScale.y", "keys": [[0, 1], [1, 3]]},
         {"path": "Window/Lid", "property": "localEulerAngles.z", "keys": [[0, 0], [1, 90]]},
         {"path": "Ghost", "property": "localPosition.x", "keys": [[0, 0], [1, 1]]},
         {"path": "Ghost", "property": "localPosition.y", "keys": [[0, 0], [1, 1]]}]}],
      "layers": [{"name": "Base Layer", "states": [{"name": "Pose", "clip": "Pose"}]}]})";
    auto* anim = MakeDialog(json);
    // Halfway through, x is 5 of 10, scale y is 2 between 1 and 3, and the lid is at 45 of 90
    // degrees.
    anim->Play("Pose", 0, 0.5f);
    EXPECT_NEAR(window->LocalPosition().x, 5.0f, 1e-5f);
    EXPECT_NEAR(window->LocalScale().y, 2.0f, 1e-5f);
    EXPECT_NEAR(lid->LocalEulerAngles().z, 45.0f, 1e-3f);
    // Counts the matching lines in the log so far, so a later call returning the same number means
    // nothing was added in between.
    auto warnings = [&] {
        return std::count_if(logs.begin(), logs.end(), [](const std::string& l) { return l.find("no child 'Ghost'") != std::string::npos; });
    };
    EXPECT_EQ(warnings(), 2) << "one per channel";
    EXPECT_TRUE(HasLog("for channel 'localPosition.x'"));
    EXPECT_TRUE(HasLog("for channel 'localPosition.y'"));

    // The Step separates the destruction from the new object, so a single child called Window is
    // there when Play looks for its targets.
    Object::Destroy(window->GetGameObject());
    Step();
    Transform* again = GameObject::Create("Window", dialog->GetTransform())->GetTransform();
    // The new Window has no Lid, so the lid curve has no target in this pose. Only the two Window
    // channels are checked, and the count below looks for Ghost alone.
    anim->Play("Pose", 0, 0.25f);
    EXPECT_NEAR(again->LocalPosition().x, 2.5f, 1e-5f);
    EXPECT_NEAR(again->LocalScale().y, 1.5f, 1e-5f);
    EXPECT_EQ(warnings(), 2) << "each channel warns once";
}

// Rotation channels set only their own angles, the others stay as they are, and a rotation
// changed from outside between poses is read afresh and driven back.
TEST_F(AnimatorTest, RotationChannelsKeepTheOtherAngles) {
    const char* json = R"({
      "clips": [{"name": "Tilt", "length": 1, "curves": [
         {"path": "Knob", "property": "localEulerAngles.z", "keys": [[0, 30], [1, 60]]},
         {"path": "Knob", "property": "localPosition.y", "keys": [[0, 0], [1, 2]]}]}],
      "layers": [{"name": "Base Layer", "states": [{"name": "Tilt", "clip": "Tilt"}]}]})";
    // Builds its own pair of objects, since the clip drives "Knob", which the Dialog tree does not
    // have.
    std::string error;
    auto ctrl = AnimatorController::Parse(json, &error);
    ASSERT_NE(ctrl, nullptr) << error;
    auto* root = GameObject::Create("Root");
    Transform* knob = GameObject::Create("Knob", root->GetTransform())->GetTransform();
    // Gives the knob an x angle that no curve drives, so losing it would show in the first case.
    knob->SetLocalEulerAngles({20.0f, 0.0f, 0.0f});
    auto* anim = root->AddComponent<Animator>(ctrl);
    struct Case {
        glm::vec3 before; // set from outside first
        float at;
        glm::vec3 after;
    };
    // In the third case the angles are changed from outside to (0, 40, 80). The clip at 0.5 sets z
    // to 45, halfway from 30 to 60, and y has to stay at 40. An animator that wrote back angles
    // remembered from the case before would bring x = 20 and y = 0 back.
    for (const Case& c : {Case{{20, 0, 0}, 0.0f, {20, 0, 30}}, Case{{20, 0, 30}, 0.5f, {20, 0, 45}},
                          Case{{0, 40, 80}, 0.5f, {0, 40, 45}}, Case{{0, 40, 45}, 1.0f, {0, 40, 60}}}) {
        knob->SetLocalEulerAngles(c.before);
        anim->Play("Tilt", 0, c.at);
        const glm::vec3 e = knob->LocalEulerAngles();
        EXPECT_NEAR(e.x, c.after.x, 1e-3f) << c.at;
        EXPECT_NEAR(e.y, c.after.y, 1e-3f) << c.at;
        EXPECT_NEAR(e.z, c.after.z, 1e-3f) << c.at;
        // A position channel shares the path, so this also shows that rotation and position are
        // both applied to one object.
        EXPECT_NEAR(knob->LocalPosition().y, 2.0f * c.at, 1e-5f);
    }
}

TEST_F(AnimatorTest, WrongParametersWarnAndChangeNothing) {
    auto* anim = MakeDialog();
    // Naming a parameter the controller lacks is logged and otherwise ignored.
    anim->SetInteger("Missing", 3);
    EXPECT_TRUE(HasLog("parameter 'Missing' does not exist"));
    // The parameter exists but is an integer. The call is refused with its real type in the
    // message, and the value stays 0 rather than becoming 1.
    anim->SetBool("State", true);
    EXPECT_TRUE(HasLog("'State' is a Int"));
    EXPECT_EQ(anim->GetInteger("State"), 0);
}

// One faulty controller: the test's name, the JSON, and a piece of text the error has to contain.
struct BadController {
    const char* name;
    std::string json;
    const char* fragment;
};
// Makes GoogleTest print the case by name rather than as raw bytes.
void PrintTo(const BadController& c, std::ostream* os) { *os << c.name; }

class ControllerErrors : public ::testing::TestWithParam<BadController> {};

// Asks for both a null controller and a message naming the cause, so neither a silent refusal nor
// a half-built result passes.
TEST_P(ControllerErrors, AreReportedNotCrashed) {
    std::string error;
    auto ctrl = AnimatorController::Parse(GetParam().json, &error);
    EXPECT_EQ(ctrl, nullptr);
    EXPECT_NE(error.find(GetParam().fragment), std::string::npos) << error;
}

// A JSON fragment spliced into several cases below. Its two states name no clip, which leaves the
// transition as the one faulty part of those documents.
const std::string kStates = R"("states": [{"name": "A"}, {"name": "B"}])";

// A case should hold a single fault, or the parser may report another first. BadParameterType is
// the exception: its layer list is empty too, so it also fixes the order, with parameters checked
// before layers. In BadKeys the key [0] has a time but no value.
INSTANTIATE_TEST_SUITE_P(
    Animator, ControllerErrors,
    ::testing::Values(
        BadController{"NotJson", "{layers: nope", "does not parse"},
        BadController{"NoLayers", R"({"parameters": []})", "at least one layer"},
        BadController{"UnknownClip", R"({"layers": [{"name": "L", "states": [{"name": "A", "clip": "Ghost"}]}]})",
                      "unknown clip 'Ghost'"},
        BadController{"UnknownState",
                      R"({"parameters": [{"name": "p", "type": "bool"}], "layers": [{"name": "L", )" + kStates +
                          R"(, "transitions": [{"from": "A", "to": "Z", "conditions": [{"param": "p"}]}]}]})",
                      "unknown state 'Z'"},
        BadController{"UnknownParameter",
                      R"({"layers": [{"name": "L", )" + kStates +
                          R"(, "transitions": [{"from": "A", "to": "B", "conditions": [{"param": "q"}]}]}]})",
                      "unknown parameter 'q'"},
        BadController{"UnknownMode",
                      R"({"parameters": [{"name": "p", "type": "int"}], "layers": [{"name": "L", )" + kStates +
                          R"(, "transitions": [{"from": "A", "to": "B", "conditions": [{"param": "p", "mode": "Around"}]}]}]})",
                      "unknown condition mode 'Around'"},
        BadController{"NeverFiringTransition",
                      R"({"layers": [{"name": "L", )" + kStates + R"(, "transitions": [{"from": "A", "to": "B"}]}]})",
                      "neither conditions nor an exit time"},
        BadController{"BadParameterType", R"({"parameters": [{"name": "p", "type": "vector"}], "layers": []})",
                      "unknown type 'vector'"},
        BadController{"BadKeys",
                      R"({"clips": [{"name": "c", "curves": [{"property": "active", "keys": [[0]]}]}],
                          "layers": [{"name": "L", "states": [{"name": "A", "clip": "c"}]}]})",
                      "a key must be"}),
    [](const ::testing::TestParamInfo<BadController>& info) { return info.param.name; });

} // namespace
