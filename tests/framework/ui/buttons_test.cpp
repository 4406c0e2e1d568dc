/*
 * Runs the small button components and the name-keyed button registry in a live UI scene, some
 * through simulated touches and some by direct calls, and reads back scales, sprites, texts,
 * listener counts and counters. A shared fixture builds a button with an image and can leave it
 * inactive, so that a test can fill in a component's fields first, then activate the object and
 * tap it. A tap has to land inside the button's rect, so the tap positions repeat the centres the
 * buttons were built with. The registry tests add a second fixture, which registers two buttons
 * under one panel with actions that raise counters.
 */
#include <stdexcept>
#include "ButtonsTestSupport.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ui/BtnOnOff.h"
#include "framework/ui/ButtonPush.h"
#include "framework/ui/ReplaceIconButton.h"
#include "framework/ui/ReplaceTextButton.h"
#include "framework/ui/TQButton.h"
#include "utils/errors/AssertionException.h"
#include "utils/bases/ButtonManager.h"

using namespace engine;
using Vantor::VTUL::Utils::AssertionException;
using Vantor::VTUL::Utils::ButtonManager;

namespace {

class ButtonsTest : public buttonstest::ButtonsTest {
protected:
    // The centre is measured from the lower-left corner of the parent, or of the canvas when
    // `parent` is null. With {300, 300} the button covers x 200 to 400 and y 250 to 350. After
    // passing `active` as false the caller must activate the object itself, or taps will not reach
    // it.
    Button* MakeButton(const std::string& name, glm::vec2 center, Transform* parent = nullptr, bool active = true) {
        GameObject* go = Node(name, center, {200, 100}, active, parent);
        go->AddComponent<Image>();
        return go->AddComponent<Button>();
    }
};

// ---- ButtonPush

TEST_F(ButtonsTest, ButtonPushGrowsWhilePressedAndReturnsToItsOwnScale) {
    Button* b = MakeButton("Push", {300, 300}, nullptr, false);
    // An uneven scale tells growth relative to the button's own scale from a jump to a fixed one:
    // 1.1 times {2.0, 0.5, 1.0} is {2.2, 0.55, 1.1}. It is set before the component is added and
    // activated, so it is already in place when the component starts.
    b->GetTransform()->SetLocalScale({2.0f, 0.5f, 1.0f});
    b->GetGameObject()->AddComponent<ButtonPush>();
    b->GetGameObject()->SetActive(true);
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });

    struct Case {
        const char* name;
        glm::vec2 release;
        int clicks;
    };
    const Case cases[] = {
        {"tap", {300, 300}, 1},
        {"slide off before release", {300, 900}, 0},
    };
    // Both rows press the same button, so the second also shows that the first press left no
    // growth behind: pressing from 2.2 would give 2.42 on x.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clicks = 0;
        TouchDown(0, {300, 300});
        Step();
        EXPECT_EQ(b->GetTransform()->LocalScale(), glm::vec3(2.2f, 0.55f, 1.1f));
        // For the tap this moves to the same point. The slide goes to y 900, far above the
        // button's top edge at 350, so the release there must restore the scale without counting
        // as a click.
        TouchMove(0, c.release);
        Step();
        TouchUp(0, c.release);
        Step();
        EXPECT_EQ(b->GetTransform()->LocalScale(), glm::vec3(2.0f, 0.5f, 1.0f));
        EXPECT_EQ(clicks, c.clicks) << "the push look leaves the button's own click alone";
    }
}

// ---- BtnOnOff

struct OnOffCase {
    const char* name;
    // Both picture objects exist in every row; hasOn and hasOff only choose which are handed to
    // the component. That leaves the withheld one available to check that it was not touched.
    bool hasOn, hasOff, isActive;
    bool onShown, offShown;
};

TEST_F(ButtonsTest, BtnOnOffShowsThePictureOfItsStateAndSkipsAMissingOne) {
    const OnOffCase cases[] = {
        {"on", true, true, true, true, false},
        {"off", true, true, false, false, true},
        {"off without an off picture", true, false, false, false, false},
        {"on without an on picture", false, true, true, false, false},
    };
    int n = 0;
    for (const OnOffCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Buttons of earlier rows stay in the scene, so the counter gives each its own name and
        // place: the third row builds OnOff2 at x 320.
        Button* b = MakeButton(std::string("OnOff") + std::to_string(n), {300.0f + 10.0f * float(n), 300});
        ++n;
        GameObject* on = Node("On", {0, 0}, {10, 10}, true, b->GetTransform());
        GameObject* off = Node("Off", {0, 0}, {10, 10}, true, b->GetTransform());
        auto* onOff = b->GetGameObject()->AddComponent<BtnOnOff>();
        onOff->SetParts({c.hasOn ? on : nullptr, c.hasOff ? off : nullptr});
        onOff->Btn.Reset(b);
        // Start from the opposite state so each row shows a change.
        on->SetActive(!c.isActive);
        off->SetActive(c.isActive);

        onOff->SetBtnActive(c.isActive);
        EXPECT_EQ(onOff->IsActive(), c.isActive);
        if (c.hasOn) EXPECT_EQ(on->ActiveSelf(), c.onShown);
        if (c.hasOff) EXPECT_EQ(off->ActiveSelf(), c.offShown);
        // In the last row the withheld "On" object starts hidden, and it must still be hidden
        // after the state turns on.
        if (!c.hasOn) EXPECT_EQ(on->ActiveSelf(), !c.isActive) << "an object it does not own is left alone";
        if (!c.hasOff) EXPECT_EQ(off->ActiveSelf(), c.isActive) << "an object it does not own is left alone";
        EXPECT_TRUE(b->IsInteractable()) << "only the look changes";
    }
}

TEST_F(ButtonsTest, BtnOnOffWithADestroyedPictureStillRecordsItsState) {
    Button* b = MakeButton("OnOff", {300, 300});
    GameObject* on = Node("On", {0, 0}, {10, 10}, true, b->GetTransform());
    auto* onOff = b->GetGameObject()->AddComponent<BtnOnOff>();
    onOff->SetParts({on, nullptr});
    // The picture is alive when handed over and destroyed afterwards, so the component is left
    // referring to a dead object, a different case from the null parts in the table above. The
    // step lets the destruction go through before the state changes.
    Object::Destroy(on);
    Step();
    onOff->SetBtnActive(true);
    EXPECT_TRUE(onOff->IsActive());
}

// ---- TQButton

TEST_F(ButtonsTest, TQButtonHandsOutItsButtonImageAndLabel) {
    Button* withImage = MakeButton("Ok", {300, 300});
    Text* label = Node("Label", {0, 0}, {10, 10}, true, withImage->GetTransform())->AddComponent<Text>();
    auto* holder = withImage->GetGameObject()->AddComponent<TQButton>();
    // Only the button and the label are handed over; the image is expected to be the one on the
    // button's own object.
    holder->SetParts({withImage, label});
    EXPECT_EQ(holder->Button(), withImage);
    EXPECT_EQ(holder->Image(), withImage->GetGameObject()->GetComponent<Image>());
    EXPECT_EQ(holder->Text(), label);

    // A button drawn by a label has no image.
    GameObject* textOnly = Node("TextOnly", {600, 300});
    textOnly->AddComponent<Text>();
    auto* textButton = textOnly->AddComponent<Button>();
    auto* other = textOnly->AddComponent<TQButton>();
    other->SetParts({textButton, nullptr});
    EXPECT_EQ(other->Image(), nullptr);
    EXPECT_EQ(other->Text(), nullptr);

    // Destroying the first holder's object must not disturb what the second one hands out.
    Object::Destroy(withImage->GetGameObject());
    Step();
    EXPECT_EQ(other->Button(), textButton);
}

// ---- ReplaceIconButton and ReplaceTextButton

TEST_F(ButtonsTest, ReplaceIconButtonTogglesTheOverrideOnEachTap) {
    SpritePtr own = MakeSprite("own"), replacement = MakeSprite("replacement");
    Image* icon = Node("Icon", {700, 700}, {50, 50})->AddComponent<Image>();
    icon->SetSprite(own);
    Button* b = MakeButton("Swap", {300, 300}, nullptr, false);
    auto* swap = b->GetGameObject()->AddComponent<ReplaceIconButton>();
    swap->SpriteReplaceIcon = replacement;
    // The icon is a separate object, away from the button, so the tap lands on the button while
    // the sprite changes elsewhere.
    swap->ReplaceIconTarget.Reset(icon->GetGameObject());
    b->GetGameObject()->SetActive(true);

    struct Case {
        int taps;
        SpritePtr shown;
        int state;
    };
    // The tap counts are running totals, not taps per row. Since `tapped` outlives each row, every
    // row here adds one tap, and the expected state goes 1, 0, 1.
    const Case cases[] = {{1, replacement, 1}, {2, own, 0}, {3, replacement, 1}};
    int tapped = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.taps);
        for (; tapped < c.taps; ++tapped) Tap({300, 300});
        EXPECT_EQ(icon->ActiveSprite(), c.shown);
        EXPECT_EQ(icon->GetSprite(), own) << "only the override changes";
        EXPECT_EQ(swap->NowIconState(), c.state);
    }
}

TEST_F(ButtonsTest, ReplaceIconButtonWithoutATargetImageKeepsItsState) {
    Button* b = MakeButton("Swap", {300, 300}, nullptr, false);
    auto* swap = b->GetGameObject()->AddComponent<ReplaceIconButton>();
    swap->SpriteReplaceIcon = MakeSprite("replacement");
    // The target exists but carries no Image. The tap that would otherwise take the state from 0
    // to 1 must then leave it at 0, so the state never claims a swap that was not shown.
    swap->ReplaceIconTarget.Reset(Node("Plain", {700, 700}, {50, 50}));
    b->GetGameObject()->SetActive(true);
    Tap({300, 300});
    EXPECT_EQ(swap->NowIconState(), 0);
}

TEST_F(ButtonsTest, ReplaceTextButtonAlternatesBetweenReplacementAndDefaultTexts) {
    Text* title = Node("Title", {700, 700}, {300, 50})->AddComponent<Text>();
    Text* caption = Node("Caption", {700, 600}, {300, 50})->AddComponent<Text>();
    title->SetText("as built");
    caption->SetText("as built");
    Button* b = MakeButton("Swap", {300, 300}, nullptr, false);
    auto* swap = b->GetGameObject()->AddComponent<ReplaceTextButton>();
    // Each entry holds the default text, the replacement and the label's object. Activation leaves
    // the labels alone, so they read "as built" until the first tap. The second tap brings the
    // entry's default, "Sound" for the title, and not the text the label had at first.
    swap->ReplaceTextBtnContents = {
        {"Sound", "Mute", Ref<GameObject>(title->GetGameObject())},
        {"", "muted", Ref<GameObject>(caption->GetGameObject())},
        {"ignored", "ignored", Ref<GameObject>(Node("NoText", {0, 0}, {1, 1}))}, // no label: skipped
    };
    b->GetGameObject()->SetActive(true);

    struct Case {
        int taps;
        const char* title;
        const char* caption;
    };
    const Case cases[] = {{0, "as built", "as built"}, {1, "Mute", "muted"}, {2, "Sound", ""}, {3, "Mute", "muted"}};
    int tapped = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.taps);
        for (; tapped < c.taps; ++tapped) Tap({300, 300});
        EXPECT_EQ(title->GetText(), c.title);
        EXPECT_EQ(caption->GetText(), c.caption);
        // The state is the parity of the taps: 3 taps give 1, the replacement side.
        EXPECT_EQ(swap->NowTextState(), c.taps % 2);
    }
}

// ---- ButtonManager

class ButtonManagerTest : public ButtonsTest {
protected:
    GameObject* panel = nullptr;
    Button* ok = nullptr;
    Button* cancel = nullptr;
    ButtonManager buttons;
    int okClicks = 0, cancelClicks = 0;

    // The base set-up must come first because it creates the canvas that Node attaches the panel
    // to. The buttons must exist before they are registered, since registration looks for a child
    // of the panel by name, and that name is the key in later calls.
    void SetUp() override {
        ButtonsTest::SetUp();
        panel = Node("Panel", {540, 960}, {1080, 1920});
        // The panel's rect spans the screen, so children's centres are screen pixels.
        Rect(panel)->SetPivot({0, 0});
        Rect(panel)->SetAnchoredPosition({0, 0});
        ok = MakeButton("Ok", {300, 300}, panel->GetTransform());
        cancel = MakeButton("Cancel", {700, 300}, panel->GetTransform());
        buttons.AddButtonAndAction(panel->GetTransform(), "Ok", [this] { ++okClicks; });
        buttons.AddButtonAndAction(panel->GetTransform(), "Cancel", [this] { ++cancelClicks; });
    }
};

TEST_F(ButtonManagerTest, RegisteredButtonsRunTheirActionsOnTaps) {
    // The different step sizes show which actions ran: 1 + 10 = 11 means both, 10 would mean the
    // first was replaced, and 1 that the second was lost.
    buttons.AddActionToButton("Ok", [this] { okClicks += 10; });
    Tap({300, 300});
    EXPECT_EQ(okClicks, 11) << "both actions of Ok";
    EXPECT_EQ(cancelClicks, 0);
    EXPECT_EQ(buttons.Get("Ok"), ok);

    buttons.SetInteractable("Ok", false);
    EXPECT_FALSE(ok->Interactable());
    Tap({300, 300});
    EXPECT_EQ(okClicks, 11) << "not interactable";
    buttons.SetInteractable("Ok", true);
    Tap({300, 300});
    // Disabling kept both actions, so one more tap adds 11 again.
    EXPECT_EQ(okClicks, 22);
}

TEST_F(ButtonManagerTest, UnknownNamesAndMissingChildrenAreErrors) {
    EXPECT_THROW(buttons.AddActionToButton("Help", [] {}), std::out_of_range);
    EXPECT_THROW(buttons.SetInteractable("Help", true), std::out_of_range);
    // A try block is used instead of EXPECT_THROW because the message is checked too. It says in
    // Japanese that the target Transform was not found.
    try {
        buttons.AddButtonAndAction(panel->GetTransform(), "Help", [] {});
        ADD_FAILURE() << "a missing child must raise";
    } catch (const AssertionException& e) {
        EXPECT_STREQ(e.what(), "対象のTransformが見つかりません");
    }
    // A child without a button registers as absent and cannot take an action.
    Node("Label", {500, 500}, {10, 10}, true, panel->GetTransform());
    // The child is found here, so the error is not the assertion above but the out_of_range of a
    // name with no usable button.
    EXPECT_THROW(buttons.AddButtonAndAction(panel->GetTransform(), "Label", [] {}), std::out_of_range);
}

TEST_F(ButtonManagerTest, RemoveActionsClearsLiveButtonsAndSkipsDestroyedOnes) {
    // Cancel is destroyed while still registered, so RemoveActions meets a dead button and must
    // still clear Ok.
    Object::Destroy(cancel->GetGameObject());
    Step();
    buttons.RemoveActions();
    EXPECT_EQ(ok->onClick.ListenerCount(), 0);
    Tap({300, 300});
    EXPECT_EQ(okClicks, 0);
    // The name was registered, yet a destroyed button raises the same error as an unknown name.
    EXPECT_THROW(buttons.SetInteractable("Cancel", false), std::out_of_range) << "its button is gone";
}

TEST_F(ButtonManagerTest, ReleaseRemovesActionsAndEndsTheRegistry) {
    buttons.Release();
    EXPECT_EQ(ok->onClick.ListenerCount(), 0);
    EXPECT_EQ(cancel->onClick.ListenerCount(), 0);
    // Release ends lookups as well as actions. std::out_of_range is a kind of std::logic_error, so
    // this check accepts either.
    EXPECT_THROW(buttons.Get("Ok"), std::logic_error);
    buttons.Release(); // a second release has nothing left to do
}

} // namespace
