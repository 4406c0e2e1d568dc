/*
 * Checks two kinds of on-screen message: a single toast controlled through static calls, and a
 * manager that spawns a separate object per message. Toast tests build the prefab, call
 * SystemMessage::Start and step frames while reading the alpha of label and background. The toast
 * hides its root when done and can be started again, whereas the manager's messages destroy
 * themselves.
 */
#include <stdexcept>
#include <string>
#include <gtest/gtest.h>
#include "DialogTestSupport.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "framework/ui/SystemMessage.h"
#include "framework/ui/TQSystemMessage.h"
#include "framework/ui/TQSystemMessageManager.h"

using TQUL::Utils::SystemMessage;
using TQUL::Utils::TQSystemMessageManager;

namespace dialogtest {

class SystemMessageTest : public DialogUiTest {
protected:
    // Called by the tests and not from SetUp, because one test needs no instance to exist and
    // another builds a fresh one for each time scale.
    void Make() {
        engine::GameObject* root = engine::Prefab::Instantiate(content::kSystemMessagePrefab);
        ASSERT_NE(root, nullptr);
        message = root->GetComponent<SystemMessage>();
        ASSERT_NE(message, nullptr);
        Step();
    }
    // The true argument includes inactive objects; without it the label could not be found while
    // the toast is hidden.
    engine::Text* Label() const { return root()->GetComponentInChildren<engine::Text>(true); }
    engine::Image* Bg() const { return root()->GetComponentInChildren<engine::Image>(true); }
    engine::GameObject* root() const { return message->Root(); }
    bool Shown() const { return root()->ActiveSelf(); }

    SystemMessage* message = nullptr;
};

// Start returns null when there is no toast to write to, yet the three settings can still be read
// back afterwards.
TEST_F(SystemMessageTest, WithoutAnInstanceOnlyTheSettingsAreStored) {
    EXPECT_EQ(SystemMessage::Start("No Ads Available", 3.0f, 0.5f, 0.25f), nullptr);
    EXPECT_EQ(SystemMessage::DispTime(), 3.0f);
    EXPECT_EQ(SystemMessage::FadeOutTime(), 0.5f);
    EXPECT_EQ(SystemMessage::BgFadeMaxAlpha(), 0.25f);
}

TEST_F(SystemMessageTest, StartsHiddenAndTransparent) {
    Make();
    EXPECT_EQ(SystemMessage::Inst(), message);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Label()->Color().a, 0.0f);
    EXPECT_EQ(Bg()->Color().a, 0.0f);
}

// dispTime 1, fadeOutTime 1: fully visible for a second, then 1 - CubicOut(t), then gone; the
// same on a paused game, since the toast runs on real time.
TEST_F(SystemMessageTest, ShowsThenFadesWithACubicCurveInRealTime) {
    for (float timeScale : {1.0f, 0.0f}) {
        SCOPED_TRACE("time scale " + std::to_string(timeScale));
        Make();
        engine::Time::SetTimeScale(timeScale);
        engine::Text* label = SystemMessage::Start("No Ads Available", 1.0f, 1.0f, 0.5f);
        ASSERT_EQ(label, Label());
        EXPECT_EQ(label->GetText(), "No Ads Available");
        EXPECT_TRUE(Shown());
        EXPECT_EQ(label->Color().a, 1.0f);
        EXPECT_EQ(Bg()->Color().a, 0.5f);

        // At 60 frames a second, 54 frames are 0.9 s, still inside the display second.
        Step(54); // 0.9 s
        EXPECT_TRUE(Shown());
        EXPECT_EQ(label->Color().a, 1.0f);
        // Updates apply the opacity for the time before they add the frame: the 91st shows 1.5 s.
        Step(91 - 54);
        // At 1.5 s the fade is half done: CubicOut(0.5) is 0.875, leaving 0.125 for the label. The
        // background scales its own maximum, 0.5 * 0.125 = 0.0625.
        EXPECT_NEAR(label->Color().a, 0.125f, 1e-3f);
        EXPECT_NEAR(Bg()->Color().a, 0.0625f, 1e-3f);
        EXPECT_TRUE(Shown());
        StepSeconds(0.55); // past 2 s
        EXPECT_FALSE(Shown());
        EXPECT_GE(message->ElapsedTime(), 2.0f);
        // The instance has to be gone before the next round calls Make, or two toasts would exist
        // at once.
        engine::Object::Destroy(message->GetGameObject());
        Step();
        engine::Time::SetTimeScale(1.0f);
    }
}

TEST_F(SystemMessageTest, ANewMessageRestartsTheClockWithItsSettings) {
    Make();
    SystemMessage::Start("first", 1.0f, 1.0f, 1.0f);
    StepSeconds(1.5);
    ASSERT_LT(Label()->Color().a, 0.5f);
    SystemMessage::Start("second", 2.0f, 1.0f, 0.8f);
    EXPECT_EQ(Label()->GetText(), "second");
    EXPECT_EQ(Label()->Color().a, 1.0f);
    EXPECT_FLOAT_EQ(Bg()->Color().a, 0.8f);
    // Counted from the second message, 1.9 s is within its 2 s display time. On the old clock it
    // would be 3.4 s, past display and fade together. Another 1.2 s makes 3.1 s, just over the
    // full 3 s.
    StepSeconds(1.9);
    EXPECT_EQ(Label()->Color().a, 1.0f) << "the new display time counts from the new message";
    StepSeconds(1.2);
    EXPECT_FALSE(Shown());
}

// The curve is 1 - (1 - t)^3, so it moves fastest at the start. SetAlphaColor replaces the alpha
// and does not multiply it: 0.9 becomes 0.4.
TEST_F(SystemMessageTest, ColourHelpers) {
    EXPECT_FLOAT_EQ(SystemMessage::CubicOut(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(SystemMessage::CubicOut(0.5f), 0.875f);
    EXPECT_FLOAT_EQ(SystemMessage::CubicOut(1.0f), 1.0f);
    EXPECT_EQ(SystemMessage::SetAlphaColor({0.1f, 0.2f, 0.3f, 0.9f}, 0.4f), glm::vec4(0.1f, 0.2f, 0.3f, 0.4f));
}

TEST_F(SystemMessageTest, ManagerIsRequiredThenSpawnsSelfRemovingMessages) {
    // Caught by hand so that the message text can be compared too.
    try {
        TQSystemMessageManager::Inst();
        ADD_FAILURE() << "no manager exists yet";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "TQSystemMessageManager is not exists!!");
    }

    engine::GameObject* root = engine::Prefab::Instantiate(content::kSystemMessageManagerPrefab);
    Step();
    TQSystemMessageManager* manager = TQSystemMessageManager::Inst();
    ASSERT_EQ(manager, root->GetComponent<TQSystemMessageManager>());
    EXPECT_TRUE(manager->Initialized());

    engine::GameObject* a = manager->Show("Pon(1) open !");
    engine::GameObject* b = manager->Show("Pon(2) open !");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->GetComponentInChildren<engine::Text>()->GetText(), "Pon(1) open !");
    EXPECT_EQ(b->GetComponentInChildren<engine::Text>()->GetText(), "Pon(2) open !");
    EXPECT_EQ(a->GetTransform()->Parent(), b->GetTransform()->Parent());
    EXPECT_NE(a->GetComponent<TQUL::Utils::TQSystemMessage>(), nullptr);

    // The raw pointers dangle once the messages remove themselves, so from here on lifetime is
    // read through Ref handles, which turn false when their object is destroyed.
    engine::Ref<engine::GameObject> ra(a), rb(b);
    StepSeconds(1.0);
    EXPECT_TRUE(ra && rb) << "still playing";
    StepSeconds(1.1);
    EXPECT_FALSE(ra) << "the animation's end event removes the message";
    EXPECT_FALSE(rb);
}

} // namespace dialogtest
