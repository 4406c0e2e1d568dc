/*
 * Drives the static key-value store Prefs through real SQLite files and checks what survives
 * saving, reopening, a full disk, damaged input and a killed process. The store is shared by the
 * whole process, so the fixture resets it before and after each test and gives the test a folder
 * of its own. A typical test opens the store, sets values, calls Save, then reopens either cleanly
 * or after a reset that throws away pending changes, and compares what comes back. Messages from
 * the store land in a list, so tests can check both their wording and their number. Two tests fork
 * a child process and read its findings through a pipe.
 */
#include "engine/prefs/Prefs.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/FileSizeLimit.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using engine::Prefs;

namespace {

// A missing file reads as an empty string, because a stream that failed to open yields no
// characters. Comparing the result with non-empty content therefore also proves that the file
// exists.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream closes when the function returns, so the bytes are with the file system before the
// caller opens the store on them. Existing content is replaced, not appended to.
void WriteFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Each test gets its own folder and a clean store; messages are collected instead of printed.
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::ResetStatics();
        _dir = cstest::TempDir("prefs").string();
        // A fatal failure in SetUp skips the test body. With an empty folder name, _path would be
        // a bare relative "store.db" and the test would write into the working directory.
        ASSERT_FALSE(_dir.empty());
        _path = (_dir / "store.db").string();
        CaptureMessages();
    }

    // The reset comes first so that the store lets go of its files, and of the sink that points at
    // this fixture, before either disappears. The error_code overload keeps a failed removal from
    // throwing out of TearDown.
    void TearDown() override {
        Prefs::ResetStatics();
        std::error_code ec;
        fs::remove_all(_dir, ec);
    }

    // ResetStatics also forgets the sink, so tests that reset mid-way call this again.
    void CaptureMessages() {
        // The lambda holds a plain pointer to the fixture, so the sink must not outlive the test;
        // the reset in TearDown sees to that.
        Prefs::SetMessageSink([this](const std::string& m) { _messages.push_back(m); });
    }

    // Takes the clean route: Close flushes what is pending, so values set without a Save are on
    // disk too. Use CrashAndReopen to test what Save alone achieved.
    Prefs::OpenStatus Reopen() {
        Prefs::Close();
        return Prefs::Open(_path).status;
    }

    // Simulates the process ending without a flush, then a new run opening the store.
    Prefs::OpenStatus CrashAndReopen() {
        Prefs::ResetStatics();
        // This has to come before Open, or a message that Open sends would be missed.
        CaptureMessages();
        return Prefs::Open(_path).status;
    }

    // Lists the merged view, pending changes included, in key order, so results can be compared
    // with a sorted list directly.
    std::vector<std::string> Keys() {
        std::vector<std::string> keys;
        Prefs::ForEach([&](const std::string& k, Prefs::Type, int, float, const std::string&) { keys.push_back(k); });
        return keys;
    }

    fs::path _dir;
    std::string _path;
    // CrashAndReopen does not empty this list, so the counts that tests check cover everything
    // since SetUp unless the test clears it.
    std::vector<std::string> _messages;
};

// ---------------------------------------------------------------------------------------------
// Reading and writing values

TEST_F(PrefsTest, AbsentKeyGivesDefault) {
    ASSERT_EQ(Prefs::Open(_path).status, Prefs::OpenStatus::Fresh);
    EXPECT_EQ(Prefs::GetInt("missing"), 0);
    // Each getter is tried with and without a default; leaving it out gives 0, 0.0f or an empty
    // string.
    EXPECT_EQ(Prefs::GetInt("missing", -7), -7);
    EXPECT_EQ(Prefs::GetFloat("missing"), 0.0f);
    EXPECT_EQ(Prefs::GetFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(Prefs::GetString("missing"), "");
    EXPECT_EQ(Prefs::GetString("missing", "dflt"), "dflt");
    EXPECT_FALSE(Prefs::HasKey("missing"));
    Prefs::Type t{};
    EXPECT_FALSE(Prefs::GetType("missing", t));
}

// What each getter returns for a key of each type; defaults are chosen to differ from every value.
TEST_F(PrefsTest, GettersFollowTypeRules) {
    // There is no Open here: type rules hold for the in-memory store as well, so this test needs
    // no file.
    Prefs::SetInt("i", 42);
    Prefs::SetFloat("f", 1.25f);
    Prefs::SetString("s", "text");
    // One row per stored type, giving what each getter should return when called with the defaults
    // -1, -1.0f and "def". The only conversion is from int to float: 42 reads as 42.0f, while
    // 1.25f read as an int gives the default instead of 1, and strings convert in neither
    // direction.
    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        std::string asString;
    };
    const Case cases[] = {
        {"i", 42, 42.0f, "def"},
        {"f", -1, 1.25f, "def"},
        {"s", -1, -1.0f, "text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(Prefs::GetInt(c.key, -1), c.asInt);
        EXPECT_EQ(Prefs::GetFloat(c.key, -1.0f), c.asFloat);
        EXPECT_EQ(Prefs::GetString(c.key, "def"), c.asString);
        EXPECT_TRUE(Prefs::HasKey(c.key));
    }
    // Large ints convert with float rounding, as a plain cast would.
    Prefs::SetInt("big", std::numeric_limits<int>::max());
    // A float has 24 significant bits, so 2147483647 becomes 2147483648.0f. Both sides go through
    // the same rounding, which makes an exact comparison valid.
    EXPECT_EQ(Prefs::GetFloat("big"), static_cast<float>(std::numeric_limits<int>::max()));
}

TEST_F(PrefsTest, SettingAnotherTypeReplacesValueAndType) {
    ASSERT_TRUE(Prefs::Open(_path).Ok());
    Prefs::SetInt("k", 5);
    Prefs::SetString("k", "five");
    Prefs::Type t{};
    ASSERT_TRUE(Prefs::GetType("k", t));
    EXPECT_EQ(t, Prefs::Type::String);
    // The old int 5 must not shine through once the key holds a string, so the getter falls back
    // to its default.
    EXPECT_EQ(Prefs::GetInt("k", -1), -1);
    EXPECT_EQ(Prefs::GetString("k"), "five");
    ASSERT_TRUE(Prefs::Save());

    // The key is already in the file as a string at this point, so this save has to change the
    // type of a stored row rather than add a new one.
    Prefs::SetFloat("k", 0.5f);
    ASSERT_TRUE(Prefs::Save());
    ASSERT_EQ(Reopen(), Prefs::OpenStatus::Opened);
    ASSERT_TRUE(Prefs::GetType("k", t));
    EXPECT_EQ(t, Prefs::Type::Float);
    EXPECT_EQ(Prefs::GetFloat("k"), 0.5f);
    EXPECT_EQ(Prefs::GetString("k", "gone"), "gone");
    // A single entry shows that the three sets replaced one another instead of leaving a row for
    // each type.
    EXPECT_EQ(Keys(), std::vector<std::string>{"k"});
}

TEST_F(PrefsTest, ValuesRoundTripThroughTheFile) {
    const std::vector<std::string> strings = {
        "",
        "it's \"quoted\" and \\backslashed\\",
        "'); DROP TABLE prefs;--",
        "Robert'); DELETE FROM prefs WHERE 1=1; --",
        "\xE3\x82\xAB\xE3\x83\xB3\xE3\x83\x8B\xE3\x83\xB3\xE3\x82\xB0 \xF0\x9F\x93\x9D caf\xC3\xA9",
        "line1\nline2\ttab",
        std::string(100000, 'x'),
    };
    const int ints[] = {0, 1, -1, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
    // Covers both zeros, a value that decimal text cannot carry without care, the extremes of the
    // range, the smallest subnormal and both infinities.
    const float floats[] = {0.0f, -0.0f, 0.1f, -3.5e-38f, std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};

    ASSERT_TRUE(Prefs::Open(_path).Ok());
    for (size_t n = 0; n < strings.size(); ++n) {
        // The same hostile text serves as a key too.
        Prefs::SetString("s" + std::to_string(n), strings[n]);
        // Only the first 64 bytes go into the key, which keeps the 100000-character string from
        // becoming a huge key. The suffix keeps the key for the empty string from being empty
        // itself.
        Prefs::SetInt(strings[n].substr(0, 64) + "#key", static_cast<int>(n));
    }
    for (size_t n = 0; n < std::size(ints); ++n) {
        Prefs::SetInt("i" + std::to_string(n), ints[n]);
    }
    for (size_t n = 0; n < std::size(floats); ++n) {
        Prefs::SetFloat("f" + std::to_string(n), floats[n]);
    }
    // NaN stays out of the array because it never equals itself and needs isnan below. SQLite also
    // turns a bound NaN into NULL, so it cannot simply be stored like the other floats in a column
    // that is NOT NULL.
    Prefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    ASSERT_TRUE(Prefs::Save());
    ASSERT_EQ(Reopen(), Prefs::OpenStatus::Opened);

    for (size_t n = 0; n < strings.size(); ++n) {
        SCOPED_TRACE(n);
        // The default "absent" tells a stored empty string apart from a key that was lost.
        EXPECT_EQ(Prefs::GetString("s" + std::to_string(n), "absent"), strings[n]);
        EXPECT_EQ(Prefs::GetInt(strings[n].substr(0, 64) + "#key", -1), static_cast<int>(n));
    }
    for (size_t n = 0; n < std::size(ints); ++n) {
        EXPECT_EQ(Prefs::GetInt("i" + std::to_string(n), 12345), ints[n]);
    }
    for (size_t n = 0; n < std::size(floats); ++n) {
        const float got = Prefs::GetFloat("f" + std::to_string(n), 12345.0f);
        EXPECT_EQ(got, floats[n]) << n;
        // 0.0f == -0.0f is true, so the comparison above would accept a lost sign; signbit catches
        // it.
        EXPECT_EQ(std::signbit(got), std::signbit(floats[n])) << n;
    }
    EXPECT_TRUE(std::isnan(Prefs::GetFloat("nan")));
    // 7 strings with 2 keys each, 5 ints, 8 floats and the NaN make 28 keys. A smaller count would
    // mean that two keys had collided.
    EXPECT_EQ(Keys().size(), strings.size() * 2 + std::size(ints) + std::size(floats) + 1);
}

// ---------------------------------------------------------------------------------------------
// Pending changes and flushing

TEST_F(PrefsTest, ChangesArePendingUntilSaved) {
    ASSERT_TRUE(Prefs::Open(_path).Ok());
    Prefs::SetInt("saved", 1);
    Prefs::SetString("doomed", "x");
    ASSERT_TRUE(Prefs::Save());
    EXPECT_FALSE(Prefs::HasPendingChanges());

    Prefs::SetInt("saved", 2);       // unsaved change
    Prefs::SetInt("unsaved", 3);     // unsaved create
    Prefs::DeleteKey("doomed");      // unsaved delete
    EXPECT_TRUE(Prefs::HasPendingChanges());
    EXPECT_EQ(Prefs::GetInt("saved"), 2); // visible at once
    EXPECT_FALSE(Prefs::HasKey("doomed"));

    // The reset drops the update, the create and the delete together, so the store must come back
    // exactly as the first Save left it.
    ASSERT_EQ(CrashAndReopen(), Prefs::OpenStatus::Opened);
    EXPECT_EQ(Prefs::GetInt("saved"), 1);
    EXPECT_FALSE(Prefs::HasKey("unsaved"));
    EXPECT_EQ(Prefs::GetString("doomed"), "x");

    // The same kinds of change again, this time saved. Ending with a crash rather than Close shows
    // that Save alone is enough to make them last.
    Prefs::DeleteKey("doomed");
    Prefs::SetInt("saved", 2);
    ASSERT_TRUE(Prefs::Save());
    ASSERT_EQ(CrashAndReopen(), Prefs::OpenStatus::Opened);
    EXPECT_EQ(Prefs::GetInt("saved"), 2);
    EXPECT_FALSE(Prefs::HasKey("doomed"));
}

TEST_F(PrefsTest, DeleteOfAbsentKeyChangesNothing) {
    ASSERT_TRUE(Prefs::Open(_path).Ok());
    Prefs::SetInt("a", 1);
    ASSERT_TRUE(Prefs::Save());
    Prefs::DeleteKey("nope");
    // Deleting a key that is not there must not count as a change, otherwise the next flush would
    // write for nothing.
    EXPECT_FALSE(Prefs::HasPendingChanges());
    EXPECT_EQ(Keys(), std::vector<std::string>{"a"});
    ASSERT_TRUE(Prefs::Save());
    ASSERT_EQ(Reopen(), Prefs::OpenStatus::Opened);
    EXPECT_EQ(Prefs::GetInt("a"), 1);
}

TEST_F(PrefsTest, DeleteAllIsPendingAndLaterSetsSurviveIt) {
    ASSERT_TRUE(Prefs::Open(_path).Ok());
    Prefs::SetInt("a", 1);
    Prefs::SetInt("b", 2);
    ASSERT_TRUE(Prefs::Save());

    // First half: DeleteAll empties the view at once but is only pending, so a crash brings both
    // keys back.
    Prefs::DeleteAll();
    EXPECT_TRUE(Keys().empty());
    ASSERT_EQ(CrashAndReopen(), Prefs::OpenStatus::Opened);
    EXPECT_EQ(Keys(), (std::vector<std::string>{"a", "b"}));

    Prefs::DeleteAll();
    // Second half: the flush must clear the old rows before it writes the new ones. In the other
    // order "c" would be wiped along with "a" and "b".
    Prefs::SetInt("c", 3);
    ASSERT_TRUE(Prefs::Save());
    ASSERT_EQ(Reopen(), Prefs::OpenStatus::Opened);
    EXPECT_EQ(Keys(), std::vector<std::string>{"c"});
}

TEST_F(PrefsTest, CloseFlushesAndIsSafeTwice) {
    ASSERT_TRUE(Prefs::Open(_path).Ok());
    EXPECT_TRUE(Prefs::IsOpen());
    EXPECT_EQ(Prefs::Path(), _path);
    Prefs::SetString("k", "v");
    // Save is not called in this test, so finding "v" after the next Open proves that Close did
    // the writing.
    Prefs::Close();
    EXPECT_FALSE(Prefs::IsOpen());
    EXPECT_FALSE(Prefs::HasKey("k")); // closed: back to an empty in-memory store
    Prefs::Close();
    ASSERT_EQ(Prefs::Open(_path).status, Prefs::OpenStatus::Opened);
    EXPECT_EQ(Prefs::GetString("k"), "v");
    EXPECT_TRUE(_messages.empty());
}

TEST_F(PrefsTest, InMemoryWhenNotOpened) {
    EXPECT_FALSE(Prefs::IsOpen());
    Prefs::SetInt("a", 1);
    EXPECT_TRUE(Prefs::HasPendingChanges());
    // Without a file, Save has nothing to write: it reports success and clears the pending flag,
    // and the value stays readable until the reset.
    EXPECT_TRUE(Prefs::Save());
    EXPECT_FALSE(Prefs::HasPendingChanges());
    EXPECT_EQ(Prefs::GetInt("a"), 1);
    Prefs::ResetStatics();
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_FALSE(fs::exists(_path));
}

TEST_F(PrefsTest, OpenOfUnusablePathFailsAndStaysInMemory) {
    fs::create_directory(_path); // a folder where the file should be
    // SQLite cannot use a folder as a database. Open must report this through both the result and
    // one message that names the path.
    const Prefs::OpenResult r = Prefs::Open(_path);
    EXPECT_EQ(r.status, Prefs::OpenStatus::Failed);
    EXPECT_FALSE(r.error.empty());
    EXPECT_FALSE(Prefs::IsOpen());
    ASSERT_EQ(_messages.size(), 1u);
    EXPECT_NE(_messages[0].find(_path), std::string::npos);
    EXPECT_TRUE(fs::is_directory(_path)); // a folder is never moved aside as "damaged"
    Prefs::SetInt("a", 1);
    // After a failed Open the store behaves as if it had never been opened, so Save succeeds in
    // memory and the caller can carry on.
    EXPECT_TRUE(Prefs::Save());
    EXPECT_EQ(Prefs::GetInt("a"), 1);
}

TEST_F(PrefsTest, OpenCreatesMissingFolders) {
    // SQLite creates a missing file but not missing folders, so the store has to make "a" and
    // "a/b" before it opens the database.
    const std::string nested = (_dir / "a" / "b" / "store.db").string();
    ASSERT_EQ(Prefs::Open(nested).status, Prefs::OpenStatus::Fresh);
    Prefs::SetInt("x", 9);
    ASSERT_TRUE(Prefs::Save());
    Prefs::Close();
    ASSERT_EQ(Prefs::Open(nested).status, Prefs::OpenStatus::Opened);
    EXPECT_EQ(Prefs::GetInt("x"), 9);
}

// A write that the file system refuses (here: past the process's file-size limit, which behaves like a
// full disk) must leave the changes pending so that a later Save can still write them.
TEST_F(PrefsTest, FailedSaveKeepsChangesPending) {
    // Save() with the file-size limit lowered for just that call; restores the limit and the signal.
    auto saveWithTinyDisk = []() {
        rlimit old{};
        EXPECT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
        // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise
        // the soft one again afterwards without special rights.
        rlimit tight = old;
        tight.rlim_cur = 256 * 1024;
        // Writing past the limit raises SIGXFSZ, whose default action ends the process. With the
        // signal ignored, the write fails with an error that SQLite can report.
        auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
        const bool saved = Prefs::Save();
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        return saved;
    };
    // 1048576 bytes, four times the lowered limit of 262144, so this value cannot fit in the file
    // while the limit holds.
    const std::string big(1 << 20, 'b');

    ASSERT_TRUE(Prefs::Open(_path).Ok());
    Prefs::SetInt("small", 1);
    ASSERT_TRUE(Prefs::Save());

    Prefs::SetString("big", big);
    Prefs::SetInt("small", 2);
    EXPECT_FALSE(saveWithTinyDisk());
    EXPECT_TRUE(Prefs::HasPendingChanges());
    // The failed flush must not roll back memory: readers still see 2 while the file holds 1.
    EXPECT_EQ(Prefs::GetInt("small"), 2);
    ASSERT_EQ(_messages.size(), 1u);
    EXPECT_NE(_messages[0].find("stay pending"), std::string::npos) << _messages[0];

    // Nothing of the failed transaction reached the file.
    ASSERT_EQ(CrashAndReopen(), Prefs::OpenStatus::Opened);
    EXPECT_EQ(Prefs::GetInt("small"), 1);
    EXPECT_FALSE(Prefs::HasKey("big"));

    // A retry once there is room writes everything that stayed pending.
    Prefs::SetString("big", big);
    // The simulated crash dropped the pending changes, so both are set again before the retry is
    // tested.
    Prefs::SetInt("small", 2);
    EXPECT_FALSE(saveWithTinyDisk());
    // Nothing is set between the failed call and this one, so whatever gets written here can only
    // come from what stayed pending.
    EXPECT_TRUE(Prefs::Save());
    EXPECT_FALSE(Prefs::HasPendingChanges());
    ASSERT_EQ(Reopen(), Prefs::OpenStatus::Opened);
    EXPECT_EQ(Prefs::GetString("big"), big);
    EXPECT_EQ(Prefs::GetInt("small"), 2);
}

// A disk that stays full: the player is told once (one message, one call of the listener), every
// later flush tries again with everything still pending, and once there is room all of it is saved.
TEST_F(PrefsTest, AFullDiskIsReportedOnceAndSavingResumesWhenThereIsRoom) {
    ASSERT_TRUE(Prefs::Open(_path).Ok());
    std::vector<std::string> told;
    Prefs::SetSaveFailureListener([&told](const std::string& reason) { told.push_back(reason); });
    Prefs::SetInt("User+Data_StageID", 1);
    ASSERT_TRUE(Prefs::Save());
    // Starts the count from zero, so the numbers below cover the failing flushes and the recovery
    // only.
    _messages.clear();

    const std::string big(1 << 20, 'b');
    {
        // The limit lasts as long as this object, so the Save after the closing brace has room
        // again.
        cstest::FileSizeLimit disk(256 * 1024);
        ASSERT_TRUE(disk.Ok());
        // Three flushes fail in a row with stages 2, 3 and 4. Each must return false, yet only the
        // first may produce a message and a call of the listener.
        for (int stage = 2; stage <= 4; ++stage) {
            Prefs::SetInt("User+Data_StageID", stage);
            Prefs::SetString("big", big);
            EXPECT_FALSE(Prefs::Save());
        }
    }
    EXPECT_EQ(told.size(), 1u);
    ASSERT_EQ(_messages.size(), 1u) << "one warning however many flushes fail";
    EXPECT_NE(_messages[0].find(_path), std::string::npos);
    EXPECT_EQ(Prefs::GetInt("User+Data_StageID"), 4) << "the game plays on with what it has in memory";

    ASSERT_TRUE(Prefs::Save());
    // Recovery is announced by a second message, but the listener is for failures only and must
    // not be called again.
    EXPECT_EQ(told.size(), 1u);
    ASSERT_EQ(_messages.size(), 2u);
    EXPECT_NE(_messages[1].find("saved again"), std::string::npos) << _messages[1];
    ASSERT_EQ(CrashAndReopen(), Prefs::OpenStatus::Opened);
    EXPECT_EQ(Prefs::GetInt("User+Data_StageID"), 4);
    EXPECT_EQ(Prefs::GetString("big"), big);
}

// The WAL must not keep the size of a whole session's flushes (SQLite's default lets it sit at
// 4 MB); a checkpoint empties it without losing anything.
TEST_F(PrefsTest, TheWalStaysSmallAndACheckpointEmptiesIt) {
    ASSERT_TRUE(Prefs::Open(_path).Ok());
    // A value that does not change during the loop, there to show that checkpoints do not lose
    // older data.
    Prefs::SetString("EL_SentLogs", std::string(3000, 'e'));
    size_t largest = 0;
    for (int n = 0; n < 400; ++n) {
        Prefs::SetInt("User+Data_QuestionID", n);
        ASSERT_TRUE(Prefs::Save());
        // The size is taken after every flush, since a checkpoint may shrink the file and the last
        // size alone would hide the peak.
        largest = std::max<size_t>(largest, fs::file_size(_path + "-wal"));
    }
    // Each commit appends at least one whole page to the WAL. With 4096-byte pages, 400 flushes
    // would add more than 1.6 MB if the file were never reset, about ten times this bound.
    EXPECT_LE(largest, 160u * 1024u);
    ASSERT_TRUE(Prefs::Checkpoint());
    // The file must be cut to zero length. An ordinary SQLite checkpoint copies the pages back but
    // leaves the WAL at its old size.
    EXPECT_EQ(fs::file_size(_path + "-wal"), 0u);
    ASSERT_EQ(CrashAndReopen(), Prefs::OpenStatus::Opened);
    EXPECT_EQ(Prefs::GetInt("User+Data_QuestionID"), 399);
    EXPECT_EQ(Prefs::GetString("EL_SentLogs"), std::string(3000, 'e'));
}

// Records are saved whole; a field set to the value it already has must not make a flush write.
TEST_F(PrefsTest, SettingTheSameValueLeavesNothingPending) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        // The first action is saved to set a base; the second is the one under test, and pending
        // says whether it should leave something to flush.
        std::function<void()> first, second;
        bool pending;
    };
    // The float rows rule out a plain == as the test for "same value": NaN == NaN is false
    // although nothing changed, and 0.0f == -0.0f is true although the sign did. The type counts
    // as part of the value, and a delete followed by the same set still counts as a change.
    const std::vector<Case> cases = {
        {"same int", [] { Prefs::SetInt("k", 3); }, [] { Prefs::SetInt("k", 3); }, false},
        {"other int", [] { Prefs::SetInt("k", 3); }, [] { Prefs::SetInt("k", 4); }, true},
        {"same string", [] { Prefs::SetString("k", "a,b"); }, [] { Prefs::SetString("k", "a,b"); }, false},
        {"same float", [] { Prefs::SetFloat("k", 200.0f); }, [] { Prefs::SetFloat("k", 200.0f); }, false},
        {"the same NaN", [nan] { Prefs::SetFloat("k", nan); }, [nan] { Prefs::SetFloat("k", nan); }, false},
        {"0 then -0", [] { Prefs::SetFloat("k", 0.0f); }, [] { Prefs::SetFloat("k", -0.0f); }, true},
        {"int then the same number as float", [] { Prefs::SetInt("k", 1); }, [] { Prefs::SetFloat("k", 1.0f); }, true},
        {"deleted, then set back", [] { Prefs::SetInt("k", 1); }, [] { Prefs::DeleteKey("k"); Prefs::SetInt("k", 1); },
         true},
    };
    ASSERT_TRUE(Prefs::Open(_path).Ok());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.first();
        ASSERT_TRUE(Prefs::Save());
        c.second();
        EXPECT_EQ(Prefs::HasPendingChanges(), c.pending);
        ASSERT_TRUE(Prefs::Save());
        // Removes the key and saves, so that the next case does not start from the value this one
        // left behind.
        Prefs::DeleteKey("k");
        ASSERT_TRUE(Prefs::Save());
    }
}

// A data folder nothing may be written to (as a player without the rights sees it): a plain
// message that names the folder instead of SQLite's "unable to open database file", what the store
// held is loaded, and the game plays on in memory. Run in a child that is not root where need be,
// since root writes through the permission bits.
TEST_F(PrefsTest, AReadOnlyFolderIsNamedAndItsStoreIsStillRead) {
    struct Case {
        const char* what;
        bool withStore;
        int stage;
    };
    // The test's own folder must let the other user in.
    fs::permissions(_dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    for (const Case& c : {Case{"with a store from earlier", true, 7}, Case{"without a store", false, 0}}) {
        SCOPED_TRACE(c.what);
        const fs::path folder = _dir / (c.withStore ? "with" : "without");
        fs::create_directories(folder);
        const std::string path = (folder / "save.db").string();
        if (c.withStore) {
            ASSERT_TRUE(Prefs::Open(path).Ok());
            Prefs::SetInt("User+Data_StageID", c.stage);
            Prefs::Close(); // flushes; the WAL is folded in and removed
        }
        // Read and execute without write: files in the folder can be found and opened, but none
        // can be created, and that includes the -wal and -shm files SQLite wants beside the
        // database.
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
        // A failed expectation in the child would be lost with that process, so the child sends
        // its findings through this pipe and the parent does the checking.
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            // The group has to change before the user, because a process that has given up root
            // may no longer change its group. _exit ends the child without running the test
            // framework's cleanup or flushing output buffers copied from the parent.
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
            // Drops the sink inherited from the parent, which would fill the child's own copy of
            // _messages where the parent never sees it.
            Prefs::ResetStatics();
            std::string said;
            Prefs::SetMessageSink([&said](const std::string& m) { said += m + "\n"; });
            const Prefs::OpenResult r = Prefs::Open(path);
            Prefs::SetInt("User+Data_Coin", 5);
            const bool saved = Prefs::Save();
            // Status, stage and save result come first as plain numbers. The messages go last
            // because they contain spaces and line breaks.
            const std::string report = std::to_string(static_cast<int>(r.status)) + " " +
                                       std::to_string(Prefs::GetInt("User+Data_StageID")) + " " +
                                       std::to_string(saved) + " " + said;
            if (write(fds[1], report.data(), report.size()) != static_cast<ssize_t>(report.size())) _exit(91);
            _exit(0);
        }
        // The parent must close its copy of the write end, or the read loop below would never
        // reach end of file.
        close(fds[1]);
        std::string report;
        char buf[512];
        // Reads until the child has closed its end, and only then waits for it, so a long report
        // cannot leave the child stuck on a full pipe.
        for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) report.append(buf, static_cast<size_t>(n));
        close(fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // Write permission comes back before the next assertion, which may leave the test early;
        // TearDown could not empty the folder otherwise.
        fs::permissions(folder, fs::perms::owner_all);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;

        std::istringstream in(report);
        int statusCode = -1, stage = -1, saved = -1;
        in >> statusCode >> stage >> saved;
        std::string said;
        // Reading up to a NUL character takes everything that is left, line breaks included.
        std::getline(in, said, '\0');
        EXPECT_EQ(statusCode, static_cast<int>(Prefs::OpenStatus::ReadOnly)) << said;
        // 7 with the earlier store, which shows it was read, and 0 without one, which is just the
        // default of GetInt.
        EXPECT_EQ(stage, c.stage);
        EXPECT_EQ(saved, 1) << "in memory, a flush has nothing to fail at";
        EXPECT_NE(said.find("data folder " + folder.string() + " is read-only"), std::string::npos) << said;
        EXPECT_NE(said.find("progress will not be saved"), std::string::npos) << said;
        // A folder without write permission must not be mistaken for a damaged file.
        EXPECT_EQ(said.find("integrity check"), std::string::npos) << said;
        EXPECT_FALSE(fs::exists(path + "-wal"));
    }
}

// ---------------------------------------------------------------------------------------------
// Listing and dumping

TEST_F(PrefsTest, ForEachVisitsMergedViewInKeyOrder) {
    ASSERT_TRUE(Prefs::Open(_path).Ok());
    Prefs::SetInt("b", 1);
    Prefs::SetInt("gone", 1);
    ASSERT_TRUE(Prefs::Save());
    Prefs::SetString("a", "x"); // pending
    Prefs::SetFloat("c", 2.0f); // pending
    Prefs::DeleteKey("gone");   // pending delete

    std::vector<std::string> seen;
    Prefs::ForEach([&](const std::string& k, Prefs::Type t, int i, float f, const std::string& s) {
        std::ostringstream os;
        // Fields are key:type:int:float:string, and those that do not belong to the key's type are
        // 0 or empty. "b:0:1:0:" is thus an int with value 1, and "c:1:0:2:" a float with value 2.
        os << k << ':' << static_cast<int>(t) << ':' << i << ':' << f << ':' << s;
        seen.push_back(os.str());
        // This key sorts after "c", so a loop over live data would reach it and the list below
        // would have a fourth entry.
        Prefs::SetInt("zz-added-while-visiting", 1); // the visitor works on a snapshot
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"a:2:0:0:x", "b:0:1:0:", "c:1:0:2:"}));
    EXPECT_TRUE(Prefs::HasKey("zz-added-while-visiting"));
}

TEST_F(PrefsTest, DumpJsonLinesWritesOneObjectPerKey) {
    Prefs::SetInt("count", -3);
    Prefs::SetFloat("ratio", 0.1f);
    Prefs::SetFloat("n", std::numeric_limits<float>::quiet_NaN());
    Prefs::SetFloat("p", std::numeric_limits<float>::infinity());
    Prefs::SetFloat("q", -std::numeric_limits<float>::infinity());
    Prefs::SetString("say", "he said \"hi\"\n\xE2\x9C\x93");
    Prefs::SetString("bad-utf8", "\xFF\xFE");

    std::ostringstream out;
    Prefs::DumpJsonLines(out);
    std::istringstream in(out.str());
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) {
        // Checked on the raw text, because nlohmann::json sorts object members by name and the
        // written order is gone after parsing.
        EXPECT_EQ(line.rfind("{\"key\":", 0), 0u) << line; // key first, then type, then value
        lines.push_back(nlohmann::json::parse(line));
    }
    ASSERT_EQ(lines.size(), 7u);
    // Entries are in key order. JSON has no numbers for NaN and the infinities, so they appear as
    // strings, and each invalid byte turns into one U+FFFD, giving two for "\xFF\xFE".
    const nlohmann::json expected[] = {
        {{"key", "bad-utf8"}, {"type", "string"}, {"value", "\xEF\xBF\xBD\xEF\xBF\xBD"}},
        {{"key", "count"}, {"type", "int"}, {"value", -3}},
        {{"key", "n"}, {"type", "float"}, {"value", "nan"}},
        {{"key", "p"}, {"type", "float"}, {"value", "inf"}},
        {{"key", "q"}, {"type", "float"}, {"value", "-inf"}},
        {{"key", "ratio"}, {"type", "float"}, {"value", 0.1}},
        {{"key", "say"}, {"type", "string"}, {"value", "he said \"hi\"\n\xE2\x9C\x93"}},
    };
    for (size_t n = 0; n < lines.size(); ++n) {
        EXPECT_EQ(lines[n], expected[n]) << lines[n].dump();
    }
    // Widened to double, 0.1f would print as 0.10000000149011612. The dump must use the shortest
    // text that still names the same float.
    EXPECT_NE(out.str().find("\"value\":0.1}"), std::string::npos) << out.str();
}

// ---------------------------------------------------------------------------------------------
// Damaged files

struct GarbageCase {
    // The name becomes part of the test's name; make builds the file content and may use the given
    // folder for scratch files.
    const char* name;
    std::string (*make)(const std::string& dir);
};
// GoogleTest finds this by argument-dependent lookup and prints the name in its output instead of
// the raw bytes of the struct.
void PrintTo(const GarbageCase& c, std::ostream* os) { *os << c.name; }

std::string RandomBytes(const std::string&) {
    // The fixed seed gives the same bytes in each run, so a failure can be repeated.
    std::mt19937 rng(1234);
    std::string bytes(8192, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(rng() & 0xff);
    }
    return bytes;
}

std::string TextFile(const std::string&) { return "volume=7\nname=player one\n"; }

// A sound SQLite database of some other program.
std::string ForeignDatabase(const std::string& dir) {
    // Built by SQLite itself under a side name, then read back after closing. Such a file passes
    // as a valid database, so the store has to turn it down for what it contains.
    const std::string p = dir + "/foreign.db";
    sqlite3* db = nullptr;
    sqlite3_open(p.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1);",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return ReadFile(p);
}

// Our own schema with a row whose type is unknown.
std::string OursWithBadRow(const std::string& dir) {
    const std::string p = dir + "/bad-row.db";
    sqlite3* db = nullptr;
    sqlite3_open(p.c_str(), &db);
    // The file is well formed and only its single row is wrong, so this case reaches checks that
    // the other three never get to.
    sqlite3_exec(db,
                 "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value NOT NULL)"
                 " WITHOUT ROWID; PRAGMA application_id=1129541734; PRAGMA user_version=1;"
                 "INSERT INTO prefs VALUES('k', 9, 1);",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return ReadFile(p);
}

class PrefsGarbageTest : public PrefsTest, public ::testing::WithParamInterface<GarbageCase> {};

TEST_P(PrefsGarbageTest, DamagedFileIsMovedAsideAndStoreStartsEmpty) {
    const std::string original = GetParam().make(_dir.string());
    ASSERT_FALSE(original.empty());
    WriteFile(_path, original);
    // Side files are planted too, to show that they move along with the main file; a stale -wal
    // must not end up beside the new, empty store.
    WriteFile(_path + "-wal", "not a wal");
    WriteFile(_path + "-shm", "not a shm");

    const Prefs::OpenResult r = Prefs::Open(_path);
    ASSERT_EQ(r.status, Prefs::OpenStatus::Recovered) << r.error;
    EXPECT_TRUE(Prefs::IsOpen());
    EXPECT_EQ(r.movedAsidePath.rfind(_path + ".damaged-", 0), 0u) << r.movedAsidePath;

    ASSERT_EQ(_messages.size(), 1u);
    // The trailing space matters: the new name starts with _path as well, so a search for _path
    // alone would also match inside the moved path.
    EXPECT_NE(_messages[0].find(_path + " "), std::string::npos) << _messages[0];
    EXPECT_NE(_messages[0].find(r.movedAsidePath), std::string::npos) << _messages[0];

    // The damaged file must be kept byte for byte, so that its content can still be examined or
    // rescued.
    EXPECT_EQ(ReadFile(r.movedAsidePath), original);
    EXPECT_EQ(ReadFile(r.movedAsidePath + "-wal"), "not a wal");
    // The -shm is only an index that SQLite rebuilds from the -wal while probing, so it moves but
    // need not keep its bytes.
    EXPECT_TRUE(fs::exists(r.movedAsidePath + "-shm"));

    EXPECT_TRUE(Keys().empty());
    Prefs::SetInt("after", 7);
    ASSERT_TRUE(Prefs::Save());
    ASSERT_EQ(Reopen(), Prefs::OpenStatus::Opened);
    EXPECT_EQ(Prefs::GetInt("after"), 7);
    // Still one message: the store made by the recovery opens normally and causes no second
    // warning.
    EXPECT_EQ(_messages.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PrefsGarbageTest,
                         ::testing::Values(GarbageCase{"RandomBytes", RandomBytes}, GarbageCase{"TextFile", TextFile},
                                           GarbageCase{"ForeignDatabase", ForeignDatabase},
                                           GarbageCase{"OursWithBadRow", OursWithBadRow}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsTest, SecondRecoveryDoesNotOverwriteTheFirst) {
    WriteFile(_path, "first garbage");
    const Prefs::OpenResult a = Prefs::Open(_path);
    ASSERT_EQ(a.status, Prefs::OpenStatus::Recovered);
    Prefs::ResetStatics();
    CaptureMessages();
    // Removes the new store that the first recovery created, so that the second piece of garbage
    // takes its place.
    fs::remove(_path);
    WriteFile(_path, "second garbage");
    const Prefs::OpenResult b = Prefs::Open(_path);
    ASSERT_EQ(b.status, Prefs::OpenStatus::Recovered);
    // Both recoveries can happen within the same second, so a time stamp in whole seconds would
    // not be enough to keep the names apart.
    EXPECT_NE(a.movedAsidePath, b.movedAsidePath);
    EXPECT_EQ(ReadFile(a.movedAsidePath), "first garbage");
    EXPECT_EQ(ReadFile(b.movedAsidePath), "second garbage");
}

TEST_F(PrefsTest, EmptyFileOpensAsFreshStore) {
    WriteFile(_path, "");
    // To SQLite a file of zero length is a valid empty database, so this counts as a new store and
    // not as damage.
    EXPECT_EQ(Prefs::Open(_path).status, Prefs::OpenStatus::Fresh);
    EXPECT_TRUE(_messages.empty());
    Prefs::SetInt("a", 1);
    EXPECT_TRUE(Prefs::Save());
}

// A real store cut short at several points: it must open, either recovered or with whatever it still
// holds intact, and work afterwards.
TEST_F(PrefsTest, TruncatedStoreOpensWithoutCrash) {
    ASSERT_TRUE(Prefs::Open(_path).Ok());
    // The value can be worked out from the key's number, so any row found later can be checked
    // without keeping a copy.
    auto valueOf = [](int n) { return "value-" + std::to_string(n) + std::string(100, 'v'); };
    for (int n = 0; n < 3000; ++n) {
        Prefs::SetString("key" + std::to_string(n), valueOf(n));
    }
    ASSERT_TRUE(Prefs::Save());
    Prefs::Close();
    ASSERT_FALSE(fs::exists(_path + "-wal")); // closing checkpoints everything into the main file
    const std::string whole = ReadFile(_path);
    ASSERT_GT(whole.size(), 100000u);

    // Two cuts inside the data, one just past 4096 bytes, one at exactly the 100 bytes of SQLite's
    // file header, and one a single byte past the 16-byte signature that starts it.
    const size_t cuts[] = {whole.size() / 2, whole.size() / 10, 4097, 100, 17};
    for (size_t cut : cuts) {
        SCOPED_TRACE(cut);
        Prefs::ResetStatics();
        CaptureMessages();
        // The names are collected first, because removing entries while a directory_iterator is
        // running leaves it unspecified what it visits.
        std::vector<fs::path> old;
        for (const auto& e : fs::directory_iterator(_dir)) {
            old.push_back(e.path());
        }
        for (const fs::path& p : old) {
            fs::remove(p);
        }
        WriteFile(_path, whole.substr(0, cut));

        const Prefs::OpenResult r = Prefs::Open(_path);
        ASSERT_TRUE(r.status == Prefs::OpenStatus::Recovered || r.status == Prefs::OpenStatus::Opened)
            << static_cast<int>(r.status) << " " << r.error;
        int intact = 0;
        // Rows come in key order, not by number, so the number is read from the key: "key12" gives
        // 12. Missing rows are accepted here, wrong ones are not. It must run before "after" is
        // set, whose name holds no number for stoi.
        Prefs::ForEach([&](const std::string& k, Prefs::Type, int, float, const std::string& s) {
            EXPECT_EQ(s, valueOf(std::stoi(k.substr(3))));
            ++intact;
        });
        if (r.status == Prefs::OpenStatus::Recovered) {
            EXPECT_EQ(intact, 0);
            EXPECT_EQ(ReadFile(r.movedAsidePath), whole.substr(0, cut));
        }
        Prefs::SetInt("after", 1);
        ASSERT_TRUE(Prefs::Save());
        ASSERT_EQ(Reopen(), Prefs::OpenStatus::Opened);
        EXPECT_EQ(Prefs::GetInt("after"), 1);
    }
}

// ---------------------------------------------------------------------------------------------
// Durability under SIGKILL

constexpr int kKeys = 10;

// Reads k0..k9; all must be absent (-1) or hold the same counter, since each flush writes all ten.
int ReadCounter() {
    // Counters start at 0, so -1 can only mean that nothing has been stored yet, in which case all
    // ten keys must be missing together.
    const int first = Prefs::GetInt("k0", -1);
    for (int k = 0; k < kKeys; ++k) {
        Prefs::Type t{};
        const std::string key = "k" + std::to_string(k);
        EXPECT_EQ(Prefs::HasKey(key), first >= 0) << key;
        if (Prefs::GetType(key, t)) {
            EXPECT_EQ(t, Prefs::Type::Int) << key;
        }
        EXPECT_EQ(Prefs::GetInt(key, -1), first) << key << " differs from k0";
    }
    return first;
}

// The child flushes counter n to all ten keys in a loop and reports each n after Save() returns. Killed
// at a random moment, the store must hold exactly the last reported n, or n+1 if the kill fell between
// a commit and its report: never an older value, never a mix.
TEST_F(PrefsTest, FlushesSurviveSigkill) {
    constexpr int kRuns = 200;
    // The seed fixes the delays, but where the kill lands in the child's work still depends on
    // scheduling.
    std::mt19937 rng(20240611);
    // The range starts at 0 so that some kills arrive while the child is still opening the store.
    std::uniform_int_distribution<int> delayUs(0, 15000);
    int advanced = 0;
    int reports = 0;
    const auto started = std::chrono::steady_clock::now();

    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const Prefs::OpenResult before = Prefs::Open(_path);
        // Fresh is allowed because an early kill may leave nothing stored. Recovered is not: it
        // would mean that a kill had damaged the file.
        ASSERT_TRUE(before.status == Prefs::OpenStatus::Opened || before.status == Prefs::OpenStatus::Fresh)
            << before.error;
        const int start = ReadCounter();
        Prefs::Close(); // no connection may cross the fork

        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            // Each step that can fail has its own exit code, 3 to 6, which the parent prints if
            // the child ends by itself.
            if (!Prefs::Open(_path).Ok()) {
                _exit(3);
            }
            const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            // Goes on from the stored counter: with 41 in the file the next flush writes 42, and
            // in an empty store the first one writes 0.
            for (int n = Prefs::GetInt("k0", -1) + 1;; ++n) {
                for (int k = 0; k < kKeys; ++k) {
                    Prefs::SetInt("k" + std::to_string(k), n);
                }
                if (!Prefs::Save()) {
                    _exit(4);
                }
                // Sent only after Save has returned true, so each number the parent reads stands
                // for a flush that must survive. A write this small goes into a pipe whole, so the
                // parent never sees half a number.
                if (write(fds[1], &n, sizeof n) != static_cast<ssize_t>(sizeof n)) {
                    _exit(5);
                }
                if (std::chrono::steady_clock::now() > limit) {
                    _exit(6); // the parent should have killed us long ago
                }
            }
        }
        // Without this the read loop below would wait forever, since the parent itself would still
        // hold the write end open.
        close(fds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        // The child must be gone before the store is opened again, so that its file locks are
        // released. What it wrote to the pipe stays readable after its death.
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // If the child reported nothing, the value from before the fork is the one that must still
        // be there.
        int lastReported = start;
        for (int n = 0; read(fds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n);) {
            EXPECT_EQ(n, lastReported + 1);
            lastReported = n;
            ++reports;
        }
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "child ended on its own, exit code " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);

        const Prefs::OpenResult after = Prefs::Open(_path);
        ASSERT_TRUE(after.status == Prefs::OpenStatus::Opened || after.status == Prefs::OpenStatus::Fresh)
            << after.error;
        const int stored = ReadCounter();
        // If 57 was the last report, a kill before the next commit leaves 57, and a kill after the
        // commit of 58 but before its report leaves 58. Anything else means a lost or invented
        // flush.
        ASSERT_TRUE(stored == lastReported || stored == lastReported + 1)
            << "stored " << stored << ", last flush reported " << lastReported;
        if (stored > start) {
            ++advanced;
        }
        Prefs::Close();
    }
    // front() is evaluated only when the check fails, which is when the list holds at least one
    // message.
    EXPECT_TRUE(_messages.empty()) << _messages.front();
    // If every kill came before the first commit, all checks above would pass without testing
    // anything, so at least one run must have moved the counter.
    EXPECT_GT(advanced, 0) << "the child never completed a flush; the test proved nothing";
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
    std::printf("[ info ] %d runs, %d advanced, %d flushes reported, %lld ms\n", kRuns, advanced, reports,
                static_cast<long long>(ms));
}

} // namespace
