// The bot end to end: thirty stages headless through the real touch path, some won and some
// caught, with the records and the analytics log agreeing with what it reports.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include "support/Binary.h"
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using cstest::Lines;
using cstest::RunCribsheet;

TEST(AutoplayEndToEnd, ThirtyStagesWithWinsAndLossesAgreeWithTheRecords) {
    const fs::path dir = cstest::TempDir("autoplay");
    ASSERT_FALSE(dir.empty());
    int rc = 0;
    const auto out = Lines(RunCribsheet("--headless --autoplay --bot-risk 0.5 --stages 30 --seed 3 --time-url '' --data-dir " +
                                   dir.string(), rc));
    ASSERT_EQ(rc, 0);
    ASSERT_FALSE(out.empty());

    // One line per stage, then the summary.
    const std::regex stageLine(R"(stage (\d+): (won|caught), score (\d+)/(\d+), ([0-9.]+) s, coins (\d+))");
    // A won stage pays by rank: D under a quarter right, then C, B from a half, A from three
    // quarters, S for all right.
    std::ifstream paramsFile(std::string(CS_ASSETS_DIR) + "/UI/RewardParameters.json");
    const auto byRank = nlohmann::json::parse(paramsFile)["coinsByRank"];
    const char* const ranks[] = {"D", "C", "B", "A", "S"};
    int wins = 0, losses = 0, paid = 0;
    double seconds = 0.0;
    std::vector<int> pays;              // what each stage line's stage pays
    std::vector<long long> coinsBefore; // each line: the coins before that stage's reward
    for (size_t i = 0; i + 1 < out.size(); ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(out[i], m, stageLine)) << out[i];
        (m[2] == "won" ? wins : losses) += 1;
        seconds += std::stod(m[5]);
        const int score = std::stoi(m[3]), questions = std::stoi(m[4]);
        EXPECT_LE(score, questions);
        const int pay = m[2] == "won" ? byRank[score >= questions ? "S" : ranks[score * 4 / questions]].get<int>() : 0;
        paid += pay;
        pays.push_back(pay);
        coinsBefore.push_back(std::stoll(m[6]));
    }
    const auto summary = nlohmann::json::parse(out.back());
    // A stage pays before the next line (a catch pays nothing), so the lines' coins step by it.
    coinsBefore.push_back(summary["coins"].get<long long>());
    for (size_t i = 0; i + 1 < coinsBefore.size(); ++i)
        EXPECT_EQ(coinsBefore[i + 1] - coinsBefore[i], pays[i]) << "stage line " << i + 1;
    EXPECT_EQ(summary["stages"], 30);
    EXPECT_EQ(summary["wins"], wins);
    EXPECT_EQ(summary["losses"], losses);
    EXPECT_NEAR(summary["mean_stage_s"].get<double>(), seconds / 30.0, 0.1);
    EXPECT_GT(wins, 0);
    EXPECT_GT(losses, 0);
    // Stage numbers only move on by winning.
    EXPECT_EQ(summary["final_stage"], 1 + wins);

    std::map<std::string, nlohmann::json> store;
    for (const auto& l : Lines(RunCribsheet("--dump-store --data-dir " + dir.string(), rc))) {
        auto j = nlohmann::json::parse(l);
        store[j["key"]] = j["value"];
    }
    EXPECT_EQ(store["User+Data_StageID"], summary["final_stage"]);
    EXPECT_EQ(store["User+Data_QuestionID"], summary["question_id"]);
    EXPECT_EQ(store["User+Data_Coin"].get<double>(), summary["coins"].get<double>());
    EXPECT_EQ(summary["coins"], paid);

    // Stage events in catalogue order: each stage is shown before it is retried or cleared, and
    // cleared before the next one is shown.
    std::vector<std::string> names;
    std::ifstream in(dir / "analytics.jsonl");
    for (std::string l; std::getline(in, l);) names.push_back(nlohmann::json::parse(l)["name"]);
    auto first = [&](const std::string& n) {
        auto it = std::find(names.begin(), names.end(), n);
        return it == names.end() ? -1 : static_cast<int>(it - names.begin());
    };
    const int finalStage = summary["final_stage"];
    for (int n = 1; n < finalStage; ++n) {
        const int shown = first("Day0_0320_StageDisplay_" + std::to_string(n));
        const int cleared = first("Day0_0325_StageClear_" + std::to_string(n));
        const int next = first("Day0_0320_StageDisplay_" + std::to_string(n + 1));
        ASSERT_GE(shown, 0) << n;
        EXPECT_LT(shown, cleared) << n;
        EXPECT_LT(cleared, next) << n;
        const int retried = first("Day0_0324_StageRetry_" + std::to_string(n));
        if (retried >= 0) {
            EXPECT_LT(shown, retried) << n;
            EXPECT_LT(retried, cleared) << n;
        }
    }
    EXPECT_LT(first("Day0_0020_GameLoading_0"), first("Day0_0020_GameLoading_100"));
    EXPECT_LT(first("Day0_0020_GameLoading_100"), first("Day0_0320_StageDisplay_1"));
    fs::remove_all(dir);
}

// A short advert period, so that every stage comes to a periodic interstitial: each one opens at a
// break (between two questions or after the stage), never over a question waiting for its answer,
// and the adverts after won stages still come.
TEST(AutoplayEndToEnd, PeriodicAdvertsOpenOnlyAtBreaks) {
    const fs::path dir = cstest::TempDir("autoplay_ads");
    ASSERT_FALSE(dir.empty());
    const std::array<std::pair<const char*, const char*>, 3> env{{{"CRIBSHEET_ADS_INTERSTITIAL_INTERVAL_SECONDS", "8"},
                                                                   {"CRIBSHEET_ADS_INTERSTITIAL_SECONDS", "1"},
                                                                   {"CRIBSHEET_ADS_INTERSTITIAL_LATENCY_MS", "0"}}};
    for (const auto& [k, v] : env) setenv(k, v, 1);
    int rc = 0;
    const auto out = Lines(RunCribsheet("--headless --autoplay --bot-risk 0 --stages 8 --seed 5 --time-url '' --data-dir " +
                                            dir.string(), rc));
    for (const auto& [k, v] : env) unsetenv(k);
    ASSERT_EQ(rc, 0);
    ASSERT_FALSE(out.empty());
    const auto summary = nlohmann::json::parse(out.back());
    ASSERT_EQ(summary["stages"], 8);
    ASSERT_EQ(summary["wins"], 8) << "the careful bot plays every stage once";
    EXPECT_EQ(summary["ads_mid_question"], 0);

    // Where each advert began: inside a stage (after it was shown, before it was cleared) or after
    // one was cleared.
    std::vector<std::string> names;
    std::ifstream in(dir / "analytics.jsonl");
    for (std::string l; std::getline(in, l);) names.push_back(nlohmann::json::parse(l)["name"]);
    int inside = 0, after = 0;
    bool inStage = false, justCleared = false;
    for (const auto& n : names) {
        if (n.rfind("Day0_0320_StageDisplay_", 0) == 0) {
            inStage = true;
            justCleared = false;
        } else if (n.rfind("Day0_0325_StageClear_", 0) == 0) {
            inStage = false;
            justCleared = true;
        } else if (n == "ALL_0300_INTStart") {
            (inStage ? inside : after) += 1;
            EXPECT_TRUE(inStage || justCleared);
        }
    }
    EXPECT_GE(inside, 4) << "the periodic adverts did not come during the stages";
    EXPECT_GE(after, 4) << "no adverts after the won stages";
    fs::remove_all(dir);
}


// The reactive bot sees only the screen: it holds an object out until the question mark shows and
// lets go a reaction time later. Quick enough, it is never caught at any stage's pace; too slow,
// the warning is not a free pass. Enough stages to reach the short warnings of later stages.
struct ReactiveCase {
    const char* name;
    const char* reaction;
    int stages;
    bool caught;
};
void PrintTo(const ReactiveCase& c, std::ostream* os) { *os << c.name; }

class ReactiveBot : public ::testing::TestWithParam<ReactiveCase> {};

TEST_P(ReactiveBot, IsCaughtOnlyWhenItReactsTooSlowly) {
    const ReactiveCase& c = GetParam();
    const fs::path dir = cstest::TempDir("reactive");
    ASSERT_FALSE(dir.empty());
    int rc = 0;
    const auto out = Lines(RunCribsheet(std::string("--headless --autoplay --bot-style reactive --bot-reaction ") + c.reaction +
                                            " --stages " + std::to_string(c.stages) + " --seed 5 --time-url '' --data-dir " +
                                            dir.string(),
                                        rc));
    ASSERT_EQ(rc, 0);
    ASSERT_EQ(static_cast<int>(out.size()), c.stages + 1);
    const std::regex stageLine(R"(stage (\d+): (won|caught), score (\d+)/(\d+), ([0-9.]+) s, coins \d+)");
    int losses = 0;
    double seconds = 0.0;
    for (size_t i = 0; i + 1 < out.size(); ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(out[i], m, stageLine)) << out[i];
        if (m[2] == "caught") ++losses;
        seconds += std::stod(m[5]);
    }
    const auto summary = nlohmann::json::parse(out.back());
    EXPECT_EQ(summary["losses"], losses);
    EXPECT_NEAR(summary["mean_stage_s"].get<double>(), seconds / c.stages, 0.1);
    if (c.caught)
        EXPECT_GT(losses, 0) << "a reaction this slow must not be safe";
    else
        EXPECT_EQ(losses, 0) << "caught though it let go " << c.reaction << " s after the warning";
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Reaction, ReactiveBot,
                         ::testing::Values(ReactiveCase{"QuickIsNeverCaught", "0.3", 30, false},
                                           ReactiveCase{"SlowIsCaughtSometimes", "1.5", 12, true}),
                         ::testing::PrintToStringParamName());

} // namespace
