// The binary over damaged game data and hostile stored records: damage the game can play around is
// named and skipped and a stage still plays; damage it cannot ends the run with status 4 before the
// title, naming the file and the reason.
#include <gtest/gtest.h>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>
#include "content/classroom/CheatObjectPrefabs.h"
#include "engine/prefs/Prefs.h"
#include "support/Binary.h"

namespace fs = std::filesystem;

namespace {

using cstest::ExitCode;
using cstest::RunCribsheet;
using cstest::TempDir;

// Reads the file byte for byte, with no newline translation, so what is written back differs only
// where the test changed it. A file that cannot be opened gives an empty string.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces the whole content. The temporary stream closes at the end of the statement, so the text
// is in the file before anything else reads it.
void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// `from` replaced by `to` once in the file; fails the test when it is not there.
void Replace(const fs::path& file, const std::string& from, const std::string& to) {
    std::string text = Read(file);
    const size_t at = text.find(from);
    // A failed ASSERT returns from this function only, leaving the file as it was. The test that
    // called for the damage has to check for the failure itself.
    ASSERT_NE(at, std::string::npos) << from << " in " << file;
    text.replace(at, from.size(), to);
    Write(file, text);
}

// Unlike Replace, this accepts a file in which the text does not occur, which the loops over many
// ids depend on. The search goes on after the inserted text, because a replacement may contain
// what it replaces: "feint": becomes "feint": 1, "was": and would otherwise be found again without
// end.
void ReplaceAll(const fs::path& file, const std::string& from, const std::string& to) {
    std::string text = Read(file);
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    Write(file, text);
}

// A copy of the shipped assets the binary reads instead of its own.
class AssetsCopy {
public:
    // Puts the copy in a temporary folder of its own and names it in the environment, which the
    // binary inherits when it is run. Build this before running the binary, and keep it alive
    // until the last run is over.
    AssetsCopy() : _root(TempDir("gamedata")) {
        fs::copy(CS_ASSETS_DIR, _root / "assets", fs::copy_options::recursive);
        setenv("CRIBSHEET_ASSETS", (_root / "assets").c_str(), 1);
    }
    // The variable goes first, so that no later run is pointed at a folder that has been removed.
    // The error code keeps a failed removal from throwing out of the destructor.
    ~AssetsCopy() {
        unsetenv("CRIBSHEET_ASSETS");
        std::error_code ec;
        fs::remove_all(_root, ec);
    }
    fs::path Assets() const { return _root / "assets"; }
    // Only a path: the constructor does not create this folder, so a test that puts a save there
    // before the run must make it first.
    fs::path Data() const { return _root / "data"; }

private:
    fs::path _root;
};

// What a test needs from a finished run. The exit code starts at -1, which no normal exit gives,
// so a result that was never filled in matches no expected status.
struct RunResult {
    int exitCode = -1;
    std::string output; // standard output and standard error
};

// One stage by the bot that never takes a risk, or as far as the run gets.
RunResult PlayOneStage(const AssetsCopy& copy) {
    int status = 0;
    RunResult r;
    // The fixed seed and the empty time address keep runs alike from one case to the next. The
    // frame limit bounds a run whose stage does not finish. The output includes standard error, so
    // messages are found whichever stream they went to.
    r.output = RunCribsheet("--headless --autoplay --stages 1 --frames 6000 --seed 5 --time-url '' --data-dir " +
                                copy.Data().string(),
                            status, true);
    r.exitCode = ExitCode(status);
    return r;
}

// The summary of a run in which the bot finished one stage.
bool PlayedAStage(const std::string& output) {
    for (const std::string& line : cstest::Lines(output)) {
        if (line.front() != '{') continue;
        // Parsed without exceptions: a line that opens with a brace but is not JSON comes back
        // discarded and the search moves on.
        const auto summary = nlohmann::json::parse(line, nullptr, false);
        // A JSON object without "stages" counts as 0, so other objects in the output are not taken
        // for the summary.
        if (!summary.is_discarded() && summary.value("stages", 0) == 1) return true;
    }
    return false;
}

// The binary's status for game data it cannot play.
constexpr int kUnplayable = 4;

// One row of the damage table: how to spoil a fresh copy of the assets, and how the run must then
// end.
struct DamageCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    // Gets the copy's assets folder. It may use Replace, whose failure the test checks for after
    // the call.
    std::function<void(const fs::path& assets)> damage;
    int exitCode;                        // 0: skipped and played; kUnplayable: refused before the title
    std::vector<std::string> fragments;  // in what the run printed: the file and the reason
};

// PrintToStringParamName builds the test's name from what this prints, so print the bare name and
// nothing else.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class DamagedGameData : public ::testing::TestWithParam<DamageCase> {};

// Damages a new copy of the assets, plays one stage on it and compares the ending with the case.
// The copy belongs to this test alone, so damage does not carry over to the next case.
TEST_P(DamagedGameData, IsNamedAndSkippedOrEndsTheRunBeforeTheTitle) {
    const DamageCase& c = GetParam();
    AssetsCopy copy;
    c.damage(copy.Assets());
    // A Replace that did not find its text has only returned to here. Without this line the test
    // would go on to run undamaged data and report misleading failures.
    if (HasFatalFailure()) return;
    const RunResult r = PlayOneStage(copy);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.output;
    // Every fragment has to appear, but in no set order.
    for (const std::string& f : c.fragments) EXPECT_NE(r.output.find(f), std::string::npos) << f << "\n" << r.output;
    if (c.exitCode == 0) {
        EXPECT_TRUE(PlayedAStage(r.output)) << r.output;
    } else {
        // Ended before the title: the bot never started a stage, and the reason is an error line.
        EXPECT_FALSE(PlayedAStage(r.output)) << r.output;
        // Status 4 alone does not show that the reason was reported, so the log line is checked
        // too.
        EXPECT_NE(r.output.find("[error] the game data cannot be played: "), std::string::npos) << r.output;
    }
}

// Serves both as the path to damage and as the file name expected in the message, so the two
// cannot drift apart. At namespace scope, the lambdas below can use it without a capture.
const std::string kLayouts = "Data/StageLayoutDataBase.json";

// Several rows come in pairs that mark the border between the two endings. One layout naming
// object 99 is skipped and the run ends with 0, while the same damage to every layout leaves
// nothing to play and ends it with 4. A new row needs the expected status and fragments that name
// both the file and the reason.
INSTANTIATE_TEST_SUITE_P(
    Assets, DamagedGameData,
    ::testing::Values(
        DamageCase{"TruncatedStageDatabase",
                   [](const fs::path& a) { Write(a / "Data/StageDatabase.json", Read(a / "Data/StageDatabase.json").substr(0, 100)); },
                   kUnplayable, {"Data/StageDatabase.json", "does not parse as JSON"}},
        DamageCase{"StageDatabaseWithoutStages", [](const fs::path& a) { Write(a / "Data/StageDatabase.json", "{\"stages\":[]}"); },
                   kUnplayable, {"Data/StageDatabase.json", "no stage"}},
        DamageCase{"UnknownStagePrefab",
                   [](const fs::path& a) { Replace(a / "Data/StageDatabase.json", "\"Stage01\"", "\"Stage99\""); },
                   0, {"Data/StageDatabase.json", "\"Stage99\" is not a stage the game knows"}},
        DamageCase{"AWarningTooShortToReactTo",
                   [](const fs::path& a) { Replace(a / "Data/StageDatabase.json", "\"tell\": 1.4", "\"tell\": 0.3"); },
                   0, {"Data/StageDatabase.json", "stages[0]: watcher tell 0.3 is under 0.8 s", "the stage is skipped"}},
        DamageCase{"AWatcherWhoNeverTurnsInAnyStage",
                   [](const fs::path& a) { ReplaceAll(a / "Data/StageDatabase.json", "\"feint\": ", "\"feint\": 1, \"was\": "); },
                   kUnplayable, {"Data/StageDatabase.json", "no stage can be played", "feint 1 is outside"}},
        DamageCase{"CoinsByRankThatFall",
                   [](const fs::path& a) { Replace(a / "UI/RewardParameters.json", "\"S\": 500", "\"S\": 5"); },
                   0, {"UI/RewardParameters.json", "coinsByRank pays S less than A", "the defaults stay"}},
        DamageCase{"EmptyQuestionFile", [](const fs::path& a) { Write(a / "MasterData/mst_paper_test.csv", ""); },
                   kUnplayable, {"MasterData/mst_paper_test.csv", "the file is empty"}},
        DamageCase{"OneColumnQuestionFile",
                   [](const fs::path& a) { Write(a / "MasterData/mst_paper_test.csv", "What?\nWhy?\nWho?\n"); },
                   kUnplayable, {"MasterData/mst_paper_test.csv", "lines 1, 2, 3: fewer than the 3 columns", "no question to ask"}},
        DamageCase{"OneShortQuestionRow",
                   [](const fs::path& a) {
                       const fs::path f = a / "MasterData/mst_paper_test.csv";
                       Write(f, "broken row\n" + Read(f));
                   },
                   0, {"MasterData/mst_paper_test.csv line 1: fewer than the 3 columns", "the row is skipped"}},
        DamageCase{"LayoutNamingObject99",
                   [](const fs::path& a) { Replace(a / kLayouts, "{\"obj\": 0, \"mark\": 1}", "{\"obj\": 99, \"mark\": 1}"); },
                   0, {kLayouts, "object 99 is not in Data/CheatObjDataBase.json", "skipped"}},
        DamageCase{"EveryLayoutNamingObject99",
                   [](const fs::path& a) {
                       // Every object the list holds, however many the game ships.
                       for (size_t o = 0; o < content::CheatObjectPrefabNames().size(); ++o)
                           ReplaceAll(a / kLayouts, "\"obj\": " + std::to_string(o), "\"obj\": 99");
                   },
                   kUnplayable, {kLayouts, "no layout can be played", "object 99"}},
        DamageCase{"LayoutGroupIdZero",
                   [](const fs::path& a) { ReplaceAll(a / kLayouts, "{\"id\": 10,", "{\"id\": 0,"); },
                   0, {kLayouts, "group id 0 is below 1"}},
        DamageCase{"EveryLayoutGroupIdZero",
                   [](const fs::path& a) {
                       // The comma that ends the pattern keeps id 1 from matching inside id 10.
                       // Ids already set to 0 are not touched again, as the loop starts at 1. An
                       // id above 99 would keep its value, so data with larger ids needs a higher
                       // bound.
                       for (int g = 1; g <= 99; ++g)
                           ReplaceAll(a / kLayouts, "{\"id\": " + std::to_string(g) + ",", "{\"id\": 0,");
                   },
                   kUnplayable, {kLayouts, "group id 0 is below 1"}},
        DamageCase{"TruncatedLayouts", [](const fs::path& a) { Write(a / kLayouts, Read(a / kLayouts).substr(0, 300)); },
                   kUnplayable, {kLayouts, "does not parse as JSON"}},
        DamageCase{"UnknownCheatObjectPrefab",
                   [](const fs::path& a) { Replace(a / "Data/CheatObjDataBase.json", "\"CheatNote\"", "\"CheatNotebook\""); },
                   0, {kLayouts, "\"CheatNotebook\", is not a cheat object the game knows", "questions that use it are skipped"}},
        DamageCase{"CheatObjectListNotJson", [](const fs::path& a) { Write(a / "Data/CheatObjDataBase.json", "{\"objects\": ["); },
                   kUnplayable, {"Data/CheatObjDataBase.json"}},
        DamageCase{"CheatObjectAnimatorWithABadState",
                   [](const fs::path& a) { Replace(a / "Animators/CheatNote.json", "\"defaultState\": \"Open\"", "\"defaultState\": \"Opne\""); },
                   0, {"Animators/CheatNote.json", "default state 'Opne' does not exist", "questions that use it are skipped"}},
        DamageCase{"BalloonAnimatorWithABadState",
                   [](const fs::path& a) { ReplaceAll(a / "Animators/Balloon.json", "\"to\": \"balloon_idle\"", "\"to\": \"balloon_idel\""); },
                   kUnplayable, {"Animators/Balloon.json", "unknown state 'balloon_idel'"}},
        DamageCase{"BalloonAnimatorWithoutAStateTheGamePlays",
                   [](const fs::path& a) { ReplaceAll(a / "Animators/Balloon.json", "balloon_shake", "balloon_wobble"); },
                   kUnplayable, {"Animators/Balloon.json", "the state \"balloon_shake\" the game plays is missing"}},
        DamageCase{"WatcherAnimatorMissing", [](const fs::path& a) { fs::remove(a / "Animators/Watcher.json"); },
                   kUnplayable, {"Animators/Watcher", "missing"}},
        DamageCase{"FadeAnimatorWithoutItsTrigger",
                   [](const fs::path& a) { ReplaceAll(a / "Animators/Fade.json", "FadeOut", "FadeAway"); },
                   kUnplayable, {"Animators/Fade.json", "the parameter \"FadeOut\" the game sets is missing"}},
        DamageCase{"ClassroomTuningNotJson", [](const fs::path& a) { Write(a / "Data/classroom_tuning.json", "{"); },
                   0, {"Data/classroom_tuning.json", "using the defaults"}},
        DamageCase{"ClassroomTuningNegativeTime",
                   [](const fs::path& a) { Replace(a / "Data/classroom_tuning.json", "\"backTime\": 6.0", "\"backTime\": -1"); },
                   0, {"Data/classroom_tuning.json", "backTime must be above 0"}},
        DamageCase{"RewardParametersNotJson", [](const fs::path& a) { Write(a / "UI/RewardParameters.json", "[1,"); },
                   0, {"UI/RewardParameters.json", "the defaults stay"}},
        DamageCase{"VibrationDatabaseNotJson", [](const fs::path& a) { Write(a / "Data/VibrateDatabase.json", "{"); },
                   0, {"Data/VibrateDatabase.json", "not valid JSON"}}),
    ::testing::PrintToStringParamName());

// ---------------------------------------------------------------- stored records

struct StoredCase {
    const char* name;
    // Called while the test has the case's save file open in Prefs, so it only has to set the
    // value.
    std::function<void()> store;
    // Empty where the stored value is legal, as in the INT_MAX rows: then only the outcome is
    // checked.
    std::vector<std::string> fragments; // the warning: the key and what was wrong
    // Need not be the record that was spoiled: NegativeCoins reads the stage number instead.
    std::string key;                    // read back after the run
    // Compared as text, so a string value keeps its JSON quotes here: "1,1,1,1" with them, 2
    // without.
    std::string after;                  // its value then, as --dump-store prints it
};

void PrintTo(const StoredCase& c, std::ostream* os) { *os << c.name; }

class HostileStoredRecord : public ::testing::TestWithParam<StoredCase> {};

// Runs the binary again to print the store and cuts one value out as raw text, so that the
// comparison covers how it is printed, quotes included.
std::string DumpedValue(const fs::path& data, const std::string& key) {
    int status = 0;
    for (const std::string& line : cstest::Lines(RunCribsheet("--dump-store --data-dir " + data.string(), status))) {
        // The closing quote belongs to the prefix, so a key that merely starts with the wanted one
        // does not match.
        const std::string prefix = "{\"key\":\"" + key + "\"";
        if (line.rfind(prefix, 0) != 0) continue;
        const size_t at = line.find("\"value\":");
        // The marker is 8 characters long, and the 9 also drops the closing brace. In
        // {"key":"SC_Session","value":2} the marker is at 20 of 30 characters, so one character is
        // taken from 28: 2. A line without the marker is returned whole, which makes the failed
        // comparison show it.
        return at == std::string::npos ? line : line.substr(at + 8, line.size() - at - 9);
    }
    return "(absent)";
}

// Stores the bad record from the test process, lets the binary play a stage over it, then reads
// the store back through a second run. The value compared at the end is therefore the mended one
// after a stage has been played, not the one first put in its place.
TEST_P(HostileStoredRecord, IsMendedWithOneWarningAndTheStagePlays) {
    const StoredCase& c = GetParam();
    AssetsCopy copy;
    // The save file is opened inside this folder, which nothing has created yet.
    fs::create_directories(copy.Data());
    ASSERT_TRUE(engine::Prefs::Open((copy.Data() / "save.db").string()).Ok());
    c.store();
    ASSERT_TRUE(engine::Prefs::Save());
    // Saved and closed before the binary starts, so the record is on disk and this process no
    // longer holds the file.
    engine::Prefs::Close();

    const RunResult r = PlayOneStage(copy);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(PlayedAStage(r.output)) << r.output;
    for (const std::string& f : c.fragments) EXPECT_NE(r.output.find(f), std::string::npos) << f << "\n" << r.output;
    EXPECT_EQ(DumpedValue(copy.Data(), c.key), c.after);
}

// The expected values include the stage just played. A stage number of -3 is mended to 1 and the
// win moves it to 2; a question count of -5 is mended to 0 and ends at 6. The INT_MAX rows must
// stay where they are, because one more would overflow an int.
INSTANTIATE_TEST_SUITE_P(
    SaveStore, HostileStoredRecord,
    ::testing::Values(
        StoredCase{"NegativeQuestionId", [] { engine::Prefs::SetInt("User+Data_QuestionID", -5); },
                   {"User+Data_QuestionID (-5) is out of range; using 0"}, "User+Data_QuestionID", "6"},
        StoredCase{"NegativeStageNumber", [] { engine::Prefs::SetInt("User+Data_StageID", -3); },
                   {"User+Data_StageID (-3) is out of range; using 1"}, "User+Data_StageID", "2"},
        StoredCase{"StageNumberAtTheTop", [] { engine::Prefs::SetInt("User+Data_StageID", INT_MAX); }, {},
                   "User+Data_StageID", std::to_string(INT_MAX)},
        StoredCase{"QuestionCountAtTheTop", [] { engine::Prefs::SetInt("User+Data_QuestionID", INT_MAX); }, {},
                   "User+Data_QuestionID", std::to_string(INT_MAX)},
        StoredCase{"SessionCountAtTheTop", [] { engine::Prefs::SetInt("SC_Session", INT_MAX); }, {}, "SC_Session",
                   std::to_string(INT_MAX)},
        StoredCase{"SessionCountAsText", [] { engine::Prefs::SetString("SC_Session", "lots"); },
                   {"SC_Session is not an integer"}, "SC_Session", "2"}, // counted again as the stage after it loads
        StoredCase{"NoLevels", [] { engine::Prefs::SetString("User+Data_Lv_key", ""); },
                   {"User+Data_Lv_key () is out of range; using 1,1,1,1"}, "User+Data_Lv_key", "\"1,1,1,1\""},
        StoredCase{"NegativeCoins", [] { engine::Prefs::SetFloat("User+Data_Coin", -50.0f); },
                   {"User+Data_Coin (-50) is out of range; using 0"}, "User+Data_StageID", "2"}),
    ::testing::PrintToStringParamName());

} // namespace
