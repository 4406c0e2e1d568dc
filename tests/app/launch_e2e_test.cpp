// The binary end to end: a headless launch reaches the main scene and a second run over the same
// data folder keeps what the first one stored.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include "support/Binary.h"
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using cstest::RunCribsheet;
using cstest::TempDir;

// Turns the store dump, one JSON object per line, into a map from each "key" to its "value"; a
// repeated key would keep its last value. The exit code is checked with EXPECT because gtest's
// ASSERT macros need a void function.
std::map<std::string, nlohmann::json> DumpStore(const fs::path& data) {
    int rc = 0;
    std::string out = RunCribsheet("--dump-store --data-dir " + data.string(), rc);
    EXPECT_EQ(rc, 0);
    std::map<std::string, nlohmann::json> store;
    size_t start = 0;
    while (start < out.size()) {
        size_t end = out.find('\n', start);
        // Output without a final newline still yields its last line: end becomes out.size(), start
        // then passes it and the loop stops.
        if (end == std::string::npos) end = out.size();
        // Empty lines are skipped, since parsing an empty string would throw.
        if (end > start) {
            auto line = nlohmann::json::parse(out.substr(start, end - start));
            store[line["key"]] = line["value"];
        }
        start = end + 1;
    }
    return store;
}

// Names come back in file order, so an index can stand for when an event was logged. If the file
// cannot be opened the result is empty.
std::vector<std::string> EventNames(const fs::path& data) {
    std::vector<std::string> names;
    std::ifstream in(data / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) names.push_back(nlohmann::json::parse(line)["name"]);
    return names;
}

std::string Between(const std::string& s, const std::string& open, const std::string& close) {
    size_t a = s.find(open);
    if (a == std::string::npos) return "";
    a += open.size();
    // Searching from a, just past the opening tag, ignores any earlier closing tag:
    // "<UUID>ab</UUID>" gives a = 6, b = 8 and "ab".
    size_t b = s.find(close, a);
    return b == std::string::npos ? "" : s.substr(a, b - a);
}

TEST(LaunchEndToEnd, HeadlessRunReachesMainGameAndLogsTheLaunch) {
    fs::path dir = TempDir("launch");
    ASSERT_FALSE(dir.empty());
    // No time endpoint: the device clock stands in and start-up must still complete.
    int rc = 0;
    RunCribsheet("--headless --frames 400 --time-url '' --data-dir " + dir.string(), rc);
    ASSERT_EQ(rc, 0);
    std::vector<std::string> names = EventNames(dir);
    // A name that was not logged gets position names.size(), so comparing with end tests for
    // presence.
    auto pos = [&](const char* n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
    const long end = static_cast<long>(names.size());
    EXPECT_LT(pos("test"), end);
    EXPECT_LT(pos("app_launch_start_loading"), end);
    // The main scene's own start-up ran before the launch fade-out ended.
    EXPECT_LT(pos("Day0_0020_GameLoading_100"), pos("app_launch_end_loading_no_loading_icon"));
    // Needed besides the order check, which would also pass if this later event were missing.
    EXPECT_LT(pos("app_launch_end_loading_no_loading_icon"), end);
    fs::remove_all(dir);
}

TEST(LaunchEndToEnd, ASecondRunKeepsTheIdentitySentLogsAndSessionCounts) {
    fs::path dir = TempDir("relaunch");
    ASSERT_FALSE(dir.empty());
    int rc = 0;
    RunCribsheet("--headless --frames 300 --time-url '' --data-dir " + dir.string(), rc);
    ASSERT_EQ(rc, 0);
    auto first = DumpStore(dir);
    ASSERT_TRUE(first.count("app_data_dev"));
    const std::string uuid = Between(first["app_data_dev"].get<std::string>(), "<UUID>", "</UUID>");
    // 36 is the usual UUID text, 32 hex digits and 4 hyphens. It also rules out the empty string
    // Between returns for missing tags, which could otherwise match in both runs.
    EXPECT_EQ(uuid.size(), 36u);
    EXPECT_EQ(first["SC_Session"], 1);

    RunCribsheet("--headless --frames 300 --time-url '' --data-dir " + dir.string(), rc);
    ASSERT_EQ(rc, 0);
    auto second = DumpStore(dir);
    EXPECT_EQ(Between(second["app_data_dev"].get<std::string>(), "<UUID>", "</UUID>"), uuid);
    EXPECT_EQ(second["EL_SentLogs"], first["EL_SentLogs"]);
    EXPECT_EQ(second["SC_Session"], 2);
    // Day-gated loading events were sent once, by the first run only.
    std::vector<std::string> names = EventNames(dir);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Day0_0020_GameLoading_0"), 1);
    // Two entries show that the second run appended to the same event file, which gives the single
    // count above its meaning.
    EXPECT_EQ(std::count(names.begin(), names.end(), "test"), 2);
    fs::remove_all(dir);
}

} // namespace
