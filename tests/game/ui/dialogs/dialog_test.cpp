/*
 * Drives the common dialog prefab frame by frame and checks how it opens, closes, answers, sizes
 * itself and carries template content. The fixture instantiates the prefab and keeps pointers to
 * its buttons, animator and texts, and the tests then open it through CommonDialog. Opening and
 * closing are animations, so a typical test calls Open, steps until the close button becomes
 * interactable, presses something, and steps until the window object turns inactive. Reading in
 * between shows the transitional state, which several tests do on purpose to pin the order of
 * events.
 */
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "DialogTestSupport.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiEventSystem.h"
#include "framework/ui/UiAnimation.h"
#include "game/ui/dialogs/CommonDialog.h"
#include "game/ui/dialogs/Dialog.h"

using Vantor::VTUL::Utils::CommonDialog;
using Vantor::VTUL::Utils::Dialog;
using Input = Dialog::INPUT_TYPE;
using Params = Dialog::DialogParams;

namespace dialogtest {

// The raw pointers are set in SetUp and never deleted here. They refer to one dialog instance, so
// a test that opens several dialogs in a row is reusing the same window and sees whatever the
// previous one left behind.
class DialogTest : public DialogUiTest {
protected:
    // The base SetUp has to come first because it registers the prefab instantiated here. A failed
    // ASSERT in SetUp makes gtest skip the test body, which is why the bodies use these pointers
    // without checking them again.
    void SetUp() override {
        DialogUiTest::SetUp();
        engine::GameObject* root = engine::Prefab::Instantiate(content::kCommonDialogPrefab);
        ASSERT_NE(root, nullptr);
        common = root->GetComponent<CommonDialog>();
        ASSERT_NE(common, nullptr);
        dialog = common->GetDialog();
        ASSERT_NE(dialog, nullptr);
        parts = dialog->GetParts();
        // The two entries are told apart by position alone: index 0 is used as the OK button and
        // index 1 as the close button. The size check guards both reads below.
        ASSERT_EQ(parts.buttonsClose.size(), 2u);
        okButton = parts.buttonsClose[0];
        xButton = parts.buttonsClose[1];
        Step();
    }

    // Asks layer 0 and returns a snapshot, so it has to be called again after a Step to see
    // progress.
    engine::AnimatorStateInfo State() const { return parts.animator->GetCurrentAnimatorStateInfo(0); }
    // Both halves are needed: the name matches from the first frame of the open state, while
    // normalizedTime reaches 1 only once that state has played through.
    bool Opened() const { return State().IsName(Dialog::kOpenState) && State().normalizedTime >= 1.0f; }
    // Reads the window's own active flag, which drops when the closing animation is over, not when
    // Close is called.
    bool Hidden() const { return !dialog->GetGameObject()->ActiveSelf(); }
    float Alpha() const { return dialog->GetComponent<engine::CanvasGroup>()->Alpha(); }
    glm::vec3 WindowScale() const { return parts.dialog->LocalScale(); }
    // The close button is on every dialog, so it tells when the buttons came alive.
    void OpenFully() { ASSERT_TRUE(StepUntil([&] { return xButton->Interactable(); }, 120)); }
    // Gives up after 120 frames. A timeout is fatal only inside this helper, as ASSERT returns
    // from the function it stands in, so the calling test carries on and may report follow-up
    // failures.
    void CloseFully() { ASSERT_TRUE(StepUntil([&] { return Hidden(); }, 120)); }

    CommonDialog* common = nullptr;
    Dialog* dialog = nullptr;
    Dialog::Parts parts;
    engine::Button* okButton = nullptr;
    engine::Button* xButton = nullptr;
};

// Checks the asset by name, because a renamed trigger or state would otherwise surface only as a
// dialog that never finishes opening or closing in the tests below.
TEST_F(DialogTest, AnimatorAssetHasTheTriggersAndStatesTheDialogUses) {
    auto controller = TQUL::Utils::UiAnimation::LoadController(content::kDialogAnimatorPath);
    ASSERT_NE(controller, nullptr);
    for (const char* trigger : {"Open", "Close"}) {
        // The lookup gives an index, negative when the name is unknown, so the ASSERT must come
        // before it is used on Parameters().
        int p = controller->FindParameter(trigger);
        ASSERT_GE(p, 0) << trigger;
        EXPECT_EQ(controller->Parameters()[size_t(p)].type, engine::AnimatorController::ParameterType::Trigger);
    }
    // State names carry the layer prefix, as the literal closing state shows; the bare name is not
    // what the dialog tests compare with.
    for (const char* state : {Dialog::kOpenState, Dialog::kHiddenState, "Base Layer.DialogMorphingClose"})
        EXPECT_GE(controller->FindState(0, state), 0) << state;
    // The default state is where the layer starts before any trigger is set, so it has to be the
    // hidden one.
    EXPECT_EQ(controller->Layers()[0].defaultState, controller->FindState(0, Dialog::kHiddenState));
}

TEST_F(DialogTest, StartsHiddenAndIsTheCommonInstance) {
    EXPECT_TRUE(Hidden());
    EXPECT_EQ(CommonDialog::Instance(), common);
    EXPECT_EQ(common->GetInputType(), Input::NONE);
}

// No Step comes between the open call and the first three checks: the window must be active at
// once, while its buttons stay inert until the animation is over.
TEST_F(DialogTest, OpensVisiblyAndKeepsButtonsInertUntilTheAnimationEnds) {
    common->OpenYesNoWithCallback("Title", "Body", [] {});
    EXPECT_FALSE(Hidden());
    EXPECT_TRUE(dialog->IsOpening());
    EXPECT_FALSE(parts.buttonYes->Interactable());

    // The negative start keeps the first frame from counting as growth, since the check below
    // wants a previous alpha above zero.
    float lastAlpha = -1.0f;
    bool sawGrowing = false, reachedOpen = false;
    // The frame limit turns a dialog that never opens into a failure at the ASSERT below instead
    // of an endless loop.
    for (int frame = 0; frame < 120 && !parts.buttonYes->Interactable(); ++frame) {
        Step();
        if (State().IsName(Dialog::kOpenState)) reachedOpen = true;
        // The buttons come alive in the very frame the opening animation finishes, not before.
        EXPECT_EQ(parts.buttonYes->Interactable(), Opened()) << "frame " << frame;
        EXPECT_EQ(xButton->Interactable(), Opened()) << "frame " << frame;
        // Demands a rise between two partly transparent frames. Going 0, 0.3, 0.6 counts at the
        // last step, but a jump from 0 straight to 1 does not, so a dialog that pops in without a
        // fade is caught.
        if (Alpha() > lastAlpha && lastAlpha > 0.0f && Alpha() < 1.0f) sawGrowing = true;
        lastAlpha = Alpha();
    }
    EXPECT_TRUE(reachedOpen) << "state " << Dialog::kOpenState << " never reached";
    ASSERT_TRUE(parts.buttonYes->Interactable());
    EXPECT_TRUE(Opened());
    EXPECT_TRUE(sawGrowing) << "the dialog should fade in over several frames";
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    EXPECT_NEAR(WindowScale().x, 1.0f, 1e-4f);
    EXPECT_TRUE(parts.buttonNo->Interactable());
    EXPECT_TRUE(xButton->Interactable());
    // ActiveInHierarchy also turns false when a parent is switched off, so this holds whether the
    // button itself or a group above it is hidden.
    EXPECT_FALSE(okButton->GetGameObject()->ActiveInHierarchy());
}

// IsOpening drops as soon as Close is called, but the window stays active while it fades. Three
// frames later the alpha must lie strictly between 0 and 1, which shows the fade is under way and
// neither skipped nor done.
TEST_F(DialogTest, CloseAnimatesOutThenHides) {
    common->Open(Dialog::TYPE::OK, "t", "m");
    OpenFully();
    common->Close();
    EXPECT_FALSE(dialog->IsOpening());
    Step(3);
    EXPECT_FALSE(Hidden()) << "the close animation plays before the window goes";
    EXPECT_TRUE(State().IsName("Base Layer.DialogMorphingClose"));
    EXPECT_LT(Alpha(), 1.0f);
    EXPECT_GT(Alpha(), 0.0f);
    CloseFully();
    EXPECT_EQ(common->GetInputType(), Input::NONE);
}

// Which button ends the dialog, what it records, and that the callback runs exactly once.
TEST_F(DialogTest, ButtonsRecordTheAnswerAndRunTheCallbackOnce) {
    // The close button has no answer of its own: on a yes/no dialog it counts as NO, on an OK
    // dialog it leaves NONE, as does the OK button.
    struct Case {
        const char* name;
        Dialog::TYPE type;
        int press; // 0 YES, 1 NO, 2 the close button, 3 the OK button
        Input expected;
    } cases[] = {
        {"yes", Dialog::TYPE::YES_NO, 0, Input::YES},
        {"no", Dialog::TYPE::YES_NO, 1, Input::NO},
        {"close on yes/no", Dialog::TYPE::YES_NO, 2, Input::NO},
        {"close on ok", Dialog::TYPE::OK, 2, Input::NONE},
        {"ok", Dialog::TYPE::OK, 3, Input::NONE},
    };
    // The rows share one dialog, so their order adds a check. The third row leaves NO recorded and
    // the fourth expects NONE, which fails if an old answer leaks into the next dialog.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Lives for one row while the callback holds a reference to it, so no listener may outlast
        // the row. CloseFully at the end lets the window go before the next one opens.
        int calls = 0;
        if (c.type == Dialog::TYPE::YES_NO) common->OpenYesNoWithCallback("Q", "Sure?", [&] { ++calls; });
        else common->OpenOkWithCallback("Note", "Done", [&] { ++calls; });
        engine::Button* target = c.press == 0 ? parts.buttonYes : c.press == 1 ? parts.buttonNo : c.press == 2 ? xButton : okButton;

        target->Press(); // inert while opening
        EXPECT_EQ(calls, 0);
        OpenFully();
        target->Press();
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(common->GetInputType(), c.expected);
        EXPECT_FALSE(dialog->IsOpening()) << "the press closes the dialog";
        // These presses land during the closing animation, when the window is still active. The
        // other buttons are pressed too, because any of them could have kept a listener that runs
        // the callback again.
        target->Press();
        parts.buttonYes->Press();
        parts.buttonNo->Press();
        xButton->Press();
        EXPECT_EQ(calls, 1) << "listeners are gone once it closes";
        CloseFully();
        EXPECT_EQ(common->GetInputType(), c.expected) << "the answer is kept until the next Open";
    }
}

// Press() calls the button directly. Here a touch goes down and up at the button's centre with a
// frame after each, so the layout and the event system's hit test must lead to the button as well.
TEST_F(DialogTest, TappingTheRealButtonGoesThroughTheEventSystem) {
    int calls = 0;
    common->OpenYesNoWithCallback("Q", "Tap yes", [&] { ++calls; });
    OpenFully();
    Tap(parts.buttonYes->GetGameObject());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(common->GetInputType(), Input::YES);
}

// With no callback a press stores the answer and leaves the window open, so a second press simply
// overwrites the first: YES, then NO. The extra 30 frames give a wrongly started close time to
// show.
TEST_F(DialogTest, WithoutACallbackYesAndNoOnlyRecord) {
    common->Open(Dialog::TYPE::YES_NO, "Q", "Pick");
    OpenFully();
    parts.buttonYes->Press();
    EXPECT_EQ(common->GetInputType(), Input::YES);
    EXPECT_TRUE(dialog->IsOpening());
    parts.buttonNo->Press();
    EXPECT_EQ(common->GetInputType(), Input::NO);
    Step(30);
    EXPECT_FALSE(Hidden()) << "the caller closes it";
}

// The nested Open runs inside the very press that ends the first dialog, so closing the first must
// not undo it. The 60 frames afterwards would expose a hide or a closing trigger left over from
// the first dialog.
TEST_F(DialogTest, ACallbackThatOpensTheNextDialogKeepsItOpen) {
    common->OpenYesNoWithCallback("Q", "Buy?", [&] { common->OpenOkWithCallback("Thanks", "Bought", nullptr); });
    OpenFully();
    parts.buttonYes->Press();
    EXPECT_TRUE(dialog->IsOpening());
    EXPECT_EQ(dialog->GetType(), Dialog::TYPE::OK);
    Step(60);
    EXPECT_FALSE(Hidden());
    EXPECT_EQ(parts.titleText->GetText(), "Thanks");
}

// Tells an absent value from an empty one. An absent main text becomes the default message and an
// empty one stays empty, while for the title both cases switch the title group off.
TEST_F(DialogTest, TextsAndTitleGroup) {
    Params p;
    p.title = "Title";
    common->Open(Dialog::TYPE::OK, p);
    EXPECT_EQ(parts.mainText->GetText(), Dialog::defaultMain);
    EXPECT_EQ(Dialog::defaultMain,
              "サーバとの通信に失敗しました\n電波の良いところで再度お試しください\n\nエラーコード：500");
    EXPECT_TRUE(parts.objTitle->ActiveSelf());
    EXPECT_EQ(parts.titleText->GetText(), "Title");
    EXPECT_EQ(parts.titleSubText->GetText(), "");

    p.title = "";
    p.subTitle = "sub";
    p.main = "";
    // Opened again with no Close in between, so the new values must replace the texts and groups
    // of a dialog that is already showing.
    common->Open(Dialog::TYPE::OK, p);
    EXPECT_FALSE(parts.objTitle->ActiveSelf());
    EXPECT_EQ(parts.mainText->GetText(), "") << "an empty main text is not replaced";
    EXPECT_EQ(parts.titleSubText->GetText(), "sub");

    p.title.reset();
    common->Open(Dialog::TYPE::YES_NO, p);
    EXPECT_FALSE(parts.objTitle->ActiveSelf());
    EXPECT_TRUE(parts.objYesNo->ActiveSelf());
    EXPECT_FALSE(parts.objOnlyOk->ActiveSelf());
}

// A width or height of 0 asks for automatic size: the text's preferred size plus 100, at least 700
// by 400. Given sizes are taken as they are, even below that minimum, as 500 and 350 show.
TEST_F(DialogTest, WindowSizeFollowsTheMainTextUnlessGiven) {
    const std::string longLine(60, 'W');
    struct Case {
        const char* name;
        std::string main;
        int width, height;
        bool autoWidth, autoHeight;
    } cases[] = {
        {"short text: minimum size", "Hi", 0, 0, true, true},
        {"long text widens", longLine, 0, 0, true, true},
        {"explicit width wins", longLine, 500, 0, false, true},
        {"explicit height wins", "Hi", 0, 350, true, false},
        {"many lines grow", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11", 0, 0, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Params p;
        p.main = c.main;
        p.width = c.width;
        p.height = c.height;
        common->Open(Dialog::TYPE::OK, p);
        // Read after Open, since the preferred size belongs to the text that Open has just set.
        const float pw = parts.mainText->PreferredWidth();
        const float ph = parts.mainText->PreferredHeight();
        glm::vec2 size = parts.dialog->Size();
        // The automatic size is cut to a whole number, not rounded. A preferred width of 812.6
        // gives 912.6 and so 912; one of 300 gives 400, which the minimum lifts to 700.
        EXPECT_EQ(size.x, c.autoWidth ? float(int(std::max(700.0f, pw + 100.0f))) : float(c.width));
        EXPECT_EQ(size.y, c.autoHeight ? float(int(std::max(400.0f, ph + 100.0f))) : float(c.height));
    }
    // The table's long line must really exceed the minimum, or the case above proves nothing.
    Params p;
    p.main = longLine;
    common->Open(Dialog::TYPE::OK, p);
    EXPECT_GT(parts.dialog->Size().x, 700.0f);
    p.main = "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11";
    common->Open(Dialog::TYPE::OK, p);
    EXPECT_GT(parts.dialog->Size().y, 400.0f);
}

// Only the horizontal part changes; the text stays anchored at the top. The dialog is not closed
// between rows, so each Open has to apply its own alignment over the last one.
TEST_F(DialogTest, MainTextAlignment) {
    struct Case {
        Params::TextAlignment in;
        engine::TextAnchor out;
    } cases[] = {
        {Params::TextAlignment::RIGHT, engine::TextAnchor::UpperRight},
        {Params::TextAlignment::CENTER, engine::TextAnchor::UpperCenter},
        {Params::TextAlignment::LEFT, engine::TextAnchor::UpperLeft},
    };
    for (const auto& c : cases) {
        Params p;
        p.alignment = c.in;
        common->Open(Dialog::TYPE::OK, p);
        EXPECT_EQ(parts.mainText->Alignment(), c.out);
    }
}

// Close leaves a hide waiting for the end of its animation. If reopening did not cancel it, the
// window would vanish while showing the second message.
TEST_F(DialogTest, ReopeningWhileClosingReusesTheWindow) {
    common->Open(Dialog::TYPE::OK, "t", "first");
    OpenFully();
    common->Close();
    Step(2);
    // Confirms the precondition: without being in the closing state here, the rest would test an
    // ordinary open.
    ASSERT_TRUE(State().IsName("Base Layer.DialogMorphingClose"));
    common->Open(Dialog::TYPE::OK, "t", "second");
    // The button was live before Close, so reopening has to make it inert again.
    EXPECT_FALSE(okButton->Interactable());
    // Looks at the window in each frame, not just at the end, so even a short disappearance is
    // caught.
    for (int frame = 0; frame < 60; ++frame) {
        Step();
        ASSERT_FALSE(Hidden()) << "the pending hide must be skipped, frame " << frame;
        if (okButton->Interactable()) EXPECT_TRUE(Opened()) << "buttons live before the open finished, frame " << frame;
    }
    EXPECT_TRUE(okButton->Interactable());
    EXPECT_EQ(parts.mainText->GetText(), "second");
}

// The flag has three cases: true, false and not given. False is set first, so the second dialog,
// which gives nothing, shows that the earlier value is kept and not reset.
TEST_F(DialogTest, BlockerFollowsEnableTouchBlackOnlyWhenGiven) {
    Params p;
    p.enableTouchBlack = false;
    common->Open(Dialog::TYPE::OK, p);
    OpenFully();
    EXPECT_FALSE(parts.black->Interactable());
    common->Close();
    CloseFully();

    Params untouched;
    common->Open(Dialog::TYPE::OK, untouched);
    OpenFully();
    EXPECT_FALSE(parts.black->Interactable()) << "absent leaves the blocker as it was";
    p.enableTouchBlack = true;
    // Applied over a dialog that is still open, so the change must not depend on a close in
    // between.
    common->Open(Dialog::TYPE::OK, p);
    OpenFully();
    EXPECT_TRUE(parts.black->Interactable());
}

// With UI input switched off, a dialog could not be answered by touch. Open turns input back on
// immediately, before any frame runs.
TEST_F(DialogTest, OpeningReenablesDisabledUiInput) {
    engine::EventSystem::Current()->SetInputEnabled(false);
    common->Open(Dialog::TYPE::OK, "t", "m");
    EXPECT_TRUE(engine::EventSystem::Current()->InputEnabled());
}

// Scaled time stands still at 0, so an animation running on it would never advance and both
// helpers would run out of frames. TearDown puts the scale back to 1.
TEST_F(DialogTest, OpensAndClosesWhileTheGameIsPaused) {
    engine::Time::SetTimeScale(0.0f);
    common->Open(Dialog::TYPE::OK, "Paused", "m");
    OpenFully();
    common->Close();
    CloseFully();
}

// Content passed in is a template: the dialog shows a copy under its overlay and returns that
// copy, leaving the original to the caller. TearDown clears the two prefabs registered here.
TEST_F(DialogTest, TemplateContentReplacesTheOverlayAndGoesOnClose) {
    engine::Prefab::Register("Reward", [](engine::Transform* parent) {
        return engine::GameObject::CreateWith<engine::RectTransform>("Reward", parent);
    });
    engine::Prefab::Register("Coin", [](engine::Transform* parent) {
        return engine::GameObject::CreateWith<engine::RectTransform>("Coin", parent);
    });
    engine::GameObject* reward = engine::Prefab::Instantiate("Reward");
    engine::GameObject* coin = engine::Prefab::Instantiate("Coin");

    engine::GameObject* first = common->OpenWithTemplate(Dialog::TYPE::OK, {}, reward);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, reward);
    EXPECT_EQ(first->GetTransform()->Parent(), parts.overlayContent);
    Step();
    engine::GameObject* second = common->OpenWithTemplate(Dialog::TYPE::OK, {}, coin);
    Step();
    // Counted after a frame has run, by which time the first copy must be gone and only the new
    // one remain.
    ASSERT_EQ(parts.overlayContent->ChildCount(), 1);
    EXPECT_EQ(parts.overlayContent->GetChild(0)->GetGameObject(), second);
    EXPECT_EQ(second->Name(), "Coin");

    // A null template is allowed: nothing is created, null comes back, and the content of the
    // previous dialog is still removed.
    EXPECT_EQ(common->OpenWithTemplate(Dialog::TYPE::OK, {}, nullptr), nullptr);
    Step();
    EXPECT_EQ(parts.overlayContent->ChildCount(), 0);

    // The coin template is used a second time, which works only because the earlier call did not
    // consume it. One frame after Close the content is already gone, well before the window
    // finishes fading.
    common->OpenWithTemplate(Dialog::TYPE::OK, {}, coin);
    common->Close();
    Step();
    EXPECT_EQ(parts.overlayContent->ChildCount(), 0);
}

// A Close with nothing to close, or in the same frame as the Open, must not leave a trigger
// pending. The last Open would then be shut again instead of reaching its finished state.
TEST_F(DialogTest, ClosingAHiddenDialogStaysHidden) {
    common->Close();
    Step();
    EXPECT_TRUE(Hidden());
    common->Open(Dialog::TYPE::OK, "t", "m");
    common->Close(); // in the same frame as the open
    CloseFully();
    common->Open(Dialog::TYPE::OK, "t", "again");
    OpenFully();
    EXPECT_TRUE(Opened());
}

} // namespace dialogtest
