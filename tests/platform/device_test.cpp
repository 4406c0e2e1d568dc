// The device services: the sdk's link opener and vibrator reach the installed device, the
// headless device records what it was asked, and its insets become the screen's safe area.
#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "engine/device/Device.h"
#include "engine/input/Screen.h"
#include "platform/headless/HeadlessDevice.h"
#include "platform/headless/HeadlessPlatform.h"
#include "sdk/link/LinkOpener.h"
#include "sdk/vibrator/DeviceVibrator.h"
#include "support/EngineTest.h"

using platform::HeadlessDevice;
using sdk::link::LinkOpener;
using sdk::vibrator::DeviceVibrator;

namespace {

class DeviceTest : public cstest::EngineTest {
protected:
    // Looks the device up on each call, so it follows a change of backend. Don't keep the
    // reference across a SetBackend.
    HeadlessDevice& Device() {
        HeadlessDevice* d = HeadlessDevice::Installed();
        if (!d) ADD_FAILURE() << "the test fixture installs a headless device";
        return *d;
    }
};

TEST_F(DeviceTest, AnAcceptedLinkReachesTheDeviceAndARefusedOneNever) {
    EXPECT_TRUE(LinkOpener::Open("https://example.com/privacy"));
    EXPECT_FALSE(LinkOpener::Open("javascript:alert(1)"));
    EXPECT_TRUE(LinkOpener::Open("HTTP://example.com/terms"));
    // Comparing the whole list shows that the refused link left no entry, and that an upper-case
    // scheme is accepted and passed on as written.
    EXPECT_EQ(Device().OpenedUrls(), (std::vector<std::string>{"https://example.com/privacy", "HTTP://example.com/terms"}));
}

TEST_F(DeviceTest, WithoutDeviceServicesALinkIsNotReportedOpened) {
    engine::Device::SetBackend(nullptr);
    EXPECT_FALSE(LinkOpener::Open("https://example.com/privacy"));
    // The address itself is acceptable, so the failure comes from the missing device alone, and a
    // link that wasn't opened must not be recorded as if it had been.
    EXPECT_TRUE(LinkOpener::Recorded().empty());
    EXPECT_TRUE(HasLog("warning: LinkOpener: could not open https://example.com/privacy: no device services"));
}

TEST_F(DeviceTest, PulsesAndTapsAreRecordedInOrder) {
    DeviceVibrator::Vibrate(40);
    DeviceVibrator::Vibrate(0); // asks for nothing
    // False because no vibrator is there to feel it, yet the request still reaches the device and
    // is recorded below.
    EXPECT_FALSE(DeviceVibrator::Tap(engine::HapticStyle::Heavy));
    DeviceVibrator::Vibrate(15);
    const auto& calls = Device().Calls();
    // Four requests, three records: the pulse of 0 ms is dropped before it reaches the device.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].kind, HeadlessDevice::Call::Kind::Vibrate);
    EXPECT_EQ(calls[0].milliseconds, 40);
    EXPECT_GT(calls[0].strength, 0.0f);
    EXPECT_EQ(calls[1].kind, HeadlessDevice::Call::Kind::Haptic);
    EXPECT_EQ(calls[1].style, engine::HapticStyle::Heavy);
    EXPECT_EQ(calls[2].milliseconds, 15);
    // No vibrator on this pretended phone: nothing was felt.
    EXPECT_FALSE(DeviceVibrator::HasDevice());
    // The history holds the pulses of 40 and 15 ms; the tap is not part of it.
    ASSERT_EQ(DeviceVibrator::History().size(), 2u);
    EXPECT_FALSE(DeviceVibrator::History()[0].onDevice);
}

TEST_F(DeviceTest, APhoneWithAVibratorFeelsThePulse) {
    Device().vibrator = true;
    DeviceVibrator::Vibrate(25);
    EXPECT_TRUE(DeviceVibrator::HasDevice());
    ASSERT_EQ(DeviceVibrator::History().size(), 1u);
    EXPECT_TRUE(DeviceVibrator::History()[0].onDevice);
    EXPECT_TRUE(DeviceVibrator::Tap(engine::HapticStyle::Light));
}

struct InsetCase {
    const char* name;
    // In the order left, right, top, bottom, as the cases show: {0, 0, 90, 40} starts at y = 40
    // and is 1920 - 90 - 40 = 1790 high. So y counts from the bottom edge.
    engine::ScreenInsets insets;
    engine::ScreenRect safe;
};

void PrintTo(const InsetCase& c, std::ostream* os) { *os << c.name; }

// EngineTest already brings in testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class DeviceInsets : public cstest::EngineTest, public testing::WithParamInterface<InsetCase> {};

TEST_P(DeviceInsets, BecomeTheScreensSafeArea) {
    const InsetCase& c = GetParam();
    auto device = std::make_unique<HeadlessDevice>();
    device->insets = c.insets;
    // The device must be in place before Open, as the safe area is read straight after it with no
    // frame in between. The insets are set first because ownership moves away here.
    engine::Device::SetBackend(std::move(device));
    platform::HeadlessPlatform headless;
    headless.width = 1080;
    headless.height = 1920;
    std::string error;
    ASSERT_TRUE(headless.Open(error)) << error;
    const engine::ScreenRect r = engine::Screen::SafeArea();
    headless.Close();
    EXPECT_EQ(r.x, c.safe.x);
    EXPECT_EQ(r.y, c.safe.y);
    EXPECT_EQ(r.width, c.safe.width);
    EXPECT_EQ(r.height, c.safe.height);
}

// Sides are taken off separately: 1080 - 60 - 30 = 990 wide. A negative inset counts as 0. Insets
// of 1000 and 1000 exceed the height of 1920, and then the full screen is used.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceInsets,
    testing::Values(InsetCase{"none", {}, {0, 0, 1080, 1920}},
                    InsetCase{"notch_and_home_bar", {0, 0, 90, 40}, {0, 40, 1080, 1790}},
                    InsetCase{"landscape_notch", {60, 30, 0, 0}, {60, 0, 990, 1920}},
                    InsetCase{"negative_read_as_none", {-10, 0, -5, 0}, {0, 0, 1080, 1920}},
                    InsetCase{"covering_everything_ignored", {0, 0, 1000, 1000}, {0, 0, 1080, 1920}}),
    testing::PrintToStringParamName());

} // namespace
