#include "engine/prefs/Prefs.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/BrowserStorage.h"
#include "engine/core/Debug.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include "engine/core/NumberText.h"
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>
#include <variant>
#include <vector>
#include "engine/core/Debug.h"
#include "engine/core/Statics.h"

namespace {
// Forgotten with the rest of the process-wide state (between tests).
[[maybe_unused]] const bool kResetRegistered = (engine::Statics::Register(&engine::Prefs::ResetStatics), true);
} // namespace

namespace engine {
namespace {

namespace fs = std::filesystem;

// Index order matches Prefs::Type and the "type" column on disk.
using Value = std::variant<int32_t, float, std::string>;

// Written into the file header so a database of some other program is never mistaken for ours.
constexpr int32_t kApplicationId = 0x43537066; // "CSpf"
constexpr int kSchemaVersion = 1;
constexpr int kBusyTimeoutMs = 1000;
// Small pages for a small store: every flush appends each page it touched to the WAL, so a one-key
// change costs one small page, and a long text rewrites only the pages it spans. Only a new file
// takes it; an existing store keeps the page size it was made with.
constexpr int kPageSize = 512;
// The WAL is folded into the main file once it holds about kWalCheckpointBytes (SQLite's default,
// 1000 pages, let it sit at 4 MB for the whole session), and after that fold it is cut back to at
// most kWalSizeLimit bytes instead of keeping its largest size for ever. Each fold writes every page
// changed since the last one into the main file, so folding rarely costs fewer bytes.
constexpr int kWalCheckpointBytes = 96 * 1024;
constexpr int kWalSizeLimit = 128 * 1024;

// Floats are stored as their 32-bit pattern in an INTEGER column: SQLite turns a NaN REAL into NULL,
// and the bit pattern round-trips every float exactly.
int64_t FloatBits(float f) {
    uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return static_cast<int64_t>(u);
}

float BitsFloat(int64_t bits) {
    const auto u = static_cast<uint32_t>(bits);
    float f = 0.0f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

struct State {
    std::map<std::string, Value, std::less<>> view; // saved + pending: what Get sees
    std::set<std::string, std::less<>> dirty;       // keys whose view differs from the file
    bool clearAll = false;                          // a DeleteAll not yet saved
    sqlite3* db = nullptr;
    std::string path;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;
    sqlite3_stmt* eraseAll = nullptr;
    Prefs::MessageSink sink;
    Prefs::SaveFailureListener saveFailure;
    int failedSaves = 0;         // flushes that failed in a row
    bool failureReported = false; // the listener has heard about this store already
};

State& S() {
    static State state;
    return state;
}

void Emit(const std::string& message) {
    if (S().sink) {
        S().sink(message);
    } else {
        // Each of these means changes that may not reach the disk, or that they do again.
        Debug::LogWarning(message);
    }
}

void FinalizeAll(State& s) {
    for (sqlite3_stmt** stmt : {&s.begin, &s.commit, &s.rollback, &s.upsert, &s.erase, &s.eraseAll}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
}

// Closes the connection without writing anything.
void Disconnect(State& s) {
    FinalizeAll(s);
    if (s.db != nullptr) {
        sqlite3_close(s.db);
        s.db = nullptr;
    }
    s.path.clear();
}

void ForgetContents(State& s) {
    s.view.clear();
    s.dirty.clear();
    s.clearAll = false;
}

// Errors that mean the file itself is bad, as opposed to "cannot get at it right now".
bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT ||
           rc == SQLITE_IOERR_SHORT_READ;
}

std::string Describe(sqlite3* db, int rc) {
    std::string text = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return text + " (code " + std::to_string(rc) + ")";
}

enum class Verdict { Ok, Damaged, Error };

struct Attempt {
    Verdict verdict = Verdict::Error;
    std::string reason;
    bool hadSchema = false;
};

// Runs a statement without parameters to the end, collecting the first column of each row as text.
int Run(sqlite3* db, const char* sql, std::vector<std::string>* rows = nullptr) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return rc;
    }
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (rows != nullptr) {
            const auto* text = sqlite3_column_text(stmt, 0);
            rows->emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
        }
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

Attempt Fail(sqlite3* db, int rc, const std::string& what) {
    return {IsDamage(rc) ? Verdict::Damaged : Verdict::Error, what + ": " + Describe(db, rc), false};
}

bool ReadRow(sqlite3_stmt* stmt, std::string& key, Value& value) {
    if (sqlite3_column_type(stmt, 0) != SQLITE_TEXT || sqlite3_column_type(stmt, 1) != SQLITE_INTEGER) {
        return false;
    }
    const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    key.assign(keyText != nullptr ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
    const int64_t type = sqlite3_column_int64(stmt, 1);
    const int valueType = sqlite3_column_type(stmt, 2);
    if (type == static_cast<int64_t>(Prefs::Type::Int) && valueType == SQLITE_INTEGER) {
        const int64_t v = sqlite3_column_int64(stmt, 2);
        if (v < INT32_MIN || v > INT32_MAX) {
            return false;
        }
        value = static_cast<int32_t>(v);
        return true;
    }
    if (type == static_cast<int64_t>(Prefs::Type::Float) && valueType == SQLITE_INTEGER) {
        const int64_t v = sqlite3_column_int64(stmt, 2);
        if (v < 0 || v > static_cast<int64_t>(UINT32_MAX)) {
            return false;
        }
        value = BitsFloat(v);
        return true;
    }
    if (type == static_cast<int64_t>(Prefs::Type::String) && valueType == SQLITE_TEXT) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
        value = std::string(text != nullptr ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 2)));
        return true;
    }
    return false;
}

// Reads every row of the preference table into s.view (nothing to read when there is no table yet).
Attempt LoadRows(State& s, sqlite3* db, bool hasTables) {
    if (!hasTables) {
        return {Verdict::Ok, "", false};
    }
    sqlite3_stmt* select = nullptr;
    int r = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &select, nullptr);
    if (r != SQLITE_OK) {
        sqlite3_finalize(select);
        return Fail(db, r, "cannot read the preference table");
    }
    std::string key;
    Value value;
    bool badRow = false;
    while ((r = sqlite3_step(select)) == SQLITE_ROW) {
        if (!ReadRow(select, key, value)) {
            badRow = true;
            break;
        }
        s.view.insert_or_assign(key, std::move(value));
    }
    sqlite3_finalize(select);
    if (badRow) {
        return {Verdict::Damaged, "a row holds a value of unknown type", false};
    }
    if (r != SQLITE_DONE) {
        return Fail(db, r, "cannot read the preference table");
    }
    return {Verdict::Ok, "", true};
}

// A file name as an SQLite URI: everything but plain characters percent-encoded, so a '?' or '#' in
// the data folder's path stays part of the path.
std::string FileUri(const std::string& path, const char* query) {
    static const char* hex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri + "?" + query;
}

enum class Access { ReadWrite, ReadOnly };

// Opens the file at s.path into s.db, checks that it is a sound store of ours, creates the schema in an
// empty one, and loads every row into s.view. On anything but Ok the connection is closed again.
// ReadOnly only reads what is there (a store in a folder nothing may be written to): the file is
// opened as immutable, since neither a WAL nor its index could be made beside it.
Attempt Connect(State& s, const std::string& path, Access access = Access::ReadWrite) {
    const bool readOnly = access == Access::ReadOnly;
    sqlite3* db = nullptr;
    int rc = readOnly ? sqlite3_open_v2(FileUri(path, "immutable=1").c_str(), &db,
                                        SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr)
                      : sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        Attempt a{Verdict::Error, "cannot open: " + Describe(db, rc), false};
        sqlite3_close(db);
        return a;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);

    auto check = [&]() -> Attempt {
        std::vector<std::string> rows;
        if (int r = Run(db, "PRAGMA quick_check", &rows); r != SQLITE_OK) {
            return Fail(db, r, "integrity check failed");
        }
        if (rows.empty() || rows.front() != "ok") {
            return {Verdict::Damaged, "integrity check: " + (rows.empty() ? std::string("no answer") : rows.front()),
                    false};
        }
        rows.clear();
        if (int r = Run(db, "SELECT count(*) FROM sqlite_schema", &rows); r != SQLITE_OK) {
            return Fail(db, r, "cannot read schema");
        }
        const bool hasTables = !rows.empty() && rows.front() != "0";
        if (hasTables) {
            rows.clear();
            if (int r = Run(db, "PRAGMA application_id", &rows); r != SQLITE_OK) {
                return Fail(db, r, "cannot read application id");
            }
            if (rows.empty() || rows.front() != std::to_string(kApplicationId)) {
                return {Verdict::Damaged, "a database of another program, not a preference store", false};
            }
            rows.clear();
            if (int r = Run(db, "PRAGMA user_version", &rows); r != SQLITE_OK) {
                return Fail(db, r, "cannot read store version");
            }
            if (rows.empty() || rows.front() != std::to_string(kSchemaVersion)) {
                return {Verdict::Damaged,
                        "unknown store version " + (rows.empty() ? std::string("?") : rows.front()), false};
            }
            rows.clear();
            if (int r = Run(db, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid", &rows);
                r != SQLITE_OK) {
                return Fail(db, r, "cannot read table layout");
            }
            if (rows != std::vector<std::string>{"key", "type", "value"}) {
                return {Verdict::Damaged, "the preference table has an unknown layout", false};
            }
        }

        if (readOnly) {
            return LoadRows(s, db, hasTables);
        }
        if (!hasTables) {
            // Only takes effect on a file with nothing in it yet; must come before the WAL switch,
            // which writes the first page.
            Run(db, ("PRAGMA page_size=" + std::to_string(kPageSize)).c_str());
        }
        rows.clear();
        if (int r = Run(db, "PRAGMA journal_mode=WAL", &rows); r != SQLITE_OK) {
            return Fail(db, r, "cannot switch to WAL journal");
        }
        if (rows.empty() || rows.front() != "wal") {
            return {Verdict::Error, "the file system does not support a WAL journal", false};
        }
        if (int r = Run(db, "PRAGMA synchronous=FULL"); r != SQLITE_OK) {
            return Fail(db, r, "cannot set synchronous mode");
        }
        if (int r = Run(db, ("PRAGMA journal_size_limit=" + std::to_string(kWalSizeLimit)).c_str()); r != SQLITE_OK) {
            return Fail(db, r, "cannot bound the WAL");
        }
        rows.clear();
        if (int r = Run(db, "PRAGMA page_size", &rows); r != SQLITE_OK || rows.empty()) {
            return Fail(db, r, "cannot read the page size");
        }
        const int pages = std::max(16, kWalCheckpointBytes / std::max(512, std::atoi(rows.front().c_str())));
        if (int r = Run(db, ("PRAGMA wal_autocheckpoint=" + std::to_string(pages)).c_str()); r != SQLITE_OK) {
            return Fail(db, r, "cannot bound the WAL");
        }

        if (!hasTables) {
            // Both pragmas write the file header, so they commit with the table in one transaction.
            const char* create = "BEGIN IMMEDIATE;"
                                 "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL,"
                                 " value NOT NULL) WITHOUT ROWID;"
                                 "PRAGMA application_id=1129541734;"
                                 "PRAGMA user_version=1;"
                                 "COMMIT;";
            static_assert(kApplicationId == 1129541734 && kSchemaVersion == 1);
            char* err = nullptr;
            const int r = sqlite3_exec(db, create, nullptr, nullptr, &err);
            sqlite3_free(err);
            if (r != SQLITE_OK) {
                Attempt a = Fail(db, r, "cannot create the preference table");
                if (sqlite3_get_autocommit(db) == 0) {
                    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
                }
                return a;
            }
        }

        if (Attempt loaded = LoadRows(s, db, true); loaded.verdict != Verdict::Ok) {
            return loaded;
        }

        struct Prep {
            sqlite3_stmt** target;
            const char* sql;
        };
        const Prep preps[] = {
            {&s.begin, "BEGIN IMMEDIATE"},
            {&s.commit, "COMMIT"},
            {&s.rollback, "ROLLBACK"},
            {&s.upsert, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)"},
            {&s.erase, "DELETE FROM prefs WHERE key = ?1"},
            {&s.eraseAll, "DELETE FROM prefs"},
        };
        for (const Prep& p : preps) {
            if (int pr = sqlite3_prepare_v2(db, p.sql, -1, p.target, nullptr); pr != SQLITE_OK) {
                return Fail(db, pr, "cannot prepare statements");
            }
        }
        return {Verdict::Ok, "", hasTables};
    };

    Attempt a = check();
    if (a.verdict == Verdict::Ok) {
        s.db = db;
        s.path = path;
        return a;
    }
    FinalizeAll(s);
    ForgetContents(s);
    if (a.verdict == Verdict::Damaged) {
        // Leave the damaged file and its journal exactly as found for whoever looks at them later.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    sqlite3_close(db);
    return a;
}

// A rename or a new file is only durable once its folder's entry is on disk.
void SyncFolder(const fs::path& file) { AtomicFile::SyncFolderOf(file.string()); }

// Why nothing can be written at path (a folder that takes no new file, a store file that cannot be
// written), or "" when it can. Asked first, because SQLite only says "unable to open database file".
std::string ReadOnlyReason(const std::string& path) {
    fs::path dir = fs::path(path).parent_path();
    if (dir.empty()) {
        dir = ".";
    }
    // Root may write where the permission bits say no, so the folder is asked by trying.
    std::string probe = (dir / ".write-probe-XXXXXX").string();
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) {
        const int err = errno;
        if (err == EACCES || err == EPERM || err == EROFS) {
            return "the data folder " + dir.string() + " is read-only (" + std::strerror(err) + ")";
        }
        return ""; // some other trouble (a missing folder, ...): opening will say what
    }
    ::close(fd);
    ::unlink(probe.c_str());
    if (::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0) {
        const int err = errno;
        return "the store file is read-only (" + std::string(std::strerror(err)) + ")";
    }
    return "";
}

bool Exists(const std::string& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

constexpr const char* kSideFiles[] = {"-wal", "-shm", "-journal"};

// Renames the store and its side files to "<path>.damaged-<stamp>[-N]"; returns the new name of the
// main file, or "" when it could not be moved.
std::string MoveAside(const std::string& path, std::string& error) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = path + ".damaged-" + stamp;

    auto taken = [](const std::string& candidate) {
        if (Exists(candidate)) {
            return true;
        }
        for (const char* side : kSideFiles) {
            if (Exists(candidate + side)) {
                return true;
            }
        }
        return false;
    };
    std::string target = base;
    for (int n = 1; taken(target); ++n) {
        target = base + "-" + std::to_string(n);
    }

    std::error_code ec;
    fs::rename(path, target, ec);
    if (ec) {
        error = "cannot rename " + path + " to " + target + ": " + ec.message();
        return "";
    }
    for (const char* side : kSideFiles) {
        if (Exists(path + side)) {
            fs::rename(path + side, target + side, ec);
            if (ec) {
                // A stale journal left beside the new store would be replayed into it: remove it instead.
                fs::remove(path + side, ec);
            }
        }
    }
    SyncFolder(path);
    return target;
}

size_t PendingCount(const State& s) { return s.dirty.size() + (s.clearAll ? 1 : 0); }

int StepOnce(sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc;
}

int WriteValue(State& s, const std::string& key, const Value& value) {
    sqlite3_stmt* st = s.upsert;
    sqlite3_bind_text64(st, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    sqlite3_bind_int(st, 2, static_cast<int>(value.index()));
    if (const auto* i = std::get_if<int32_t>(&value)) {
        sqlite3_bind_int64(st, 3, *i);
    } else if (const auto* f = std::get_if<float>(&value)) {
        sqlite3_bind_int64(st, 3, FloatBits(*f));
    } else {
        const auto& str = std::get<std::string>(value);
        sqlite3_bind_text64(st, 3, str.data(), str.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    return StepOnce(st);
}

int EraseKey(State& s, const std::string& key) {
    sqlite3_bind_text64(s.erase, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    return StepOnce(s.erase);
}

const Value* Find(const std::string& key) {
    const auto& view = S().view;
    auto it = view.find(key);
    return it == view.end() ? nullptr : &it->second;
}

bool SameValue(const Value& a, const Value& b) {
    if (a.index() != b.index()) {
        return false;
    }
    // By bit pattern: 0.0f and -0.0f differ, and a NaN equals itself.
    if (const auto* f = std::get_if<float>(&a)) {
        return FloatBits(*f) == FloatBits(std::get<float>(b));
    }
    return a == b;
}

void Put(const std::string& key, Value value) {
    State& s = S();
    auto it = s.view.find(key);
    if (it != s.view.end() && SameValue(it->second, value)) {
        // Records are saved whole, field by field; a field that did not change need not be written.
        return;
    }
    s.view.insert_or_assign(key, std::move(value));
    s.dirty.insert(key);
}

// Shortest text that reads back as the same float, so 0.1f dumps as 0.1 and not 0.10000000149011612.
double ShortestAsDouble(float f) {
    char buf[64];
    const auto res = engine::num::ToChars(buf, buf + sizeof buf - 1, f);
    *res.ptr = '\0';
    return std::strtod(buf, nullptr);
}

} // namespace

Prefs::OpenResult Prefs::Open(const std::string& path) {
    State& s = S();
    if (s.db != nullptr) {
        Close();
    }
    ForgetContents(s);
    s.failedSaves = 0;
    s.failureReported = false;

    OpenResult result;
    std::error_code ec;
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) {
        fs::create_directories(parent, ec);
    }

    if (const std::string why = ReadOnlyReason(path); !why.empty()) {
        // Progress from earlier runs is still worth playing with, even if nothing new can be kept.
        std::string loaded;
        if (Exists(path)) {
            const Attempt read = Connect(s, path, Access::ReadOnly);
            Disconnect(s);
            loaded = read.verdict == Verdict::Ok ? "; playing on with what it holds"
                                                 : "; what it holds cannot be read either (" + read.reason + ")";
        }
        result.status = OpenStatus::ReadOnly;
        result.error = why;
        Emit("Preference store " + path + ": " + why + ": progress will not be saved this run" + loaded + ".");
        return result;
    }

    Attempt first = Connect(s, path);
    if (first.verdict == Verdict::Ok) {
        result.status = first.hadSchema ? OpenStatus::Opened : OpenStatus::Fresh;
        if (!first.hadSchema) {
            SyncFolder(path);
        }
        return result;
    }
    if (first.verdict == Verdict::Error) {
        result.error = first.reason;
        Emit("Preference store " + path + " could not be opened (" + first.reason +
             "); preferences will not be saved this run.");
        return result;
    }

    std::string moveError;
    const std::string moved = MoveAside(path, moveError);
    if (moved.empty()) {
        result.error = first.reason + "; " + moveError;
        Emit("Preference store " + path + " is damaged (" + first.reason + ") and could not be moved aside (" +
             moveError + "); preferences will not be saved this run.");
        return result;
    }
    Attempt second = Connect(s, path);
    if (second.verdict != Verdict::Ok) {
        result.error = first.reason + "; then " + second.reason;
        Emit("Preference store " + path + " was damaged (" + first.reason + ") and moved aside to " + moved +
             ", but a new store could not be created (" + second.reason +
             "); preferences will not be saved this run.");
        return result;
    }
    SyncFolder(path);
    result.status = OpenStatus::Recovered;
    result.movedAsidePath = moved;
    result.error = first.reason;
    Emit("Preference store " + path + " was damaged (" + first.reason + "); moved it aside to " + moved +
         " and started with an empty store.");
    return result;
}

void Prefs::Close() {
    State& s = S();
    if (s.db != nullptr && HasPendingChanges() && !Save()) {
        Emit("Preference store " + s.path + " closed with " + std::to_string(PendingCount(s)) +
             " unsaved change(s) lost.");
    }
    const bool wasOpen = s.db != nullptr;
    Disconnect(s);
    ForgetContents(s);
    if (wasOpen) BrowserStorage::Persist(); // closing folds the WAL into the main file
}

bool Prefs::IsOpen() { return S().db != nullptr; }

const std::string& Prefs::Path() { return S().path; }

int Prefs::GetInt(const std::string& key, int def) {
    const Value* v = Find(key);
    if (v != nullptr) {
        if (const auto* i = std::get_if<int32_t>(v)) {
            return *i;
        }
    }
    return def;
}

float Prefs::GetFloat(const std::string& key, float def) {
    const Value* v = Find(key);
    if (v != nullptr) {
        if (const auto* f = std::get_if<float>(v)) {
            return *f;
        }
        if (const auto* i = std::get_if<int32_t>(v)) {
            return static_cast<float>(*i);
        }
    }
    return def;
}

std::string Prefs::GetString(const std::string& key, const std::string& def) {
    const Value* v = Find(key);
    if (v != nullptr) {
        if (const auto* str = std::get_if<std::string>(v)) {
            return *str;
        }
    }
    return def;
}

bool Prefs::HasKey(const std::string& key) { return Find(key) != nullptr; }

bool Prefs::GetType(const std::string& key, Type& out) {
    const Value* v = Find(key);
    if (v == nullptr) {
        return false;
    }
    out = static_cast<Type>(v->index());
    return true;
}

void Prefs::SetInt(const std::string& key, int value) { Put(key, Value(std::in_place_index<0>, value)); }

void Prefs::SetFloat(const std::string& key, float value) { Put(key, Value(std::in_place_index<1>, value)); }

void Prefs::SetString(const std::string& key, const std::string& value) {
    Put(key, Value(std::in_place_index<2>, value));
}

void Prefs::DeleteKey(const std::string& key) {
    State& s = S();
    if (s.view.erase(key) > 0) {
        s.dirty.insert(key);
    }
}

void Prefs::DeleteAll() {
    State& s = S();
    s.view.clear();
    s.dirty.clear();
    s.clearAll = true;
}

bool Prefs::Save() {
    State& s = S();
    if (!HasPendingChanges()) {
        return true;
    }
    if (s.db == nullptr) {
        s.dirty.clear();
        s.clearAll = false;
        return true;
    }

    int rc = StepOnce(s.begin);
    if (rc == SQLITE_DONE && s.clearAll) {
        rc = StepOnce(s.eraseAll);
    }
    for (auto it = s.dirty.begin(); rc == SQLITE_DONE && it != s.dirty.end(); ++it) {
        const Value* v = Find(*it);
        rc = v != nullptr ? WriteValue(s, *it, *v) : EraseKey(s, *it);
    }
    if (rc == SQLITE_DONE) {
        rc = StepOnce(s.commit);
    }
    if (rc != SQLITE_DONE) {
        const std::string why = Describe(s.db, rc);
        if (sqlite3_get_autocommit(s.db) == 0) {
            StepOnce(s.rollback);
        }
        // A full disk fails every flush until space is freed: say it once, keep the changes in
        // memory, and let the next flush try them all again.
        if (s.failedSaves++ == 0) {
            Emit("Preference store " + s.path + ": saving " + std::to_string(PendingCount(s)) +
                 " change(s) failed (" + why + "); they stay pending and every later flush retries them.");
        }
        if (!s.failureReported) {
            s.failureReported = true;
            if (s.saveFailure) {
                s.saveFailure(why);
            }
        }
        return false;
    }
    if (s.failedSaves > 0) {
        Emit("Preference store " + s.path + ": saved again after " + std::to_string(s.failedSaves) +
             " failed flush(es); nothing was lost.");
        s.failedSaves = 0;
    }
    s.dirty.clear();
    s.clearAll = false;
    BrowserStorage::Persist();
    return true;
}

bool Prefs::Checkpoint() {
    State& s = S();
    if (s.db == nullptr) {
        return true;
    }
    const int rc = sqlite3_wal_checkpoint_v2(s.db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc == SQLITE_OK) BrowserStorage::Persist();
    return rc == SQLITE_OK;
}

bool Prefs::HasPendingChanges() {
    const State& s = S();
    return !s.dirty.empty() || s.clearAll;
}

void Prefs::ForEach(const Visitor& visit) {
    const auto snapshot = S().view;
    static const std::string kEmpty;
    for (const auto& [key, value] : snapshot) {
        if (const auto* i = std::get_if<int32_t>(&value)) {
            visit(key, Type::Int, *i, 0.0f, kEmpty);
        } else if (const auto* f = std::get_if<float>(&value)) {
            visit(key, Type::Float, 0, *f, kEmpty);
        } else {
            visit(key, Type::String, 0, 0.0f, std::get<std::string>(value));
        }
    }
}

void Prefs::DumpJsonLines(std::ostream& out) {
    ForEach([&out](const std::string& key, Type type, int i, float f, const std::string& str) {
        nlohmann::ordered_json line;
        line["key"] = key;
        switch (type) {
        case Type::Int:
            line["type"] = "int";
            line["value"] = i;
            break;
        case Type::Float:
            line["type"] = "float";
            if (std::isnan(f)) {
                line["value"] = "nan";
            } else if (std::isinf(f)) {
                line["value"] = f > 0 ? "inf" : "-inf";
            } else {
                line["value"] = ShortestAsDouble(f);
            }
            break;
        case Type::String:
            line["type"] = "string";
            line["value"] = str;
            break;
        }
        // Stored strings are not checked for UTF-8; replace bad bytes rather than throw mid-dump.
        out << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    });
}

void Prefs::SetMessageSink(MessageSink sink) { S().sink = std::move(sink); }

void Prefs::SetSaveFailureListener(SaveFailureListener listener) { S().saveFailure = std::move(listener); }

void Prefs::ResetStatics() {
    State& s = S();
    Disconnect(s);
    ForgetContents(s);
    s.sink = nullptr;
    s.saveFailure = nullptr;
}

} // namespace engine
