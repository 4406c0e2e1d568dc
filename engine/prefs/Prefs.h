#pragma once
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>

namespace engine {

// The process-wide preference store: string keys holding one 32-bit int, 32-bit float or string each.
//
// Sets and deletes are pending: they live in memory and are visible to Get/HasKey at once, but reach the
// file only when Save() runs. Save() writes every pending change in one SQLite transaction, so after a
// crash the file holds either all of a flush or none of it, never half.
//
// Durability: the database runs in WAL journal mode with synchronous=FULL. In that mode COMMIT appends
// the transaction's pages and its commit record to the -wal file and fsyncs it before returning, so once
// Save() has returned true the changes survive a killed process and a power cut; the main file catches
// up later at a checkpoint, and a reader that finds a -wal file replays it. (With synchronous=NORMAL the
// fsync would wait for the next checkpoint, and the last flushes could vanish on power loss.)
// The WAL is folded into the main file once it holds about 96 KB and then cut back to 128 KB, so it stays small;
// Close() and Checkpoint() fold it at once. A Set that leaves a key's value as it was writes nothing.
//
// Type rules when a key holds another type than asked for (the usual engine preference rules):
//   GetInt    of a float or string key -> the default
//   GetFloat  of an int key            -> the int converted to float; of a string key -> the default
//   GetString of an int or float key   -> the default
// Setting a key with another type replaces the old value and its type.
//
// Without Open() the store is in memory only: everything works, Save() returns true, nothing lasts.
// All calls belong on the main thread; there is no locking.
class Prefs {
public:
    enum class Type { Int, Float, String };

    enum class OpenStatus {
        Fresh,     // no usable file was there (or it was empty): a new store was created
        Opened,    // an existing store was opened with its contents
        Recovered, // the file was damaged or not ours: moved aside, started empty
        ReadOnly,  // nothing can be written there (a read-only folder or file): what the file holds is
                   // loaded, and the store stays in memory
        Failed,    // no file could be used (e.g. the path is a directory); the store stays in memory
    };

    struct OpenResult {
        OpenStatus status = OpenStatus::Failed;
        std::string movedAsidePath; // set when Recovered: where the damaged file went
        std::string error;          // set when Recovered or Failed: what was wrong
        bool Ok() const { return status != OpenStatus::Failed; }
    };

    using MessageSink = std::function<void(const std::string&)>;
    using SaveFailureListener = std::function<void(const std::string& reason)>;
    using Visitor =
        std::function<void(const std::string& key, Type type, int i, float f, const std::string& s)>;

    // Opens (creating it and its folder if needed) the store at path. A damaged file, a file that is not
    // a database, or a database with another schema is renamed to "<path>.damaged-YYYYmmdd-HHMMSS"
    // (plus "-N" if that name is taken), together with its -wal/-shm files, one message naming both
    // paths goes to the sink, and the store starts empty. An already open store is closed (flushed)
    // first. Whatever was set while no store was open is dropped: the file's contents are the new view.
    static OpenResult Open(const std::string& path);
    // Flushes pending changes, then closes; afterwards the store is an empty in-memory one.
    // Safe to call when nothing is open.
    static void Close();
    static bool IsOpen();
    static const std::string& Path(); // empty when not open

    static int GetInt(const std::string& key, int def = 0);
    static float GetFloat(const std::string& key, float def = 0.0f);
    static std::string GetString(const std::string& key, const std::string& def = "");
    static bool HasKey(const std::string& key);
    // The type of a present key; returns false for an absent one.
    static bool GetType(const std::string& key, Type& out);

    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static void DeleteKey(const std::string& key); // absent key: nothing happens
    static void DeleteAll();

    // Writes all pending changes in one transaction; durable once it returns true. On failure (disk
    // full, I/O error, locked file) the changes stay pending for the next Save, which retries them all,
    // and it returns false. The first failure of an open store sends a message to the sink and tells
    // the save-failure listener; later ones stay quiet until a Save succeeds again (which says so).
    static bool Save();
    static bool HasPendingChanges();
    // Folds the WAL into the main file and empties it (a moment when the app may be killed without
    // warning, e.g. sent to the background). Not needed for durability; returns false if it could not.
    static bool Checkpoint();

    // Visits the current view (saved plus pending) in key order. Fields that do not match the type are
    // 0, 0.0f or "". The visitor sees a snapshot, so it may change the store.
    static void ForEach(const Visitor& visit);
    // One JSON object per line and key, in key order: {"key":"...","type":"int|float|string","value":...}.
    // Floats are numbers; NaN and infinities are the strings "nan", "inf", "-inf".
    static void DumpJsonLines(std::ostream& out);

    // Where problems are reported; an empty function restores the default (the engine's warning log).
    static void SetMessageSink(MessageSink sink);
    // Called at the first failed Save of each opened store, with the reason (so the player can be told
    // once that progress is not being kept). An empty function removes it.
    static void SetSaveFailureListener(SaveFailureListener listener);

    // Closes without flushing and forgets everything, including the message sink (for test isolation
    // and for simulating an abnormal end).
    static void ResetStatics();
};

} // namespace engine
