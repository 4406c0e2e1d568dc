/*
 * Follows a vibration from its key to the pulse the device layer records. VibrateDatabase finds
 * the record for a key, VibratePlayer turns its seconds into whole milliseconds if the switch is
 * on, and DeviceVibrator keeps a history that the tests read in place of real hardware. Further
 * tests cover the conversion alone, the JSON parser and the database that ships with the game.
 */
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "engine/resources/Resources.h"
#include "framework/vibrate/VibrateDatabase.h"
#include "framework/vibrate/VibrateKey.h"
#include "framework/vibrate/VibratePlayer.h"
#include "framework/vibrate/Vibrator.h"
#include "sdk/vibrator/DeviceVibrator.h"
#include "support/EngineTest.h"

using namespace Utility::Vibrate;
using sdk::vibrator::DeviceVibrator;

namespace {

// Oldest pulse first. Comparing the whole list with an expected one works only if the history is
// empty when the test begins.
std::vector<int64_t> PulseLengths() {
    std::vector<int64_t> out;
    for (const auto& p : DeviceVibrator::History()) out.push_back(p.milliseconds);
    return out;
}

class VibrateTest : public cstest::EngineTest {
protected:
    bool switchOn = true;
    // "Short" appears twice and "short" once, each with its own time, so the recorded length tells
    // which record was chosen: 15, 500 or 900 ms.
    std::shared_ptr<VibrateDatabase> db = std::make_shared<VibrateDatabase>(std::vector<VibrateDatum>{
        {"Short", 1519, 0.0155f}, {"Long", 1520, 0.25f}, {"Short", 1521, 0.5f}, {"short", 1, 0.9f}});
    // Declared after db, because members are initialised in declaration order and the player is
    // built from it. The lambda reads the member through `this`, so a test can flip switchOn after
    // construction.
    VibratePlayer player{db, [this] { return switchOn; }};
};

struct PlayCase {
    const char* name;
    bool switchOn;
    const char* key;
    std::vector<int64_t> pulses;
    bool throws;
};

void PrintTo(const PlayCase& c, std::ostream* os) { *os << c.name; }

class PlayTest : public VibrateTest, public testing::WithParamInterface<PlayCase> {};

TEST_P(PlayTest, PlaysTheFirstMatchingRecordWhileTheSwitchIsOn) {
    const auto& c = GetParam();
    switchOn = c.switchOn;
    if (c.throws) {
        // Caught by hand instead of with EXPECT_THROW, so that the message can be checked for the
        // name of the bad argument.
        try {
            player.Play(c.key);
            FAIL() << "expected an argument error";
        } catch (const std::out_of_range& e) {
            EXPECT_NE(std::string(e.what()).find("'key'"), std::string::npos) << e.what();
        }
    } else {
        EXPECT_NO_THROW(player.Play(c.key));
    }
    // Also checked after a throw: a refused key must leave no pulse behind.
    EXPECT_EQ(PulseLengths(), c.pulses);
}

// 0.0155 s is 15.5 ms and is cut to 15, not rounded to 16. The last two cases fix the order of the
// checks: with the switch off, even an unknown key raises nothing, so the switch has to be read
// before the lookup can fail.
INSTANTIATE_TEST_SUITE_P(
    Keys, PlayTest,
    testing::Values(PlayCase{"short_truncates_to_whole_ms", true, "Short", {15}, false},
                    PlayCase{"long", true, "Long", {250}, false},
                    PlayCase{"keys_are_case_sensitive", true, "short", {900}, false},
                    PlayCase{"unknown_key_is_an_argument_error", true, "Medium", {}, true},
                    PlayCase{"switch_off_plays_nothing", false, "Short", {}, false},
                    PlayCase{"switch_off_unknown_key_raises_nothing", false, "Medium", {}, false}),
    testing::PrintToStringParamName());

TEST_F(VibrateTest, TheSwitchIsReadAtEveryPlay) {
    player.Play(VibrateKey::Short);
    // The second Short leaves no trace in the history. A player that had copied the switch at
    // construction would give 15, 15, 250.
    switchOn = false;
    player.Play(VibrateKey::Short);
    switchOn = true;
    player.Play(VibrateKey::Long);
    EXPECT_EQ(PulseLengths(), (std::vector<int64_t>{15, 250}));
}

struct MsCase {
    const char* name;
    float seconds;
    int64_t ms;
};

void PrintTo(const MsCase& c, std::ostream* os) { *os << c.name; }

class MillisecondsTest : public testing::TestWithParam<MsCase> {};

TEST_P(MillisecondsTest, SecondsBecomeWholeMilliseconds) {
    EXPECT_EQ(VibratePlayer::ToMilliseconds(GetParam().seconds), GetParam().ms);
}

// 0.02f lies just below 0.02, so truncating a product taken in double would give 19 instead of 20.
// NaN and infinity become 0, while a huge finite value is capped at 60 * 60 * 1000 ms. These need
// handling before the cast, since converting a float that does not fit the integer type is
// undefined behaviour.
INSTANTIATE_TEST_SUITE_P(Times, MillisecondsTest,
                         testing::Values(MsCase{"truncated", 0.0155f, 15}, MsCase{"whole", 0.02f, 20},
                                         MsCase{"under_a_millisecond", 0.0009f, 0}, MsCase{"zero", 0.0f, 0},
                                         MsCase{"negative", -0.5f, 0},
                                         MsCase{"not_a_number", std::numeric_limits<float>::quiet_NaN(), 0},
                                         MsCase{"infinite", std::numeric_limits<float>::infinity(), 0},
                                         MsCase{"absurd_is_cut_to_an_hour", 1e30f, 3600000}),
                         testing::PrintToStringParamName());

TEST_F(VibrateTest, TheHelperReachesTheDeviceAndIgnoresEmptyPulses) {
    // Only the first of these four calls may reach the history: zero and negative lengths are
    // dropped, and a system sound is not a pulse.
    TQUL::Utils::Vibrator::Vibrate(10, 1519);
    TQUL::Utils::Vibrator::Vibrate(0, 1519);
    TQUL::Utils::Vibrator::Vibrate(-20, 1519);
    TQUL::Utils::Vibrator::PlaySystemSound(1519);
    const auto history = DeviceVibrator::History();
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].milliseconds, 10);
    EXPECT_FALSE(history[0].onDevice) << "a headless run never opens a device";
    EXPECT_FALSE(DeviceVibrator::HasDevice());
    EXPECT_TRUE(HasLog("Vibrator: pulse 10 ms"));
}

TEST_F(VibrateTest, TheHistoryKeepsOnlyTheLatestPulses) {
    // Each pulse has its own length, so the lengths show which ones survive. With ten more than
    // the capacity, pulses 1 to 10 fall out and 11 becomes the oldest.
    for (int i = 1; i <= static_cast<int>(DeviceVibrator::kHistory) + 10; ++i) DeviceVibrator::Vibrate(i);
    const auto lengths = PulseLengths();
    ASSERT_EQ(lengths.size(), DeviceVibrator::kHistory);
    EXPECT_EQ(lengths.front(), 11);
    EXPECT_EQ(lengths.back(), static_cast<int64_t>(DeviceVibrator::kHistory) + 10);
}

TEST_F(VibrateTest, TheShippedDatabaseHasBothKeys) {
    engine::Resources::SetRoot(CS_ASSETS_DIR);
    auto shipped = VibrateDatabase::LoadAsset();
    ASSERT_NE(shipped, nullptr);
    for (const char* key : {VibrateKey::Short, VibrateKey::Long}) {
        const VibrateDatum* d = shipped->Load(key);
        ASSERT_NE(d, nullptr) << key;
        // Tested after the conversion, because a time under one millisecond is positive in seconds
        // yet becomes 0, and empty pulses are ignored.
        EXPECT_GT(VibratePlayer::ToMilliseconds(d->AndroidVibrateTime()), 0) << key;
        EXPECT_LE(d->AndroidVibrateTime(), 0.2f) << key << ": a pulse, not a buzz";
    }
    EXPECT_LT(shipped->Load(VibrateKey::Short)->AndroidVibrateTime(), shipped->Load(VibrateKey::Long)->AndroidVibrateTime());
}

TEST_F(VibrateTest, AMissingDatabaseIsReported) {
    engine::Resources::SetRoot(CS_ASSETS_DIR);
    // Failure shows in two ways: a null result for the caller and a log line that names the path.
    EXPECT_EQ(VibrateDatabase::LoadAsset("Data/NoSuchDatabase"), nullptr);
    EXPECT_TRUE(HasLog("error: VibrateDatabase: \"Data/NoSuchDatabase\" not found"));
}

struct ParseCase {
    const char* name;
    const char* json;
    bool ok;
    // Matched as a substring, and not looked at for accepted input.
    const char* problem; // part of the reason when refused
};

void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class ParseTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseTest, AcceptsOnlyWellFormedDatabases) {
    std::string error;
    auto db = VibrateDatabase::Parse(GetParam().json, &error);
    EXPECT_EQ(db != nullptr, GetParam().ok) << error;
    if (!GetParam().ok) EXPECT_NE(error.find(GetParam().problem), std::string::npos) << error;
}

// The refused cases go one level deeper at a time: syntax, top level, the array, a record, then
// single fields. An absent field or an absent _data is accepted, while a field of the wrong type
// is refused. Records are numbered from 0 in the message.
INSTANTIATE_TEST_SUITE_P(
    Files, ParseTest,
    testing::Values(ParseCase{"full", R"({"_data":[{"_key":"Short","_iosSoundId":1519,"_androidVibrateTime":0.02,"_androidDelayTime":0}]})", true, ""},
                    ParseCase{"missing_fields_default", R"({"_data":[{"_key":"Short"}]})", true, ""},
                    ParseCase{"no_records", R"({})", true, ""},
                    ParseCase{"not_json", "{", false, "not valid JSON"},
                    ParseCase{"not_an_object", "[1]", false, "top level"},
                    ParseCase{"data_not_an_array", R"({"_data":{}})", false, "not an array"},
                    ParseCase{"record_not_an_object", R"({"_data":[3]})", false, "record 0"},
                    ParseCase{"key_not_a_string", R"({"_data":[{"_key":5}]})", false, "_key"},
                    ParseCase{"time_not_a_number", R"({"_data":[{"_key":"a","_androidVibrateTime":"long"}]})", false, "_androidVibrateTime"},
                    ParseCase{"sound_not_an_integer", R"({"_data":[{"_key":"a","_iosSoundId":1.5}]})", false, "_iosSoundId"}),
    testing::PrintToStringParamName());

// The second "Long" has a sound id of 7 and the first has none. Reading 0 therefore shows that the
// first record is returned as it stands, with nothing filled in from a later duplicate.
TEST(VibrateDatabaseLookup, FirstMatchInArrayOrder) {
    auto db = VibrateDatabase::Parse(
        R"({"_data":[{"_key":"Long","_androidVibrateTime":0.1},{"_key":"Long","_iosSoundId":7,"_androidVibrateTime":0.3}]})");
    ASSERT_NE(db, nullptr);
    ASSERT_NE(db->Load("Long"), nullptr);
    EXPECT_FLOAT_EQ(db->Load("Long")->AndroidVibrateTime(), 0.1f);
    EXPECT_EQ(db->Load("Long")->IosSoundId(), 0);
    EXPECT_EQ(db->Load("Short"), nullptr);
}

} // namespace
