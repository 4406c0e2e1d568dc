// The --frame-stats figures: percentiles, pacing waits taken out, which frames count, and the JSON
// line they print as.
#include <chrono>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include "platform/FrameStats.h"

using platform::FrameStatsJson;
using platform::FrameStatsRecorder;
using platform::FrameStatsSummary;

namespace {

// In this list a sample's value is also its rank, so the expected numbers below can be read as
// ranks.
std::vector<double> OneTo(int n) {
    std::vector<double> v;
    for (int i = 1; i <= n; ++i) v.push_back(i);
    return v;
}

// The rank is p / 100 * n rounded up, counted in sorted order: p95 of ten is 9.5, so the tenth;
// p95 of twenty is exactly 19. No value is ever interpolated between two samples. The samples may
// come unsorted, and p0, whose rank would be 0, gives the smallest.
TEST(FrameStats, NearestRankPercentilesPickARealSample) {
    struct Case {
        const char* name;
        std::vector<double> samples;
        double p;
        double expected;
    };
    // Nineteen ones and a 100: rank 19 is still a 1, so it takes a second spike in twenty to move
    // p95.
    std::vector<double> steadyWithOneSpike(19, 1.0);
    steadyWithOneSpike.push_back(100.0);
    const Case cases[] = {
        {"median of ten is the fifth", OneTo(10), 50.0, 5.0},
        {"p95 of ten is the largest", OneTo(10), 95.0, 10.0},
        {"p95 of twenty is the nineteenth, not the twentieth", OneTo(20), 95.0, 19.0},
        {"median of twenty is the tenth", OneTo(20), 50.0, 10.0},
        {"median of an odd count is the middle", {5.0, 1.0, 4.0, 2.0, 3.0}, 50.0, 3.0},
        {"one spike in twenty stays out of p95", steadyWithOneSpike, 95.0, 1.0},
        {"p95 of a hundred", OneTo(100), 95.0, 95.0},
        {"one sample is every percentile", {7.0}, 95.0, 7.0},
        {"p0 is the smallest", {3.0, 9.0, 6.0}, 0.0, 3.0},
        {"p100 is the largest", {3.0, 9.0, 6.0}, 100.0, 9.0},
    };
    for (const Case& c : cases) {
        std::optional<double> got = platform::NearestRankPercentile(c.samples, c.p);
        ASSERT_TRUE(got.has_value()) << c.name;
        EXPECT_DOUBLE_EQ(*got, c.expected) << c.name;
    }
    EXPECT_FALSE(platform::NearestRankPercentile({}, 50.0).has_value()) << "no samples, no percentile";
}

// The wait is subtracted and the result held at zero or above: 16.6 ms less 10 ms leaves 6.6. A
// negative wait counts as 0; subtracted as it stands, -2 ms would stretch a 5 ms frame to 7.
TEST(FrameStats, PacingWaitComesOffTheIntervalButNeverBelowZero) {
    struct Case {
        const char* name;
        double interval, wait, expected;
    };
    const Case cases[] = {
        {"a capped frame keeps its own work", 0.0166, 0.0100, 0.0066},
        {"an unpaced frame keeps all of it", 0.0040, 0.0, 0.0040},
        {"a wait read a hair longer than the frame", 0.0100, 0.0101, 0.0},
        {"a negative wait is no wait", 0.0050, -0.0020, 0.0050},
    };
    for (const Case& c : cases) EXPECT_NEAR(platform::FrameWorkSeconds(c.interval, c.wait), c.expected, 1e-12) << c.name;
}

TEST(FrameStats, SummaryInMillisecondsPerMeasuredFrame) {
    // Four frames of 2, 4, 6 and 8 ms; 0.1 s of process CPU and 0.06 s on the main thread.
    FrameStatsSummary s = platform::SummarizeFrames({0.002, 0.008, 0.004, 0.006}, 0.1, 0.06);
    EXPECT_EQ(s.frames, 4);
    ASSERT_TRUE(s.wallMsP50 && s.wallMsP95 && s.cpuMsPerFrame && s.mainCpuMsPerFrame);
    // Sorted, the frames are 2, 4, 6 and 8 ms. The median has rank 2, so 4 ms and not the average
    // of 5; p95 has rank 3.8 rounded up to 4, so 8 ms.
    EXPECT_NEAR(*s.wallMsP50, 4.0, 1e-9);
    EXPECT_NEAR(*s.wallMsP95, 8.0, 1e-9);
    // CPU time is a total in seconds shared out over the frames: 0.1 s / 4 is 25 ms, and 0.06 s /
    // 4 is 15 ms.
    EXPECT_NEAR(*s.cpuMsPerFrame, 25.0, 1e-9);
    EXPECT_NEAR(*s.mainCpuMsPerFrame, 15.0, 1e-9);
    EXPECT_FALSE(s.firstInteractiveMs || s.firstInteractiveCpuMs) << "the caller's to fill";
}

TEST(FrameStats, JsonLineHasEveryFieldAndNullForWhatIsUnknown) {
    // The complete set of keys. The size check below makes an extra key in the output fail too, so
    // a new field has to be added here.
    const char* fields[] = {"frames",           "wall_ms_p50",          "wall_ms_p95",
                            "cpu_ms_per_frame", "main_cpu_ms_per_frame", "first_interactive_ms",
                            "first_interactive_cpu_ms"};
    struct Case {
        const char* name;
        FrameStatsSummary summary;
        std::vector<const char*> nullFields;
    };
    FrameStatsSummary measured = platform::SummarizeFrames({0.001, 0.002}, 0.01, 0.005);
    // Each summary builds on the one before: first the interactive times are filled in, then two
    // figures are replaced by values that JSON has no number for and that must come out as null.
    FrameStatsSummary interactive = measured;
    interactive.firstInteractiveMs = 812.25;
    interactive.firstInteractiveCpuMs = 640.5;
    FrameStatsSummary broken = interactive;
    broken.wallMsP95 = std::numeric_limits<double>::quiet_NaN();
    broken.firstInteractiveMs = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"no frame measured", platform::SummarizeFrames({}, 0.0, 0.0),
         {"wall_ms_p50", "wall_ms_p95", "cpu_ms_per_frame", "main_cpu_ms_per_frame", "first_interactive_ms",
          "first_interactive_cpu_ms"}},
        {"the title never took a tap", measured, {"first_interactive_ms", "first_interactive_cpu_ms"}},
        {"everything known", interactive, {}},
        {"not-a-number and infinity", broken, {"wall_ms_p95", "first_interactive_ms"}},
    };
    for (const Case& c : cases) {
        const std::string line = FrameStatsJson(c.summary);
        // The report has to stay on a single line, so that it can be read as one record.
        EXPECT_EQ(line.find('\n'), std::string::npos) << c.name;
        // Parsing with exceptions off gives a discarded value for bad JSON, which lets the next
        // check fail with the case's name and the line itself.
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << c.name << ": " << line;
        EXPECT_EQ(j.size(), std::size(fields)) << c.name << ": " << line;
        for (const char* f : fields) {
            ASSERT_TRUE(j.contains(f)) << c.name << ": no " << f;
            bool wantNull = false;
            // One side is made a std::string so that the text is compared and not the two
            // pointers.
            for (const char* n : c.nullFields) wantNull = wantNull || std::string(n) == f;
            if (wantNull) EXPECT_TRUE(j[f].is_null()) << c.name << ": " << f;
            else EXPECT_TRUE(j[f].is_number()) << c.name << ": " << f;
        }
        // The frame count is a number even when nothing was measured: 0, never null.
        EXPECT_EQ(j["frames"], c.summary.frames) << c.name;
    }
    nlohmann::json j = nlohmann::json::parse(FrameStatsJson(interactive));
    EXPECT_DOUBLE_EQ(j["first_interactive_ms"].get<double>(), 812.25);
    EXPECT_DOUBLE_EQ(j["first_interactive_cpu_ms"].get<double>(), 640.5);
    // Two frames of 1 and 2 ms: rank 1.9 rounds up to 2, the slower one.
    EXPECT_DOUBLE_EQ(j["wall_ms_p95"].get<double>(), 2.0);
}

TEST(FrameStats, StartTimeIsField22CountedFromTheLastParenthesis) {
    // Fields 3..21, then the start time, then more.
    const std::string middle = " S 1 1234 1234 0 -1 4194560 150 0 0 0 3 1 0 0 20 0 1 0 ";
    struct Case {
        const char* name;
        std::string line;
        std::optional<long long> expected;
    };
    // After the name's closing parenthesis the start time is the 20th field. The name may itself
    // hold spaces and parentheses, so counting must begin at the last one: from the first
    // parenthesis in "(a) b (c d)" three pieces of the name would be counted as fields, and the
    // result would be 0 in place of 42.
    const Case cases[] = {
        {"a plain name", "1234 (cribsheet)" + middle + "987654 12345678 900 18446744073709551615", 987654},
        {"a name with spaces and parentheses", "1234 (a) b (c d)" + middle + "42 12345678 900", 42},
        {"the line ends at the start time", "7 (x)" + middle + "5", 5},
        {"cut short before the start time", "7 (x) S 1 1234", std::nullopt},
        {"no name at all", "7 x" + middle + "5", std::nullopt},
        {"not a number", "7 (x)" + middle + "soon", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::StatStartTimeTicks(c.line), c.expected) << c.name;
}

TEST(FrameStatsRecorder, TheFirstFrameIsLeftOutAndTheRestRunEndToEnd) {
    using namespace std::chrono_literals;
    // Three frames end here and two are counted. The second lasts at least 5 ms, less 2 ms of
    // pacing; the third lasts next to nothing and its 10 s wait brings it to 0. Sorted, that is 0
    // and then 3 or more, so the median is the first and p95 the second.
    FrameStatsRecorder r;
    r.Start();
    std::this_thread::sleep_for(20ms); // start-up work in frame 1
    r.EndFrame(0.0, false);
    std::this_thread::sleep_for(5ms);
    r.EndFrame(0.002, false); // 2 ms of that was pacing
    r.EndFrame(10.0, false);  // a wait longer than the frame
    FrameStatsSummary s = r.Summary();
    EXPECT_EQ(s.frames, 2);
    ASSERT_TRUE(s.wallMsP50 && s.wallMsP95);
    EXPECT_EQ(*s.wallMsP50, 0.0) << "the frame that only waited did no work";
    // Only a lower bound: a sleep lasts at least as long as asked but may run over on a busy
    // machine.
    EXPECT_GE(*s.wallMsP95, 3.0) << "a frame runs from the end of the one before, less its wait";
    EXPECT_FALSE(s.firstInteractiveMs.has_value());
    EXPECT_FALSE(s.firstInteractiveCpuMs.has_value());
}

TEST(FrameStatsRecorder, TheFirstInteractiveFrameIsKept) {
    FrameStatsRecorder r;
    r.Start();
    r.EndFrame(0.0, false);
    // The second frame is the first to be marked interactive, so its times are the ones to keep.
    r.EndFrame(0.0, true);
    FrameStatsSummary first = r.Summary();
    ASSERT_TRUE(first.firstInteractiveMs && first.firstInteractiveCpuMs);
    EXPECT_GT(*first.firstInteractiveMs, 0.0) << "this process is older than nothing";
    EXPECT_GT(*first.firstInteractiveCpuMs, 0.0);
    // Burn a little CPU so a second reading would differ.
    volatile double sink = 0.0;
    // The loop spins until the process has used 5 ms more CPU, which a sleep would not do. Writing
    // to the volatile keeps the compiler from dropping the work.
    const double cpuBefore = platform::ProcessCpuSeconds();
    while (platform::ProcessCpuSeconds() - cpuBefore < 0.005) sink = sink + 1.0;
    // Marked interactive again, after time has passed: the stored times must not be replaced by
    // this frame's.
    r.EndFrame(0.0, true);
    r.EndFrame(0.0, false);
    FrameStatsSummary later = r.Summary();
    EXPECT_EQ(later.firstInteractiveMs, first.firstInteractiveMs);
    EXPECT_EQ(later.firstInteractiveCpuMs, first.firstInteractiveCpuMs);
    // Four frames ended, less the first, which is left out.
    EXPECT_EQ(later.frames, 3);
}

} // namespace
