// The binary end to end with --frame-stats and --window: the stats line closes a headless run,
// and window sizes that make no sense are turned away before anything starts.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>
#include "support/Binary.h"

namespace fs = std::filesystem;

namespace {

using cstest::ExitCode;
using cstest::Lines;
using cstest::RunCribsheet;

class FrameStatsEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        dir = cstest::TempDir("framestats");
        ASSERT_FALSE(dir.empty());
    }
    void TearDown() override {
        if (!dir.empty()) fs::remove_all(dir);
    }
    // A headless run over this test's data folder. No time endpoint, so start-up never waits on
    // the network and the title comes up after the same number of frames every time.
    std::string Run(const std::string& args, int& rc) {
        return RunCribsheet("--headless --time-url '' --data-dir " + dir.string() + " " + args, rc);
    }
    fs::path dir;
};

TEST_F(FrameStatsEndToEnd, AHeadlessRunEndsWithOneLineOfStats) {
    struct Case {
        int framesRun;
        int framesMeasured;
        bool titleUp; // the title has come up after its fades
    };
    // The main scene starts at about frame 40, then the launch logo takes a second to fade out:
    // frame 60 is half way through, when the title is built but must not count as up yet.
    const Case cases[] = {{1, 0, false}, {60, 59, false}, {400, 399, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("--frames " + std::to_string(c.framesRun));
        int rc = 0;
        const auto started = std::chrono::steady_clock::now();
        const auto lines = Lines(Run("--frame-stats --frames " + std::to_string(c.framesRun), rc));
        const double runMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        ASSERT_EQ(rc, 0);
        ASSERT_FALSE(lines.empty());
        const auto j = nlohmann::json::parse(lines.back(), nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << lines.back();
        for (const char* f : {"wall_ms_p50", "wall_ms_p95", "cpu_ms_per_frame", "main_cpu_ms_per_frame",
                              "first_interactive_ms", "first_interactive_cpu_ms"})
            ASSERT_TRUE(j.contains(f)) << f;
        EXPECT_EQ(j["frames"], c.framesMeasured);
        if (c.framesMeasured > 0) {
            ASSERT_TRUE(j["wall_ms_p50"].is_number() && j["wall_ms_p95"].is_number()) << lines.back();
            EXPECT_GE(j["wall_ms_p50"].get<double>(), 0.0);
            EXPECT_LE(j["wall_ms_p50"].get<double>(), j["wall_ms_p95"].get<double>());
            EXPECT_TRUE(j["cpu_ms_per_frame"].is_number());
            EXPECT_TRUE(j["main_cpu_ms_per_frame"].is_number());
        } else {
            EXPECT_TRUE(j["wall_ms_p50"].is_null());
            EXPECT_TRUE(j["cpu_ms_per_frame"].is_null());
        }
        if (c.titleUp) {
            ASSERT_TRUE(j["first_interactive_ms"].is_number()) << lines.back();
            ASSERT_TRUE(j["first_interactive_cpu_ms"].is_number()) << lines.back();
            const double ms = j["first_interactive_ms"].get<double>();
            EXPECT_GT(ms, 0.0);
            // Timed from the process's own start, which comes after this test started it: never
            // more than the whole run as seen from here, give or take the one clock tick the
            // start time is rounded down to.
            EXPECT_LE(ms, runMs + 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK)));
            EXPECT_GT(j["first_interactive_cpu_ms"].get<double>(), 0.0);
        } else {
            EXPECT_TRUE(j["first_interactive_ms"].is_null()) << "the title is not up yet: " << lines.back();
            EXPECT_TRUE(j["first_interactive_cpu_ms"].is_null());
        }
    }
}

TEST_F(FrameStatsEndToEnd, TheStatsLineComesAfterTheScreenshotLineAndOnlyWhenAskedFor) {
    const std::string shot = (dir / "shot.png").string();
    int rc = 0;
    auto lines = Lines(Run("--frames 3 --at-frame 2 --frame-stats --screenshot " + shot, rc));
    ASSERT_EQ(rc, 0);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2].rfind("screenshot: wrote ", 0), 0u) << lines[lines.size() - 2];
    EXPECT_EQ(lines.back().rfind("{\"frames\":2,", 0), 0u) << lines.back();

    lines = Lines(Run("--frames 3", rc));
    ASSERT_EQ(rc, 0);
    for (const auto& l : lines) EXPECT_EQ(l.find("\"frames\""), std::string::npos) << l;
}

TEST_F(FrameStatsEndToEnd, WindowSizeIsTwoSidesOfOneTo16384Pixels) {
    struct Case {
        const char* value;
        bool accepted;
    };
    const Case cases[] = {
        {"540x960", true},   {"1x1", true},       {"16384x16384", true}, {"0x5", false},
        {"5x0", false},      {"abc", false},      {"540x", false},       {"x960", false},
        {"540", false},      {"16385x960", false}, {"540x99999999999", false}, {"540x960x2", false},
        {"540 x 960", false}, {"540.5x960", false}, {"+540x960", false},  {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("--window '") + c.value + "'");
        int rc = 0;
        // Headless takes no notice of the size, but the option is checked all the same.
        const std::string out =
            RunCribsheet("--headless --frames 1 --time-url '' --data-dir " + dir.string() + " --window '" + c.value + "'",
                         rc, true);
        if (c.accepted) {
            EXPECT_EQ(ExitCode(rc), 0) << out;
            EXPECT_EQ(out.find("--window"), std::string::npos) << out;
        } else {
            EXPECT_EQ(ExitCode(rc), 2) << out;
            EXPECT_NE(out.find("--window"), std::string::npos) << "the message names the option: " << out;
        }
    }
}

} // namespace
