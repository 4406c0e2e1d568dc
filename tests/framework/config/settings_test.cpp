// Every source of settings is checked against the one table of types and ranges: a bad value is
// named once, with what is allowed and what is used instead, and never reaches the game.
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include "framework/config/Settings.h"
#include "framework/config/SettingsTable.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;
using TQUL::Config::Settings;
using TQUL::Config::SettingsTable;

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    // The final 1 makes setenv replace a value that is already present.
    ScopedEnv(std::string name, const std::string& value) : _name(std::move(name)) {
        setenv(_name.c_str(), value.c_str(), 1);
    }
    // A copy would unset the variable in its own destructor while the original is still in scope,
    // so copying is ruled out.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    // Removes the variable instead of bringing back an earlier value, so code after the scope sees
    // it unset.
    ~ScopedEnv() { unsetenv(_name.c_str()); }

private:
    std::string _name;
};

// Gives the environment name of a key: "debug_log" becomes "CRIBSHEET_DEBUG_LOG". The cast to
// unsigned char is needed because toupper is undefined for negative char values.
std::string VariableOf(const std::string& key) {
    std::string name = "CRIBSHEET_";
    for (char c : key) name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

// Gives a test its own assets and data folders, so both layers can be rewritten without touching
// the real shipped file. Settings keeps its state in statics, so it is reset on both sides of a
// test; otherwise problems and values from one test would show up in the next.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Settings::ResetStatics();
        root = cstest::TempDir("settings");
        ASSERT_FALSE(root.empty());
        assets = root / "assets";
        data = root / "data";
        std::filesystem::create_directories(assets);
        std::filesystem::create_directories(data);
        // The shipped file as it is, so "the default" in messages is what a player would get.
        std::filesystem::copy_file(std::filesystem::path(CS_ASSETS_DIR) / "settings.json", assets / "settings.json");
    }
    void TearDown() override {
        Settings::ResetStatics();
        // The error_code overload keeps a failed clean-up from throwing out of TearDown.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    // The stream is a temporary, so the file is closed by the end of the statement and is complete
    // before a following Load. Writing into assets replaces the copied shipped file: what remains
    // there is just the keys of this object.
    static void Write(const std::filesystem::path& dir, const json& object) {
        std::ofstream(dir / "settings.json") << object.dump();
    }
    void Load() { Settings::Load(assets.string(), data.string()); }

    // The value a getter gives, as JSON, for comparing with what the shipped file says.
    static json Read(const std::string& key) {
        // The key must be in the table, since the rule is dereferenced without a check. Whole and
        // Number share one getter; nlohmann compares numbers by value, so an integer 5000 in the
        // file still equals 5000.0 read back.
        const auto* rule = SettingsTable::Find(key);
        switch (rule->kind) {
        case TQUL::Config::SettingRule::Kind::Whole:
        case TQUL::Config::SettingRule::Kind::Number: return Settings::GetNumber(key);
        case TQUL::Config::SettingRule::Kind::Bool: return Settings::GetBool(key);
        default: return Settings::GetString(key);
        }
    }
    // Reads the real shipped file, not the copy in the temporary folder, so the answer holds even
    // after a test has overwritten that copy. A key the shipped file leaves out falls back to the
    // default in the table.
    static json Shipped(const std::string& key) {
        std::ifstream in(std::filesystem::path(CS_ASSETS_DIR) / "settings.json");
        const json shipped = json::parse(in);
        return shipped.contains(key) ? shipped[key] : SettingsTable::Find(key)->def;
    }

    std::filesystem::path root, assets, data;
};

TEST_F(SettingsTest, TheShippedFileIsWithinItsOwnRangesAndIsWhatTheGameReads) {
    Settings::Load(CS_ASSETS_DIR, "");
    EXPECT_EQ(Settings::Problems(), std::vector<std::string>{});
    std::ifstream in(std::filesystem::path(CS_ASSETS_DIR) / "settings.json");
    const json shipped = json::parse(in);
    for (auto& [key, value] : shipped.items()) {
        SCOPED_TRACE(key);
        // Must come before Read, which would dereference a null rule for a key the table lacks.
        ASSERT_NE(SettingsTable::Find(key), nullptr) << "every shipped key is in the table";
        EXPECT_EQ(Read(key), value);
    }
}

// ---------------------------------------------------------------- hostile values

struct Hostile {
    const char* key;
    json fileValue;      // as a settings.json would give it
    const char* envText; // as CRIBSHEET_<KEY> would give it; null when the type cannot be wrong there
    const char* says;    // the reason named
};

// GoogleTest finds this overload by argument-dependent lookup when it prints a parameter. Dumps
// longer than 24 characters are cut to 20 plus dots, so the 300-character key does not flood the
// output.
void PrintTo(const Hostile& h, std::ostream* os) {
    const std::string value = h.fileValue.dump();
    *os << h.key << " = " << (value.size() > 24 ? value.substr(0, 20) + "..." : value);
}

class HostileSetting : public SettingsTest, public ::testing::WithParamInterface<Hostile> {
protected:
    // One message naming the key, the value, the range and the default; the default is read.
    void ExpectRefusedOnce(const std::string& shown) {
        const Hostile& h = GetParam();
        const auto* rule = SettingsTable::Find(h.key);
        ASSERT_NE(rule, nullptr);
        // Exactly one message is required: a value refused at one layer must not be reported again
        // by another. Stopping here also protects the index below.
        ASSERT_EQ(Settings::Problems().size(), 1u) << ::testing::PrintToString(Settings::Problems());
        const std::string& message = Settings::Problems()[0];
        EXPECT_NE(message.find(std::string("\"") + h.key + "\""), std::string::npos) << message;
        EXPECT_NE(message.find(shown), std::string::npos) << message;
        EXPECT_NE(message.find(h.says), std::string::npos) << message;
        EXPECT_NE(message.find("allowed is " + rule->Allowed()), std::string::npos) << message;
        EXPECT_NE(message.find("using the default " + rule->Show(Shipped(h.key))), std::string::npos) << message;
        EXPECT_EQ(Read(h.key), Shipped(h.key));
    }
};

TEST_P(HostileSetting, InTheDataFolderFileIsNamedAndTheDefaultUsed) {
    // The doubled braces make an object: the inner pair is a string followed by a value, which
    // nlohmann turns into one key and its value.
    Write(data, {{GetParam().key, GetParam().fileValue}});
    Load();
    const auto* rule = SettingsTable::Find(GetParam().key);
    ExpectRefusedOnce(rule->Show(GetParam().fileValue));
}

TEST_P(HostileSetting, InTheEnvironmentIsNamedAndTheDefaultUsed) {
    // A number given where text is expected turns into valid text in the environment, so rows of
    // that kind have no wrong form to try here.
    if (!GetParam().envText) GTEST_SKIP() << "the environment only gives text";
    // The variable must be set before Load and must outlive it; the object lives until the end of
    // the test.
    const ScopedEnv env(VariableOf(GetParam().key), GetParam().envText);
    Load();
    const auto* rule = SettingsTable::Find(GetParam().key);
    // The environment value is quoted in the message as the raw text, not as a parsed number:
    // "1e9" stays "1e9". For a secret the message says (set) in its place.
    ExpectRefusedOnce(rule->secret ? "(set)" : std::string("\"") + GetParam().envText + "\"");
}

// The written file holds the hostile key alone, so no shipped value is left to fall back on and
// the table's default must serve. That is why ExpectRefusedOnce is not used: it compares with the
// real shipped file.
TEST_P(HostileSetting, InTheShippedFileIsNamedAndTheBuiltInDefaultUsed) {
    Write(assets, {{GetParam().key, GetParam().fileValue}});
    Load();
    ASSERT_EQ(Settings::Problems().size(), 1u) << ::testing::PrintToString(Settings::Problems());
    EXPECT_NE(Settings::Problems()[0].find(GetParam().says), std::string::npos) << Settings::Problems()[0];
    EXPECT_EQ(Read(GetParam().key), SettingsTable::Find(GetParam().key)->def);
}

TEST_P(HostileSetting, FromTheCommandLineIsRefusedAndAnEarlierValueDropped) {
    Load();
    const auto* rule = SettingsTable::Find(GetParam().key);
    // A good value first (the shipped one), then the hostile one over it.
    ASSERT_TRUE(Settings::Set(GetParam().key, Shipped(GetParam().key)));
    // The first Set was accepted and added no problem, so the single message checked next must
    // come from this refusal.
    EXPECT_FALSE(Settings::Set(GetParam().key, GetParam().fileValue));
    ExpectRefusedOnce(rule->Show(GetParam().fileValue));
}

// Must be defined before kHostile and outlive it, because the rows below keep pointers into this
// string through c_str().
const std::string kLongKey(300, 'A');

// The file value and the environment text of a row are separate attempts, since the same text can
// be wrong in one place and right in the other: "5000" is refused as a JSON string but would be a
// good number in the environment, so that row uses "soon" there. Where the two are refused for
// different reasons, the row names the shared word "not".
const Hostile kHostile[] = {
    {"time_total_timeout_ms", -1, "-1", "out of range"},
    {"time_total_timeout_ms", 0, "0", "out of range"}, // 0 is "for ever" to the HTTP layer
    {"time_total_timeout_ms", 3.2e10, "3.2e10", "out of range"},
    {"time_total_timeout_ms", 2147483647, "0x7fffffff", "out of range"},
    {"time_total_timeout_ms", "5000", "soon", "not a number"},
    {"time_connect_timeout_ms", 1e9, "1e9", "out of range"},
    {"time_connect_timeout_ms", 250.5, "250.5", "not a whole number"},
    {"time_connect_timeout_ms", nullptr, "inf", "not"},
    {"ads_interstitial_seconds", 1e9, "1e9", "out of range"},
    {"ads_interstitial_seconds", 86400, "86400", "out of range"},
    {"ads_interstitial_seconds", -5, "-5", "out of range"},
    {"ads_interstitial_seconds", "5", "nan", "not"},
    {"ads_rewarded_seconds", 2147483647, "0x7fffffff", "out of range"},
    {"ads_rewarded_seconds", json::array({15}), "-inf", "not"},
    {"ads_interstitial_latency_ms", -1, "-1", "out of range"},
    {"ads_rewarded_latency_ms", 1e9, "1e9", "out of range"},
    {"ads_banner_latency_ms", true, "fast", "not a number"},
    {"ads_fill_rate", 1.5, "1.5", "out of range"},
    {"ads_fill_rate", "1", "nan", "not"},
    {"ads_fill_rate", -0.1, "-0.1", "out of range"},
    {"review_quota_days", -1, "-1", "out of range"},
    {"review_quota_days", 2147483647, "1e9", "out of range"},
    {"review_quota_days", 7.5, "7.5", "not a whole number"},
    {"debug_log", "yes", "maybe", "not true or false"},
    {"time_url", "ftp://time.example/prod/timeStamp", "file:///etc/passwd", "not an http:// or https:// address"},
    {"time_url", "https://", "http:///path", "not an http:// or https:// address"},
    {"time_url", 42, "https://time.example/a b", "not"},
    {"ad_app_key", kLongKey, kLongKey.c_str(), "longer than"},
    {"attribution_api_key", kLongKey, kLongKey.c_str(), "longer than"},
    {"attribution_api_key", 123456789, nullptr, "not text"},
};

// Runs each row through the four layers tested above: data folder, environment, shipped file and
// command line.
INSTANTIATE_TEST_SUITE_P(Keys, HostileSetting, ::testing::ValuesIn(kHostile));

// ---------------------------------------------------------------- layers and unknown keys

TEST_F(SettingsTest, GoodValuesLayerShippedThenDataFolderThenEnvironmentThenCommandLine) {
    Write(data, {{"ads_interstitial_seconds", 7}, {"review_quota_days", 10}, {"time_url", "http://127.0.0.1:9/t"}});
    // Overrides the 10 written to the data folder, so 12 must be read back.
    const ScopedEnv env("CRIBSHEET_REVIEW_QUOTA_DAYS", "12");
    // Environment text has looser spellings for true than the file: "yes" counts here, while a
    // JSON string "yes" is refused in the table above.
    const ScopedEnv flag("CRIBSHEET_DEBUG_LOG", "yes");
    Load();
    EXPECT_EQ(Settings::Problems(), std::vector<std::string>{});
    EXPECT_EQ(Settings::GetNumber("ads_interstitial_seconds"), 7.0);
    EXPECT_EQ(Settings::GetWhole("review_quota_days"), 12);
    EXPECT_TRUE(Settings::GetBool("debug_log"));
    EXPECT_EQ(Settings::GetString("time_url"), "http://127.0.0.1:9/t");
    EXPECT_EQ(Settings::GetWhole("time_total_timeout_ms"), 5000) << "untouched keys keep the shipped value";
    ASSERT_TRUE(Settings::Set("time_url", "")) << "empty: no time service";
    EXPECT_EQ(Settings::GetString("time_url"), "");
}

TEST_F(SettingsTest, ABadValueAboveAGoodOneLeavesTheGoodOne) {
    Write(data, {{"ads_rewarded_seconds", 20}});
    const ScopedEnv env("CRIBSHEET_ADS_REWARDED_SECONDS", "1e9");
    Load();
    ASSERT_EQ(Settings::Problems().size(), 1u);
    // The default named is the value of the layer beneath, here 20 from the data folder, and not
    // the one in the shipped file.
    EXPECT_NE(Settings::Problems()[0].find("using the default 20"), std::string::npos) << Settings::Problems()[0];
    EXPECT_EQ(Settings::GetNumber("ads_rewarded_seconds"), 20.0);
}

TEST_F(SettingsTest, UnknownKeysAreNamedOnceEachAndIgnored) {
    Write(data, {{"ads_interstitial_secs", 3}, {"ads_fill_rate", 0.5}});
    // Close to a real key but without its "_ms" ending, so it must be reported as unknown.
    const ScopedEnv typo("CRIBSHEET_TIME_TOTAL_TIMEOUT", "100");
    const ScopedEnv look("CRIBSHEET_LOOK", "2"); // a developer scene's own switch, not a setting
    const ScopedEnv pull("CRIBSHEET_PULL", "CheatRuler"); // the same
    // This local hides the fixture's assets path inside the test body; Load is a member function
    // and still uses the path.
    const ScopedEnv assets("CRIBSHEET_ASSETS", "/tmp"); // where the game reads its data from
    Load();
    // The file's key comes first and the environment's second. A count of two also proves that the
    // three CRIBSHEET_ variables that are no settings were passed over.
    ASSERT_EQ(Settings::Problems().size(), 2u) << ::testing::PrintToString(Settings::Problems());
    EXPECT_NE(Settings::Problems()[0].find("\"ads_interstitial_secs\""), std::string::npos);
    EXPECT_NE(Settings::Problems()[0].find("unknown"), std::string::npos);
    EXPECT_NE(Settings::Problems()[1].find("CRIBSHEET_TIME_TOTAL_TIMEOUT"), std::string::npos);
    EXPECT_FALSE(Settings::Has("ads_interstitial_secs"));
    EXPECT_EQ(Settings::GetNumber("ads_fill_rate"), 0.5) << "the good key beside it still counts";
    EXPECT_FALSE(Settings::Set("no_such_setting", 1));
}

TEST_F(SettingsTest, SecretsAreNeverShownInAMessage) {
    const std::string key(100, 'k');
    Write(data, {{"ad_app_key", key}});
    Load();
    ASSERT_EQ(Settings::Problems().size(), 1u);
    // Searching for the first 20 characters also catches a message that shows a shortened key.
    EXPECT_EQ(Settings::Problems()[0].find(key.substr(0, 20)), std::string::npos) << Settings::Problems()[0];
    EXPECT_NE(Settings::Problems()[0].find("(set)"), std::string::npos) << Settings::Problems()[0];
}

TEST_F(SettingsTest, AMissingOrMalformedFileIsNamedAndTheTableDefaultsServe) {
    std::filesystem::remove(assets / "settings.json");
    std::ofstream(data / "settings.json") << "{ not json";
    Load();
    // The assets folder is reported before the data folder, so the missing file is first and the
    // malformed one second.
    ASSERT_EQ(Settings::Problems().size(), 2u) << ::testing::PrintToString(Settings::Problems());
    EXPECT_NE(Settings::Problems()[0].find("missing"), std::string::npos);
    EXPECT_NE(Settings::Problems()[1].find("is not usable JSON"), std::string::npos);
    EXPECT_EQ(Settings::GetWhole("time_total_timeout_ms"), 5000);
    EXPECT_EQ(Settings::GetString("time_url"), "") << "no shipped address: no network";
}

} // namespace
