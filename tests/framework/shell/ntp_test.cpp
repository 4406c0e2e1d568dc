/*
 * Checks how the time component turns an HTTP reply into a UNIX time and how it converts between
 * UNIX times and DateTime. A request runs on a transfer thread, its completion waits in the
 * main-thread queue, and the next frame hands the answer to the callback. The tests follow that
 * path with a local server and a fixed engine clock, moving the clock by hand where the request's
 * duration matters. Addresses, settings and clock are static state, so the fixture resets them
 * around each test.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThread.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/net/Http.h"
#include "framework/config/Settings.h"
#include "framework/shell/NTP.h"
#include "support/EngineTest.h"
#include "support/TimeServer.h"
#include "utils/time/DateTime.h"
#include "engine/core/Statics.h"

using engine::Clock;
using TQUL::Config::Settings;
using TQUL::Utils::DateTime;
using TQUL::Utils::DateTimeKind;
using TQUL::Utils::NTP;
using namespace std::chrono_literals;

namespace {

// A bounded wall-clock wait for the transfer thread (not a timing check).
bool WaitFor(const std::function<bool()>& pred, int maxWallMs = 3000) {
    // Uses the steady clock, since the engine's clock is fixed in these tests and would never
    // reach a deadline.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxWallMs);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

class NtpTest : public cstest::EngineTest {
protected:
    // Clears what an earlier test may have left in static state, above all the address and queued
    // completions. The clock and the short time-out are set after the resets, which would
    // otherwise undo the setting.
    void SetUp() override {
        EngineTest::SetUp();
        engine::Statics::ResetStatics();
        engine::MainThread::Clear();
        Settings::ResetStatics();
        NTP::ResetStatics();
        Clock::SetFixed(1600000000.25);
        Clock::SetUtcOffset(0);
        // Short enough that the never-answering route ends quickly.
        Settings::Set("time_total_timeout_ms", 300);
    }
    void TearDown() override {
        // HTTP is shut down before the queue is cleared, so that no transfer is left to add a
        // completion afterwards.
        engine::Http::Shutdown();
        engine::MainThread::Clear();
        NTP::ResetStatics();
        Settings::ResetStatics();
        Clock::UseSystem();
        EngineTest::TearDown();
    }

    // The game object owns the component. Creating it takes the address from the settings, so
    // tests that want another route assign NTP_URL after this call.
    NTP* MakeNtp() { return engine::GameObject::Create("Common")->AddComponent<NTP>(); }

    // Starts GetTimestamp and proves the answer comes through the frame loop: it has not come
    // when the call returns, nor once the completion sits in the main-thread queue; it comes
    // when the next frame drains that queue.
    std::optional<int64_t> Fetch(NTP* ntp, const std::function<void()>& duringRequest = {}) {
        bool called = false;
        std::optional<int64_t> got;
        // The callback writes to locals by reference, so it has to run before this function
        // returns; the Step below sees to that.
        ntp->GetTimestamp(NTP::TimestampCallback([&](std::optional<int64_t> t) {
            called = true;
            got = t;
        }));
        EXPECT_FALSE(called) << "the answer must not come inside the call";
        // Runs after the request has started and before its answer is delivered. Moving the engine
        // clock here gives the request a chosen duration.
        if (duringRequest) duringRequest();
        EXPECT_TRUE(WaitFor([] { return engine::MainThread::Pending() > 0; })) << "no completion arrived";
        EXPECT_FALSE(called) << "the answer must wait for a frame";
        Step();
        EXPECT_TRUE(called) << "the frame that drains the completion delivers the answer";
        return got;
    }

    cstest::TimeServer server;
};

// Blanks at the ends and before the point are ignored, but one between digits is not. Signs and
// exponents are refused. INT64_MAX is still accepted and the number one above it gives none, so an
// overflow never wraps.
TEST(NtpParse, OnlyDigitsBeforeThePointCount) {
    struct Case {
        const char* body;
        std::optional<int64_t> expected;
    };
    const Case cases[] = {
        {"1700000000", 1700000000},
        {"1700000000.75", 1700000000},
        {"1700000000.999999", 1700000000},
        {" 1700000000\r\n", 1700000000},
        {"1700000000.75\n", 1700000000},
        {"\t42 .5", 42},
        {"9223372036854775807", INT64_MAX},
        {"0", 0},
        {"", std::nullopt},
        {"\n", std::nullopt},
        {".", std::nullopt},
        {".5", std::nullopt},
        {"garbage", std::nullopt},
        {"17a", std::nullopt},
        {"17 00", std::nullopt},
        {"-5", std::nullopt},
        {"+5", std::nullopt},
        {"1e9", std::nullopt},
        {"9223372036854775808", std::nullopt},
        {"<html>500</html>", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(NTP::ParseReply(c.body), c.expected) << '"' << c.body << '"';
}

TEST_F(NtpTest, RepliesArriveInALaterFrameAndFailuresGiveNone) {
    struct Case {
        const char* path;
        std::optional<int64_t> expected;
    };
    const Case cases[] = {
        {"/int", 1700000000},  {"/frac", 1700000000},     {"/spaced", 1700000000},
        {"/garbage", std::nullopt}, {"/empty", std::nullopt}, {"/zero", std::nullopt},
        {"/error", std::nullopt},   {"/missing", std::nullopt}, {"/hang", std::nullopt},
        // Numbers, but no plausible time: refused, so the device clock is used.
        {"/before2020", std::nullopt}, {"/year10000", std::nullopt}, {"/int64max", std::nullopt},
    };
    // A single component serves the requests one after another, so a failed one must not spoil
    // those that follow. ParseReply accepts numbers as large as INT64_MAX; refusing an implausible
    // time is a separate step of the request.
    NTP* ntp = MakeNtp();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        NTP::NTP_URL = server.Url(c.path);
        EXPECT_EQ(Fetch(ntp), c.expected);
    }
}

TEST_F(NtpTest, RequestDurationAddsTheWholeSecondBoundariesCrossed) {
    NTP* ntp = MakeNtp();
    NTP::NTP_URL = server.Url("/frac");

    // What counts is the difference of the whole seconds, not the rounded duration. From .9 to 1.1
    // the second changes once, so 0.2 s adds 1; from .1 to .6 it does not change, so 0.5 s adds 0.
    Clock::SetFixed(1600000000.9);
    EXPECT_EQ(Fetch(ntp, [] { Clock::Advance(0.2); }), 1700000001) << "crossed one boundary";

    Clock::SetFixed(1600000000.1);
    EXPECT_EQ(Fetch(ntp, [] { Clock::Advance(0.5); }), 1700000000) << "stayed within one second";

    Clock::SetFixed(1600000000.5);
    // From 0.5 to 3.5 the whole second moves from 0 to 3, so three are added to the 1700000000
    // that the server sent.
    EXPECT_EQ(Fetch(ntp, [] { Clock::Advance(3.0); }), 1700000003);
}

TEST_F(NtpTest, DateTimeFormIsTheLocalTimeOfTheResult) {
    Clock::SetUtcOffset(9 * 3600);
    NTP* ntp = MakeNtp();
    NTP::NTP_URL = server.Url("/int");
    std::optional<DateTime> got;
    bool called = false;
    // The callback type is named explicitly because it selects the overload: this one receives a
    // DateTime, the one used in Fetch a number.
    ntp->GetTimestamp(NTP::DateTimeCallback([&](std::optional<DateTime> dt) {
        called = true;
        got = dt;
    }));
    ASSERT_TRUE(WaitFor([] { return engine::MainThread::Pending() > 0; }));
    Step();
    ASSERT_TRUE(called);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->Kind(), DateTimeKind::Local);
    // 1700000000 is 2023-11-14 22:13:20 UTC, so 07:13:20 on the 15th at UTC+9.
    EXPECT_EQ(got->Day(), 15);
    EXPECT_EQ(got->Hour(), 7);
    EXPECT_EQ(got->Minute(), 13);
    // Converting back must take the nine hours off again, which works because the value carries
    // its kind.
    EXPECT_EQ(NTP::ToUnixTime(*got), 1700000000);

    NTP::NTP_URL = server.Url("/garbage");
    // The variable still holds the first answer, so an empty value at the end shows that the
    // failure was really passed to the callback.
    called = false;
    ntp->GetTimestamp(NTP::DateTimeCallback([&](std::optional<DateTime> dt) {
        called = true;
        got = dt;
    }));
    ASSERT_TRUE(WaitFor([] { return engine::MainThread::Pending() > 0; }));
    Step();
    ASSERT_TRUE(called);
    EXPECT_FALSE(got.has_value());
}

TEST_F(NtpTest, AddressComesFromTheSettingAndEmptyMeansNoRequest) {
    Settings::Set("time_url", server.Url("/int"));
    NTP* ntp = MakeNtp();
    EXPECT_EQ(NTP::NTP_URL, server.Url("/int"));
    EXPECT_EQ(Fetch(ntp), 1700000000);

    // No address configured: the answer is none at once and nothing is sent.
    NTP::ResetStatics();
    Settings::Set("time_url", "");
    NTP* offline = engine::GameObject::Create("Offline")->AddComponent<NTP>();
    bool called = false;
    // Starts with a value, so that finding it empty proves the callback wrote to it.
    std::optional<int64_t> got = 1;
    offline->GetTimestamp(NTP::TimestampCallback([&](std::optional<int64_t> t) {
        called = true;
        got = t;
    }));
    // Here the answer comes inside the call, with no frame in between. Fetch cannot be used, since
    // it demands the opposite.
    EXPECT_TRUE(called);
    EXPECT_FALSE(got.has_value());
    EXPECT_EQ(engine::MainThread::Pending(), 0u);
}

TEST_F(NtpTest, TimeOutsComeFromTheSettingsWithSafeDefaults) {
    // Drops the 300 ms set by the fixture, so that the defaults become visible.
    Settings::ResetStatics();
    engine::HttpOptions o = NTP::RequestOptions();
    EXPECT_EQ(o.connectTimeoutMs, 3000);
    EXPECT_EQ(o.totalTimeoutMs, 5000);

    Settings::Set("time_connect_timeout_ms", 250);
    Settings::Set("time_total_timeout_ms", 900);
    o = NTP::RequestOptions();
    EXPECT_EQ(o.connectTimeoutMs, 250);
    EXPECT_EQ(o.totalTimeoutMs, 900);

    // Zero or negative would mean "wait for ever" to the HTTP layer.
    Settings::Set("time_connect_timeout_ms", 0);
    Settings::Set("time_total_timeout_ms", -1);
    o = NTP::RequestOptions();
    EXPECT_EQ(o.connectTimeoutMs, 3000);
    EXPECT_EQ(o.totalTimeoutMs, 5000);
}

TEST_F(NtpTest, DestroyingTheComponentCancelsItsRequest) {
    Settings::Set("time_total_timeout_ms", 30000); // only a cancel can end the transfer in time
    NTP* ntp = MakeNtp();
    NTP::NTP_URL = server.Url("/hang");
    bool called = false;
    ntp->GetTimestamp(NTP::TimestampCallback([&](std::optional<int64_t>) { called = true; }));
    // The server must have taken the connection before the component is destroyed; otherwise there
    // might be no running transfer to cancel.
    ASSERT_TRUE(WaitFor([&] { return server.HangsAccepted() == 1; }));
    Step();
    engine::Object::Destroy(ntp->GetGameObject());
    Step();
    // The wait ends after 3 seconds, far below the 30 second time-out, so a closed connection can
    // only be the result of the cancel.
    EXPECT_TRUE(WaitFor([&] { return server.HangsClosedByClient() == 1; })) << "the request was left running";
    // Further frames would drain a completion that arrived late; the callback must stay silent
    // then too, as its component is gone.
    Step(3);
    EXPECT_FALSE(called);
}

// ---------------------------------------------------------------- UNIX time conversions

TEST_F(NtpTest, ToUnixTimeOfTheLocalClockIsTheTrueUnixTimeInEveryZone) {
    // The offsets include a zone with a 45-minute part and both far ends, -12 and +14 hours, where
    // the local date often differs from the UTC date.
    const int offsets[] = {-5 * 3600, 0, 9 * 3600, 5 * 3600 + 45 * 60, -12 * 3600, 14 * 3600};
    for (int offset : offsets) {
        SCOPED_TRACE(offset);
        Clock::SetUtcOffset(offset);
        // The .6 must be cut and not rounded, so 1700000000 is expected and not 1700000001.
        Clock::SetFixed(1700000000.6);
        EXPECT_EQ(NTP::ToUnixTime(DateTime::Now()), static_cast<int64_t>(Clock::NowUnix()));
        EXPECT_EQ(NTP::ToUnixTime(DateTime::UtcNow()), 1700000000);
        // A UTC value is taken as it is, whatever the device's zone.
        EXPECT_EQ(NTP::ToUnixTime(DateTime::FromCivil(2023, 11, 14, 22, 13, 20)), 1700000000);
        // Round trips through both kinds.
        EXPECT_EQ(NTP::ToUnixTime(NTP::FromUnixTime(1234567890)), 1234567890);
        EXPECT_EQ(NTP::ToUnixTime(NTP::GetDateTimeFromUnixTime(1234567890)), 1234567890);
        // Differences of two readings stay exact.
        const int64_t before = NTP::ToUnixTime(DateTime::Now());
        Clock::Advance(7.0);
        EXPECT_EQ(NTP::ToUnixTime(DateTime::Now()) - before, 7);
    }
}

TEST_F(NtpTest, FromUnixTimeIsLocalAndGetDateTimeFromUnixTimeIsUtc) {
    // A zone west of UTC, so the local hour lies behind: 22 less 5 is 17, still on the same day.
    Clock::SetUtcOffset(-5 * 3600);
    const DateTime local = NTP::FromUnixTime(1700000000);
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    EXPECT_EQ(local.Hour(), 17); // 22:13 UTC is 17:13 at UTC-5
    const DateTime utc = NTP::GetDateTimeFromUnixTime(1700000000);
    EXPECT_EQ(utc.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(utc.Year(), 2023);
    EXPECT_EQ(utc.Month(), 11);
    EXPECT_EQ(utc.Day(), 14);
    EXPECT_EQ(utc.Hour(), 22);
    // Values beyond the calendar are clamped, not rejected.
    EXPECT_EQ(NTP::GetDateTimeFromUnixTime(INT64_MAX).Year(), 9999);
    EXPECT_EQ(NTP::GetDateTimeFromUnixTime(INT64_MIN).Year(), 1);
}

} // namespace
