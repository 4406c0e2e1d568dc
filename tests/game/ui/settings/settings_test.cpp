/*
 * Drives the real settings window through its switches, close button, restore pane and link
 * button. A typical test gives the window a pair of read and write callbacks, activates it, steps
 * a frame, presses a switch, and then compares the look shown with the static user record and the
 * stored preference. Callbacks may arrive before the window first wakes or after it, and both
 * orders are tested. A table of addresses checks the link filter alone, and two further tests
 * follow a tap through that filter to the opener.
 */
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "content/ScreenBuilders.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "game/audio/AudioManager.h"
#include "game/data/User.h"
#include "game/ui/general/StateSwitchButton.h"
#include "game/ui/settings/BasicTypePane.h"
#include "game/ui/settings/LinkOpening.h"
#include "game/ui/settings/OpenLinkButton.h"
#include "game/ui/settings/RestoreTypePane.h"
#include "game/ui/settings/SoundSetting.h"
#include "game/ui/settings/UISettings.h"
#include "platform/headless/HeadlessDevice.h"
#include "sdk/link/LinkOpener.h"
#include "game/ui/ScreensTestSupport.h"

namespace {

using UITemplate::UISettings;
namespace Setting = UITemplate::Scripts::Setting;

class SettingsTest : public screenstest::ScreensTest {
protected:
    // The base set-up goes first because the builder lambda dereferences the canvas that the base
    // class provides.
    void SetUp() override {
        ScreensTest::SetUp();
        settings = Build([&] { return content::BuildSettingsWindow(*canvas); });
    }
    // What the scene controller installs for vibration.
    void InstallVibration() {
        // Reads the static on each call instead of capturing its value, so the switch sees the
        // state as it is after a write.
        settings->SetVibrateSettingAction([] { return User::Data::IsVibrationActive; },
                                          [](bool enable) {
                                              User::Data::IsVibrationActive = enable;
                                              // Saving within the write callback is what lets a
                                              // test find the new preference straight after a
                                              // press.
                                              User::Data::StaticSave("");
                                          });
    }
    engine::GameObject* Row(const char* row) const { return Child(settings, row); }
    // A mismatch between the two looks is recorded as a failure but does not stop the test; the
    // state of the "On" child is still returned.
    bool ShowsOn(const char* row) const {
        bool on = Child(Row(row), "On")->ActiveSelf(), off = Child(Row(row), "Off")->ActiveSelf();
        EXPECT_NE(on, off) << row << " shows both looks or neither";
        return on;
    }
    // Presses the button component directly, so the result does not depend on where the row lies
    // on screen, then runs a frame.
    void Click(const char* row) {
        Child(Row(row), "Switch")->GetComponent<engine::Button>()->Press();
        Step();
    }
    UISettings* settings = nullptr;
};


// Two presses make a round trip: on to off stores 0, off to on stores 1.
TEST_F(SettingsTest, VibrationSwitchWritesAndSavesTheRecord) {
    settings->Close(); // as the scene's start-up does
    InstallVibration();
    settings->Activate();
    Step();
    EXPECT_TRUE(ShowsOn("Vibration"));
    Click("Vibration");
    EXPECT_FALSE(User::Data::IsVibrationActive);
    EXPECT_FALSE(ShowsOn("Vibration"));
    // The fallback of -1 tells a key that was never written from a stored 0.
    EXPECT_EQ(engine::Prefs::GetInt("User+Data_IsVibrationActive", -1), 0);
    Click("Vibration");
    EXPECT_TRUE(User::Data::IsVibrationActive);
    EXPECT_EQ(engine::Prefs::GetInt("User+Data_IsVibrationActive", -1), 1);
}

// Covers both directions of the sound setting: a press reaches the record and both audio flags,
// and a loaded record reaches the audio flags through Install.
TEST_F(SettingsTest, SoundSwitchSavesAndSilencesTheGame) {
    settings->Close();
    Setting::SoundSetting::Install(*settings);
    settings->Activate();
    Step();
    EXPECT_TRUE(ShowsOn("Sound"));
    Click("Sound");
    EXPECT_FALSE(ShowsOn("Sound"));
    EXPECT_FALSE(User::Data::IsSoundActive);
    EXPECT_FALSE(AudioManager::IsActiveSE);
    EXPECT_FALSE(AudioManager::IsActiveBGM);
    // It survives a restart: the stored value comes back and is applied.
    User::Data::IsSoundActive = true;
    // With the flags forced back to true, only the load can turn the record off again and only
    // Install can silence the sound effects.
    AudioManager::IsActiveSE = AudioManager::IsActiveBGM = true;
    User::Data::StaticLoad("");
    EXPECT_FALSE(User::Data::IsSoundActive);
    Setting::SoundSetting::Install(*settings);
    EXPECT_FALSE(AudioManager::IsActiveSE);

    // The loaded state is off, so this press must switch on and store 1.
    Click("Sound");
    EXPECT_TRUE(User::Data::IsSoundActive);
    EXPECT_TRUE(AudioManager::IsActiveSE);
    EXPECT_EQ(engine::Prefs::GetInt("User+Data_IsSoundActive", -1), 1);
}

TEST_F(SettingsTest, ActionsSetBeforeTheWindowWakesAreDelivered) {
    // Hidden before its first frame: the window and its pane have not woken yet.
    auto* hidden = Build([&] {
        UISettings* s = content::BuildSettingsWindow(*canvas);
        // Runs inside the build callback, so the window is already inactive when Build returns.
        s->GetGameObject()->SetActive(false);
        return s;
    });
    settings = hidden;
    // Off is the opposite of the state the first vibration test starts from, so an off look shows
    // that the early read callback was used.
    User::Data::IsVibrationActive = false;
    InstallVibration();
    settings->Activate();
    Step();
    EXPECT_FALSE(ShowsOn("Vibration"));
    Click("Vibration");
    EXPECT_TRUE(User::Data::IsVibrationActive);
}

// The action is set once and the window closed twice; a count of 2 shows that closing does not use
// the action up.
TEST_F(SettingsTest, CloseButtonHidesAndReportsEachTime) {
    int closes = 0;
    settings->SetFlowEndAction([&] { ++closes; });
    settings->Activate();
    Step();
    Tap(Child(settings, "CloseButton"));
    EXPECT_FALSE(settings->GetGameObject()->ActiveSelf());
    settings->Activate();
    Step();
    Tap(Child(settings, "CloseButton"));
    EXPECT_EQ(closes, 2);
}

TEST_F(SettingsTest, SwitchWithoutActionsIgnoresClicks) {
    settings->Activate();
    Step();
    bool before = ShowsOn("Sound");
    Click("Sound");
    EXPECT_EQ(ShowsOn("Sound"), before);
}

// The read callback stays true whatever is written. A switch that merely flipped its own look
// would show off here.
TEST_F(SettingsTest, SwitchShowsWhatReadReportsAfterTheWrite) {
    settings->SetSoundSettingAction([] { return true; }, [](bool) {}); // a write that does nothing
    settings->Activate();
    Step();
    Click("Sound");
    EXPECT_TRUE(ShowsOn("Sound"));
}

TEST_F(SettingsTest, BasicPaneRefusesRestoreActions) {
    settings->Activate();
    bool restored = false;
    settings->SetRestoreAction([&] { restored = true; });
    // The logged text says that this UI does not support registering a restore action.
    EXPECT_TRUE(HasLog("このUIはRestoreアクションの登録に対応していません。"));
    EXPECT_FALSE(restored);
}

// The second registration replaces the first, so one press gives counts of 0 and 1.
TEST_F(SettingsTest, RestorePaneCallsOnlyTheLatestActionOnce) {
    Setting::RestoreTypePane* pane = nullptr;
    engine::Button* restoreButton = nullptr;
    Build([&] {
        auto* go = engine::GameObject::Create("RestorePane", canvas->GetTransform());
        restoreButton = engine::GameObject::Create("Restore", go->GetTransform())->AddComponent<engine::Button>();
        pane = go->AddComponent<Setting::RestoreTypePane>();
        pane->SetRestoreButton(restoreButton);
        return pane;
    });
    int first = 0, second = 0;
    pane->SetRestoreAction([&] { ++first; });
    pane->SetRestoreAction([&] { ++second; });
    restoreButton->Press();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

// ---------------------------------------------------------------- links

struct LinkCase {
    // Becomes the suffix of the test name, so it has to be unique and made of letters and digits.
    const char* name;
    const char* url;
    bool opens;
};
// GoogleTest finds this overload by argument type and uses it to describe a parameter in its
// output.
void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }
class LinkOpening : public ::testing::TestWithParam<LinkCase> {};

TEST_P(LinkOpening, OpensOnlyWebLinks) { EXPECT_EQ(Setting::IsOpenableLink(GetParam().url), GetParam().opens); }

INSTANTIATE_TEST_SUITE_P(
    Table, LinkOpening,
    ::testing::Values(LinkCase{"Https", "https://example.com/privacy", true}, LinkCase{"Http", "http://example.com", true},
                      LinkCase{"UpperCaseScheme", "HTTPS://EXAMPLE.COM", true},
                      LinkCase{"QueryRightAfterHost", "https://example.com?x=1", true},
                      LinkCase{"Ftp", "ftp://example.com", false}, LinkCase{"Script", "javascript:alert(1)", false},
                      LinkCase{"File", "file:///etc/passwd", false}, LinkCase{"Intent", "intent://scan/#Intent;end", false},
                      LinkCase{"Mail", "mailto:a@example.com", false}, LinkCase{"Empty", "", false},
                      LinkCase{"SchemeOnly", "https://", false}, LinkCase{"NoHost", "https:///path", false},
                      LinkCase{"UserButNoHost", "https://user@", false}, LinkCase{"PortOnly", "https://:8080", false},
                      LinkCase{"SchemeRelative", "//example.com", false},
                      LinkCase{"Space", "https://exa mple.com", false}, LinkCase{"Newline", "https://example.com\n", false},
                      LinkCase{"SchemeLookalike", "httpsx://example.com", false}),
    [](const ::testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

TEST_F(SettingsTest, LinkButtonHandsWebLinksToTheOpenerAndRefusesOthers) {
    std::vector<std::string> opened;
    Setting::SetLinkOpener([&](const std::string& url) { opened.push_back(url); });
    settings->Activate();
    Step();
    engine::GameObject* privacy = Child(settings, "PrivacyButton");
    Tap(privacy);
    ASSERT_EQ(opened.size(), 1u);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(opened[0].rfind("https://", 0), 0u);

    // Same button, new link: the list staying at one entry shows that the refusal happens before
    // the opener is called.
    privacy->GetComponent<Setting::OpenLinkButton>()->SetLink("javascript:alert(1)");
    Tap(privacy);
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_TRUE(HasLog("link refused"));
}

TEST_F(SettingsTest, LinkButtonReachesThePlatformOpenerByDefault) {
    // The recorded list is static, so it is emptied first and the count of 1 covers this tap
    // alone.
    sdk::link::LinkOpener::ResetStatics();
    settings->Activate();
    Step();
    Tap(Child(settings, "PrivacyButton"));
    ASSERT_EQ(sdk::link::LinkOpener::Recorded().size(), 1u);
    EXPECT_EQ(sdk::link::LinkOpener::Recorded()[0].rfind("https://", 0), 0u);
    // ... and on to the device, which a phone would hand to its browser.
    ASSERT_NE(platform::HeadlessDevice::Installed(), nullptr);
    // Compares whole lists, so the device must have received the same addresses in the same order.
    EXPECT_EQ(platform::HeadlessDevice::Installed()->OpenedUrls(), sdk::link::LinkOpener::Recorded());
    sdk::link::LinkOpener::ResetStatics();
}

} // namespace
