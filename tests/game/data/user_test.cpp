/*
 * Checks the player's saved record: which keys and types a save writes, what a load does with
 * absent, damaged or out-of-range values, and how the level views and shop unlocks behave. A test
 * sets the static fields of User or plants raw values in Prefs, saves or loads, and compares the
 * fields, the stored text or the log. Where persistence itself is in question, Restart goes
 * between save and load, because the statics would otherwise still hold the saved values. The
 * parameterized suites share the fixture and carry their store and check steps as functions.
 */
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "engine/prefs/Prefs.h"
#include "game/data/User.h"
#include "support/EngineTest.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using engine::Prefs;

namespace usertest {

// ---------------------------------------------------------------------------------------------
// Fixture: a durable store in a temporary folder, so "restart" means closing the store, forgetting
// every static, reopening the file and loading.

class UserRecords : public cstest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        _dir = cstest::TempDir("user").string();
        // Checked before the open: with an empty _dir the path would be plain prefs.db in the
        // working directory.
        ASSERT_FALSE(_dir.empty());
        ASSERT_TRUE(Prefs::Open((_dir / "prefs.db").string()).Ok());
    }
    void TearDown() override {
        // The store is closed before its folder goes. Removal reports through ec, so a failure to
        // delete does not throw out of the teardown.
        Prefs::Close();
        std::error_code ec;
        fs::remove_all(_dir, ec);
        EngineTest::TearDown();
    }
    // A new process: nothing in memory but what the file holds.
    void Restart() {
        // Closes, forgets, then reopens the same file. Loading is left to the caller, so that a
        // test can first check that the statics are back at the new player's values.
        Prefs::Close();
        Prefs::ResetStatics();
        User::ResetStatics();
        ASSERT_TRUE(Prefs::Open((_dir / "prefs.db").string()).Ok());
    }
    // Counts log lines that start with "warning: "; rfind with position 0 can match only at the
    // start, and each match adds 1. Restart does not clear the log, so the count covers the whole
    // test and not just the last load.
    int Warnings() const {
        int n = 0;
        for (const auto& l : logs) n += l.rfind("warning: ", 0) == 0;
        return n;
    }

    // Holds prefs.db for one test. The folder stays in place through Restart and is removed with
    // its contents in TearDown.
    fs::path _dir;
};

// Looks at the statics only, not at the store, so it serves both after a load that found nothing
// and after a reset without a load.
void ExpectNewPlayer() {
    EXPECT_EQ(User::Data::Coin, 0.0f);
    EXPECT_EQ(User::Data::GachaCoin, 0.0f);
    EXPECT_EQ(User::Data::StageID, 1);
    EXPECT_EQ(User::Data::BonusProgress, 0);
    EXPECT_EQ(User::Data::HighScore, 0.0f);
    EXPECT_TRUE(User::Data::IsSoundActive);
    EXPECT_TRUE(User::Data::IsVibrationActive);
    EXPECT_EQ(User::Data::QuestionID, 0);
    EXPECT_EQ(User::Data::Lv, (std::vector<float>{1, 1, 1, 1}));
    EXPECT_EQ(User::Data::SaveStageID, -1);
    EXPECT_EQ(User::Data::StartPowerLv, 1);
    EXPECT_EQ(User::Data::StartStaminaLv, 1);
    EXPECT_EQ(User::Data::StartCoinLv, 1);
    EXPECT_EQ(User::Data::LastQuitDateTime, User::Data::DEFAULT_QUIT_DATE_TIME);
    EXPECT_TRUE(User::ShopUnlockData::Type.empty());
    EXPECT_TRUE(User::ShopUnlockData::Id.empty());
}

TEST_F(UserRecords, FreshInstallLoadsNewPlayerValues) {
    // Nothing is stored yet, so both loads leave the initial values standing.
    User::Data::StaticLoad("");
    User::ShopUnlockData::StaticLoad("");
    ExpectNewPlayer();
    EXPECT_TRUE(User::LoginRewardRequired);
}

TEST_F(UserRecords, ResetForgetsEveryChange) {
    User::Data::StageID = 9;
    // Two entries instead of four, so the reset has to bring back the length of the list as well
    // as its values.
    User::Data::Lv = {4, 4};
    User::Data::IsVibrationActive = false;
    User::Data::LastQuitDateTime = "yesterday";
    User::ShopUnlockData::Type = {1};
    User::LoginRewardRequired = false;
    User::Skin::Fireball = false;
    User::Session::isSentFirstPlayLog = true;
    User::ResetStatics();
    ExpectNewPlayer();
    EXPECT_TRUE(User::LoginRewardRequired);
    EXPECT_TRUE(User::Skin::Fireball);
    EXPECT_FALSE(User::Session::isSentFirstPlayLog);
}

// ---------------------------------------------------------------------------------------------
// Keys and stored forms

struct StoredKey {
    std::string key;
    Prefs::Type type;
    std::string value; // int and float in their plain text, strings as they are
};

// Reads a key through the getter of the given type and turns the value into text, so that one
// table can hold the expected form of ints, floats and strings.
std::string StoredText(const std::string& key, Prefs::Type type) {
    switch (type) {
    case Prefs::Type::Int: return std::to_string(Prefs::GetInt(key));
    case Prefs::Type::Float: {
        // A stream prints 12.5 and 3 without trailing zeros, which the expected texts rely on;
        // std::to_string would give 12.500000 and 3.000000.
        std::ostringstream s;
        s << Prefs::GetFloat(key);
        return s.str();
    }
    case Prefs::Type::String: return Prefs::GetString(key);
    }
    return {};
}

TEST_F(UserRecords, SaveWritesEveryFieldUnderItsKey) {
    // Each field gets a value unlike its initial one, so a save that wrote defaults would fail.
    // The two flags are set to false for the same reason and are expected as the integer 0.
    User::Data::Coin = 12.5f;
    User::Data::GachaCoin = 3;
    User::Data::StageID = 7;
    User::Data::BonusProgress = 2;
    User::Data::HighScore = 99;
    User::Data::IsSoundActive = false;
    User::Data::IsVibrationActive = false;
    User::Data::QuestionID = 13;
    User::Data::Lv = {1, 3, 1, 2};
    User::Data::SaveStageID = 4;
    User::Data::StartPowerLv = 5;
    User::Data::StartStaminaLv = 6;
    User::Data::StartCoinLv = 8;
    User::Data::LastQuitDateTime = "2024-05-01 10:20:30";
    User::Data::StaticSave("");

    const std::vector<StoredKey> expected = {
        {"User+Data_Coin", Prefs::Type::Float, "12.5"},
        {"User+Data_GachaCoin", Prefs::Type::Float, "3"},
        {"User+Data_StageID", Prefs::Type::Int, "7"},
        {"User+Data_BonusProgress", Prefs::Type::Int, "2"},
        {"User+Data_HighScore", Prefs::Type::Float, "99"},
        {"User+Data_IsSoundActive", Prefs::Type::Int, "0"},
        {"User+Data_IsVibrationActive", Prefs::Type::Int, "0"},
        {"User+Data_QuestionID", Prefs::Type::Int, "13"},
        {"User+Data_Lv_key", Prefs::Type::String, "1,3,1,2"},
        {"User+Data_SaveStageID", Prefs::Type::Int, "4"},
        {"User+Data_StartPowerLv", Prefs::Type::Int, "5"},
        {"User+Data_StartStaminaLv", Prefs::Type::Int, "6"},
        {"User+Data_StartCoinLv", Prefs::Type::Int, "8"},
        {"User+Data_LastQuitDateTime", Prefs::Type::String, "2024-05-01 10:20:30"},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.key);
        Prefs::Type t{};
        ASSERT_TRUE(Prefs::GetType(e.key, t));
        // The type is compared on its own, because 3 stored as an int and 3 stored as a float
        // would give the same text.
        EXPECT_EQ(t, e.type);
        EXPECT_EQ(StoredText(e.key, e.type), e.value);
    }
    // A list lives only under its "_key" key; nothing else is written.
    EXPECT_FALSE(Prefs::HasKey("User+Data_Lv"));
    // Counting all the keys in the store catches an extra one that the table does not name: 14
    // fields must give exactly 14 keys. A field added to the record needs a row in the table too.
    int count = 0;
    Prefs::ForEach([&](const std::string&, Prefs::Type, int, float, const std::string&) { ++count; });
    EXPECT_EQ(count, static_cast<int>(expected.size()));
    // StaticSave flushes: nothing is left pending.
    EXPECT_FALSE(Prefs::HasPendingChanges());
}

TEST_F(UserRecords, SetDataDoesNotFlushButSaveDoes) {
    User::Data::StageID = 3;
    // Puts the values into the store but leaves them pending; SavePrefs is the step that flushes.
    // StaticSave does both, as the test before this one shows.
    User::Data::StaticSetData("");
    EXPECT_TRUE(Prefs::HasPendingChanges());
    User::Data::SavePrefs();
    EXPECT_FALSE(Prefs::HasPendingChanges());
}

TEST_F(UserRecords, SuffixGoesBetweenRecordAndField) {
    User::Data::StageID = 4;
    User::Data::StaticSave("slot2");
    EXPECT_EQ(Prefs::GetInt("User+Data_slot2_StageID"), 4);
    // The list's "_key" ending stays last, after the suffix and the field name.
    EXPECT_EQ(Prefs::GetString("User+Data_slot2_Lv_key"), "1,1,1,1");
    EXPECT_FALSE(Prefs::HasKey("User+Data_StageID"));

    User::ResetStatics();
    // The values saved for slot2 sit under keys of their own, so this load does not see them and
    // StageID keeps the 1 from the reset. Only the load that names slot2 brings back 4.
    User::Data::StaticLoad("");
    EXPECT_EQ(User::Data::StageID, 1);
    User::Data::StaticLoad("slot2");
    EXPECT_EQ(User::Data::StageID, 4);
}

TEST_F(UserRecords, LoadAndSaveWriteTheirLogLines) {
    User::Data::Lv = {1, 3, 1, 2};
    User::Data::StaticSave("");
    User::Data::StaticLoad("");
    EXPECT_TRUE(HasLog("info: save data key : User+Data_"));
    // The list is logged with its full key and the same comma-separated text that is stored.
    EXPECT_TRUE(HasLog("info: <color=yellow>User+Data_Lv_key, 1,3,1,2</color>"));
    EXPECT_TRUE(HasLog("info: load data key : User+Data_"));
}

// ---------------------------------------------------------------------------------------------
// Round trips through the file

TEST_F(UserRecords, EveryFieldSurvivesARestart) {
    // The values differ from the initial ones, and the fractions 0.25 and 7.5 are exact in binary,
    // so comparing floats with == is fair here.
    User::Data::Coin = 1234.0f;
    User::Data::GachaCoin = 0.25f;
    User::Data::StageID = 42;
    User::Data::BonusProgress = -3;
    User::Data::HighScore = 7.5f;
    User::Data::IsSoundActive = false;
    User::Data::IsVibrationActive = false;
    User::Data::QuestionID = 321;
    User::Data::Lv = {1, 3, 1, 2};
    User::Data::SaveStageID = 11;
    User::Data::StartPowerLv = 2;
    User::Data::StartStaminaLv = 3;
    User::Data::StartCoinLv = 4;
    User::Data::LastQuitDateTime = "2024-05-01 10:20:30";
    User::Data::StaticSave("");
    Restart();
    ExpectNewPlayer(); // really forgotten before the load

    const std::vector<float>* lvObject = &User::Data::Lv;
    User::Data::StaticLoad("");
    EXPECT_EQ(User::Data::Coin, 1234.0f);
    EXPECT_EQ(User::Data::GachaCoin, 0.25f);
    EXPECT_EQ(User::Data::StageID, 42);
    EXPECT_EQ(User::Data::BonusProgress, -3);
    EXPECT_EQ(User::Data::HighScore, 7.5f);
    EXPECT_FALSE(User::Data::IsSoundActive);
    EXPECT_FALSE(User::Data::IsVibrationActive);
    EXPECT_EQ(User::Data::QuestionID, 321);
    EXPECT_EQ(User::Data::Lv, (std::vector<float>{1, 3, 1, 2}));
    EXPECT_EQ(&User::Data::Lv, lvObject);
    EXPECT_EQ(User::Data::SaveStageID, 11);
    EXPECT_EQ(User::Data::StartPowerLv, 2);
    EXPECT_EQ(User::Data::StartStaminaLv, 3);
    EXPECT_EQ(User::Data::StartCoinLv, 4);
    EXPECT_EQ(User::Data::LastQuitDateTime, "2024-05-01 10:20:30");
    // Usable values load without a warning. That includes the BonusProgress of -3, which is not
    // raised to 0 as a negative coin count or question would be.
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(UserRecords, CoinsAddedWithoutASaveAreWrittenByTheNextSave) {
    User::Data::Coin += 40.0f; // the reward action adds coins and does not save
    // Both changes start from the initial values, 1 and 0, so the reload must give stage 2 and 40
    // coins. The save writes the whole record, which is why the coins go along with the stage.
    User::Data::StageID += 1;
    User::Data::StaticSave("");
    Restart();
    User::Data::StaticLoad("");
    EXPECT_EQ(User::Data::StageID, 2);
    EXPECT_EQ(User::Data::Coin, 40.0f);
    EXPECT_EQ(Prefs::GetFloat("User+Data_Coin"), 40.0f);
}

TEST_F(UserRecords, AbsentKeysLeaveCurrentValues) {
    // The one stored key shows that the load did run; the fields without a key keep what memory
    // held, not their defaults.
    Prefs::SetInt("User+Data_QuestionID", 6);
    User::Data::StageID = 5;
    User::Data::Lv = {2, 2, 2, 2};
    User::Data::StaticLoad("");
    EXPECT_EQ(User::Data::StageID, 5);
    EXPECT_EQ(User::Data::Lv, (std::vector<float>{2, 2, 2, 2}));
    EXPECT_EQ(User::Data::QuestionID, 6);
}

TEST_F(UserRecords, EmptyLevelListLoadsAsFourFirstLevelsAndItsViewsWork) {
    // The title reads four levels by index: an empty list would throw there.
    Prefs::SetString("User+Data_Lv_key", "");
    User::Data::StaticLoad("");
    EXPECT_EQ(User::Data::Lv, (std::vector<float>{1, 1, 1, 1}));
    EXPECT_EQ(User::Data::CoinLv(), 1);
    EXPECT_NO_THROW(User::Data::MoneyNum(5));
    // The mended list is reported once as a whole, not once for each level filled in.
    EXPECT_EQ(Warnings(), 1);
}

TEST_F(UserRecords, TheLevelViewsOfAListTooShortInMemoryThrow) {
    // A load fills a short list up to four levels, but nothing mends one that is shortened in
    // memory. The views check the index, so both the getter and the setter throw instead of
    // reaching past the end.
    User::Data::Lv.clear();
    EXPECT_THROW(User::Data::CoinLv(), std::out_of_range);
    EXPECT_THROW(User::Data::MoneyNum(5), std::out_of_range);
}

struct FlagCase {
    int stored;
    bool expected;
};

TEST_F(UserRecords, BoolReadsAnyNonZeroIntegerAsTrue) {
    for (const FlagCase c : {FlagCase{0, false}, FlagCase{1, true}, FlagCase{7, true}, FlagCase{-1, true}}) {
        SCOPED_TRACE(c.stored);
        // Starts from the opposite of the expected value, so a load that left the flag alone would
        // fail.
        User::Data::IsVibrationActive = !c.expected;
        Prefs::SetInt("User+Data_IsVibrationActive", c.stored);
        User::Data::StaticLoad("");
        EXPECT_EQ(User::Data::IsVibrationActive, c.expected);
    }
}

// ---------------------------------------------------------------------------------------------
// Damaged stored values fall back to the new player's value, with one warning, and the load goes on.

struct DamageCase {
    std::string name;
    std::function<void()> store;       // writes the damaged value
    std::function<void()> spoil;       // puts a non-default value in memory first
    std::function<bool()> isDefault;   // the field holds its initial value again
    std::string key;                   // named in the warning
};

// This text is also the test's suffix through PrintToStringParamName, so each name must be unique
// in its suite and made of letters, digits and underscores.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class DamagedValue : public UserRecords, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedValue, FallsBackToTheDefaultWithOneWarning) {
    const DamageCase& c = GetParam();
    // Memory is spoiled before the load so that a default afterwards proves the fallback. In
    // IntHoldingText, StageID is 9 in memory and "seven" in the store, and must end as 1; a load
    // that merely skipped the key would leave 9.
    c.spoil();
    c.store();
    Prefs::SetInt("User+Data_QuestionID", 77); // a sound field after every damaged one
    User::Data::StaticLoad("");
    EXPECT_TRUE(c.isDefault());
    EXPECT_EQ(User::Data::QuestionID, 77);
    ASSERT_EQ(Warnings(), 1);
    EXPECT_TRUE(HasLog(c.key));
}

// Each case stores a type the field does not take, and none is converted halfway. The 2.5 under
// SaveStageID gives the default -1, not 2, and the integer 3 under the level list gives four ones,
// not a list that starts with 3.
INSTANTIATE_TEST_SUITE_P(
    Records, DamagedValue,
    ::testing::Values(
        DamageCase{"IntHoldingText", [] { Prefs::SetString("User+Data_StageID", "seven"); },
                   [] { User::Data::StageID = 9; }, [] { return User::Data::StageID == 1; }, "User+Data_StageID"},
        DamageCase{"IntHoldingFloat", [] { Prefs::SetFloat("User+Data_SaveStageID", 2.5f); },
                   [] { User::Data::SaveStageID = 3; }, [] { return User::Data::SaveStageID == -1; },
                   "User+Data_SaveStageID"},
        DamageCase{"FloatHoldingText", [] { Prefs::SetString("User+Data_Coin", "lots"); },
                   [] { User::Data::Coin = 50; }, [] { return User::Data::Coin == 0.0f; }, "User+Data_Coin"},
        DamageCase{"BoolHoldingText", [] { Prefs::SetString("User+Data_IsVibrationActive", "off"); },
                   [] { User::Data::IsVibrationActive = false; }, [] { return User::Data::IsVibrationActive; },
                   "User+Data_IsVibrationActive"},
        DamageCase{"StringHoldingInt", [] { Prefs::SetInt("User+Data_LastQuitDateTime", 5); },
                   [] { User::Data::LastQuitDateTime = "x"; },
                   [] { return User::Data::LastQuitDateTime == User::Data::DEFAULT_QUIT_DATE_TIME; },
                   "User+Data_LastQuitDateTime"},
        DamageCase{"ListHoldingInt", [] { Prefs::SetInt("User+Data_Lv_key", 3); },
                   [] { User::Data::Lv = {5}; }, [] { return User::Data::Lv == std::vector<float>{1, 1, 1, 1}; },
                   "User+Data_Lv_key"}),
    ::testing::PrintToStringParamName());

// ---------------------------------------------------------------------------------------------
// A list is read element by element: an element that does not parse reads as 0 (a level then
// rises to the lowest level, 1), the others keep their values and places, and a warning names
// the key and the unreadable text. What loaded is what the next save writes.

struct ListElementCase {
    std::string name;
    std::string key;
    std::string stored;
    // Checked twice, after the first load and again after the save and restart, so it must depend
    // only on the loaded fields.
    std::function<bool()> loaded;
    std::string savedBack; // the list text after a save of the loaded record
};

void PrintTo(const ListElementCase& c, std::ostream* os) { *os << c.name; }

class DamagedListElement : public UserRecords, public ::testing::WithParamInterface<ListElementCase> {};

TEST_P(DamagedListElement, CostsOnlyThatElement) {
    const ListElementCase& c = GetParam();
    // Each list starts with a single value found in none of the stored texts at that place, so
    // leftovers would show.
    User::Data::Lv = {5};
    User::ShopUnlockData::Type = {9};
    User::ShopUnlockData::Id = {9};
    // Partners for the unlock case: the types 2,?,4 must load as 2,0,4 beside the ids 5,6,7.
    Prefs::SetString("User+ShopUnlockData_Id_key", "5,6,7");
    Prefs::SetString(c.key, c.stored);
    Prefs::SetInt("User+Data_QuestionID", 77);
    User::Data::StaticLoad("");
    User::ShopUnlockData::StaticLoad("");
    EXPECT_TRUE(c.loaded());
    EXPECT_EQ(User::Data::QuestionID, 77);
    // Only a lower bound, unlike the exact counts in the other suites; the next check names the
    // line that has to be there, with the key and the stored text.
    EXPECT_GE(Warnings(), 1);
    EXPECT_TRUE(HasLog("warning: saved value of " + c.key + " (" + c.stored + ") has elements that are not numbers"));

    User::Data::StaticSave("");
    User::ShopUnlockData::StaticSave("");
    EXPECT_EQ(Prefs::GetString(c.key), c.savedBack);
    // Forgets the mended values in memory, so the second check reads what the save wrote.
    Restart();
    User::Data::StaticLoad("");
    User::ShopUnlockData::StaticLoad("");
    EXPECT_TRUE(c.loaded()) << "the mended list loads back the same";
}

// In "4,,3" the middle piece is unreadable and ends as 1, and the absent fourth level is filled
// with 1, which gives 4,1,3,1. In "2,5,7q,9" the piece 7q is rejected whole and becomes 1; its
// leading 7 is not used.
INSTANTIATE_TEST_SUITE_P(
    Records, DamagedListElement,
    ::testing::Values(
        ListElementCase{"LevelWithTextPiece", "User+Data_Lv_key", "1,x,3,2",
                        [] { return User::Data::Lv == std::vector<float>{1, 1, 3, 2}; }, "1,1,3,2"},
        ListElementCase{"LevelWithEmptyPiece", "User+Data_Lv_key", "4,,3",
                        [] { return User::Data::Lv == std::vector<float>{4, 1, 3, 1}; }, "4,1,3,1"},
        ListElementCase{"LevelWithTrailingJunk", "User+Data_Lv_key", "2,5,7q,9",
                        [] { return User::Data::Lv == std::vector<float>{2, 5, 1, 9}; }, "2,5,1,9"},
        // The two unlock lists are read in step: a damaged type keeps the other pairs together.
        ListElementCase{"UnlockTypeWithTextPiece", "User+ShopUnlockData_Type_key", "2,?,4",
                        [] {
                            // The 0 keeps the place of the unreadable type, so 4 stays at index 2
                            // beside id 7. Dropping the piece would move 4 to index 1 and pair it
                            // with id 6, unlocking a different item.
                            return User::ShopUnlockData::Type == std::vector<float>{2, 0, 4} &&
                                   User::ShopUnlockData::IsUnlock(2, 5) && User::ShopUnlockData::IsUnlock(4, 7);
                        },
                        "2,0,4"}),
    ::testing::PrintToStringParamName());

// ---------------------------------------------------------------------------------------------
// Hostile stored values of the right type: a number the game cannot use is brought into range with
// one warning naming the key and both values; a usable one loads as stored, without a word.

struct RangeCase {
    std::string name;
    std::function<void()> store;
    std::function<bool()> loaded; // the field holds what the load should leave
    // The exact number expected; 0 marks a value that must load as stored.
    int warnings;
    // Text that must appear in the log, looked for only when a warning is expected. It can be the
    // key, the key with the stored value, or the mended list as in "using 2,3,1,1".
    std::string key;
};

void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }

class HostileValue : public UserRecords, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(HostileValue, IsBroughtIntoRangeWithOneWarning) {
    const RangeCase& c = GetParam();
    c.store();
    User::Data::StaticLoad("");
    EXPECT_TRUE(c.loaded());
    ASSERT_EQ(Warnings(), c.warnings);
    if (c.warnings > 0) EXPECT_TRUE(HasLog(c.key));
    // What was brought into range is what the next save writes back.
    User::Data::StaticSave("");
    // The log survives the restart, so an unchanged count after the second load means that load
    // added no warning of its own.
    Restart();
    User::Data::StaticLoad("");
    EXPECT_TRUE(c.loaded());
    EXPECT_EQ(Warnings(), c.warnings) << "the mended value loads without a word";
}

constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();
// Where an infinite coin count ends up. 1e30 is smaller than this and finite, so it stays as it
// is.
constexpr float kFloatMax = std::numeric_limits<float>::max();

// The cases pin the limits: a stage is at least 1, a question and both coin counts at least 0, and
// a level lies between 1 and 1000000. NaN goes to the lowest value, 0 for coins and 1 for a level.
// The highest int is kept for stage and question. "0,-3,2,1" becomes 1,1,2,1 with one warning
// although two levels change, and a list longer than four is not cut.
INSTANTIATE_TEST_SUITE_P(
    Records, HostileValue,
    ::testing::Values(
        RangeCase{"StageNegative", [] { Prefs::SetInt("User+Data_StageID", -5); },
                  [] { return User::Data::StageID == 1; }, 1, "User+Data_StageID (-5)"},
        RangeCase{"StageZero", [] { Prefs::SetInt("User+Data_StageID", 0); }, [] { return User::Data::StageID == 1; },
                  1, "User+Data_StageID (0)"},
        RangeCase{"StageLowest", [] { Prefs::SetInt("User+Data_StageID", kIntMin); },
                  [] { return User::Data::StageID == 1; }, 1, "User+Data_StageID"},
        RangeCase{"StageHighest", [] { Prefs::SetInt("User+Data_StageID", kIntMax); },
                  [] { return User::Data::StageID == kIntMax; }, 0, ""},
        RangeCase{"QuestionNegative", [] { Prefs::SetInt("User+Data_QuestionID", -1); },
                  [] { return User::Data::QuestionID == 0; }, 1, "User+Data_QuestionID (-1)"},
        RangeCase{"QuestionHighest", [] { Prefs::SetInt("User+Data_QuestionID", kIntMax); },
                  [] { return User::Data::QuestionID == kIntMax; }, 0, ""},
        RangeCase{"QuestionText", [] { Prefs::SetString("User+Data_QuestionID", "12abc"); },
                  [] { return User::Data::QuestionID == 0; }, 1, "User+Data_QuestionID"},
        RangeCase{"CoinNegative", [] { Prefs::SetFloat("User+Data_Coin", -10.0f); },
                  [] { return User::Data::Coin == 0.0f; }, 1, "User+Data_Coin (-10)"},
        RangeCase{"CoinNaN", [] { Prefs::SetFloat("User+Data_Coin", std::numeric_limits<float>::quiet_NaN()); },
                  [] { return User::Data::Coin == 0.0f; }, 1, "User+Data_Coin"},
        RangeCase{"CoinInfinite", [] { Prefs::SetFloat("User+Data_Coin", std::numeric_limits<float>::infinity()); },
                  [] { return User::Data::Coin == kFloatMax; }, 1, "User+Data_Coin"},
        RangeCase{"CoinHuge", [] { Prefs::SetFloat("User+Data_Coin", 1e30f); },
                  [] { return User::Data::Coin == 1e30f; }, 0, ""},
        RangeCase{"CoinAsInt", [] { Prefs::SetInt("User+Data_Coin", -3); }, [] { return User::Data::Coin == 0.0f; },
                  1, "User+Data_Coin (-3)"},
        RangeCase{"GachaCoinNegative", [] { Prefs::SetFloat("User+Data_GachaCoin", -1.0f); },
                  [] { return User::Data::GachaCoin == 0.0f; }, 1, "User+Data_GachaCoin"},
        RangeCase{"LevelsBelowOne", [] { Prefs::SetString("User+Data_Lv_key", "0,-3,2,1"); },
                  [] { return User::Data::Lv == std::vector<float>{1, 1, 2, 1}; }, 1, "User+Data_Lv_key (0,-3,2,1)"},
        RangeCase{"LevelHuge", [] { Prefs::SetString("User+Data_Lv_key", "1e30,2,3,4"); },
                  [] { return User::Data::Lv == std::vector<float>{1000000, 2, 3, 4}; }, 1, "User+Data_Lv_key"},
        RangeCase{"LevelNaN", [] { Prefs::SetString("User+Data_Lv_key", "nan,2,3,4"); },
                  [] { return User::Data::Lv == std::vector<float>{1, 2, 3, 4}; }, 1, "User+Data_Lv_key"},
        RangeCase{"LevelsTooFew", [] { Prefs::SetString("User+Data_Lv_key", "2,3"); },
                  [] { return User::Data::Lv == std::vector<float>{2, 3, 1, 1}; }, 1, "using 2,3,1,1"},
        RangeCase{"LevelsMoreThanFour", [] { Prefs::SetString("User+Data_Lv_key", "1,2,3,4,5"); },
                  [] { return User::Data::Lv == std::vector<float>{1, 2, 3, 4, 5}; }, 0, ""},
        RangeCase{"EveryFieldAtOnce",
                  [] {
                      // Warnings are counted per field, so three bad fields give three. The key
                      // checks only the one for coins.
                      Prefs::SetInt("User+Data_StageID", -1);
                      Prefs::SetInt("User+Data_QuestionID", -1);
                      Prefs::SetFloat("User+Data_Coin", -1.0f);
                  },
                  [] { return User::Data::StageID == 1 && User::Data::QuestionID == 0 && User::Data::Coin == 0.0f; }, 3,
                  "User+Data_Coin"}),
    ::testing::PrintToStringParamName());

// ---------------------------------------------------------------------------------------------
// Level views and resets

struct LevelView {
    const char* name;
    size_t index;
    // Getter and setter share a name in User::Data, and the types of these two pointers choose the
    // overload when the table below is filled.
    int32_t (*get)();
    void (*set)(int32_t);
};

TEST_F(UserRecords, LevelViewsReadAndWriteTheirIndex) {
    const LevelView views[] = {
        {"MoneyNum", 0, &User::Data::MoneyNum, &User::Data::MoneyNum},
        {"Merge", 1, &User::Data::Merge, &User::Data::Merge},
        {"CoinLv", 2, &User::Data::CoinLv, &User::Data::CoinLv},
        {"MapLv", 3, &User::Data::MapLv, &User::Data::MapLv},
    };
    for (const LevelView& v : views) {
        SCOPED_TRACE(v.name);
        // Set afresh for each view, so what the previous one wrote cannot show up in the
        // comparison.
        User::Data::Lv = {1, 1, 1, 1};
        v.set(6);
        std::vector<float> expected = {1, 1, 1, 1};
        expected[v.index] = 6;
        EXPECT_EQ(User::Data::Lv, expected);
        // Levels are stored as floats and the views drop the fraction toward zero: 2.9 reads as 2,
        // and -1.5 as -1 where rounding down would give -2.
        User::Data::Lv[v.index] = 2.9f;
        EXPECT_EQ(v.get(), 2);
        User::Data::Lv[v.index] = -1.5f;
        EXPECT_EQ(v.get(), -1);
    }
}

TEST_F(UserRecords, ResetDataTouchesOnlyCoinsAndLevels) {
    User::Data::Coin = 30;
    // Only two levels, so the reset has to restore all four entries and not just set the present
    // ones to 1.
    User::Data::Lv = {4, 5};
    User::Data::StageID = 8;
    User::Data::ResetData();
    EXPECT_EQ(User::Data::Coin, 0.0f);
    EXPECT_EQ(User::Data::Lv, (std::vector<float>{1, 1, 1, 1}));
    EXPECT_EQ(User::Data::StageID, 8);
    // The reset changes memory alone; nothing reaches the store until a save.
    EXPECT_FALSE(Prefs::HasKey("User+Data_Coin"));
}

// ---------------------------------------------------------------------------------------------
// Shop unlocks

TEST_F(UserRecords, UnlockIsRememberedAcrossARestart) {
    EXPECT_FALSE(User::ShopUnlockData::IsUnlock(2, 5));
    // Saves by itself: the stored lists are checked below without a StaticSave, and the restart
    // finds them.
    User::ShopUnlockData::Unlock(2, 5);
    User::ShopUnlockData::Unlock(0, 1);
    EXPECT_TRUE(User::ShopUnlockData::IsUnlock(2, 5));
    // The order of the arguments counts: type first, then id.
    EXPECT_FALSE(User::ShopUnlockData::IsUnlock(5, 2));
    EXPECT_FALSE(User::ShopUnlockData::IsUnlock(2, 1)); // both of one entry must match
    // The two lists run in step. Index 0 holds type 2 with id 5, and index 1 holds type 0 with id
    // 1.
    EXPECT_EQ(Prefs::GetString("User+ShopUnlockData_Type_key"), "2,0");
    EXPECT_EQ(Prefs::GetString("User+ShopUnlockData_Id_key"), "5,1");

    Restart();
    EXPECT_FALSE(User::ShopUnlockData::IsUnlock(2, 5));
    User::Data::StaticLoad("");
    User::ShopUnlockData::StaticLoad("");
    EXPECT_TRUE(User::ShopUnlockData::IsUnlock(2, 5));
    EXPECT_TRUE(User::ShopUnlockData::IsUnlock(0, 1));
}

TEST_F(UserRecords, IsUnlockLooksOnlyWhereBothListsHaveEntries) {
    // Type 3 sits at index 1, where Id has no entry. The search ends with the shorter list, so 3
    // is neither matched with the 4 at index 0 nor looked up past the end of Id.
    User::ShopUnlockData::Type = {1, 3};
    User::ShopUnlockData::Id = {4};
    EXPECT_TRUE(User::ShopUnlockData::IsUnlock(1, 4));
    EXPECT_FALSE(User::ShopUnlockData::IsUnlock(3, 4));
}

} // namespace usertest
