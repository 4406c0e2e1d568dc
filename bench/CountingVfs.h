/*
 * Each SQLite call is passed on to the VFS that was the default before, and successful writes add
 * their byte count to a shared total on the way. Opening a file picks its total from the open
 * flags and places the real file's state right behind the wrapper's own, in the one block SQLite
 * allocates. From then on SQLite reaches the file through a forwarding method table, which finds
 * the real file by a cast. Install must run before a database is opened, as a connection keeps the
 * VFS it was opened with.
 */
#pragma once
// Counts the bytes SQLite hands to the file system, per kind of file, by standing in front of the
// default VFS (registered as the new default, so a store opened afterwards goes through it). What
// the store writes, whatever file system it lands on: memory-backed folders included.
#include <sqlite3.h>

#include <cstdint>
#include <cstring>

namespace bench {

struct StoreBytes {
    int64_t mainFile = 0; // save.db
    int64_t wal = 0;      // save.db-wal
    int64_t other = 0;    // rollback journals, temporary files
    // A page that goes through the WAL and is later checkpointed counts in both fields: with
    // 4096-byte pages, 24 + 4096 for its WAL frame and 4096 for the main file, 8216 in all.
    int64_t Store() const { return mainFile + wal; }
};

class CountingVfs {
public:
    // Installs the counter once per process; later calls return the same one.
    static CountingVfs& Install() {
        // SQLite keeps the pointer to _vfs after registration, so the object needs static storage.
        static CountingVfs vfs;
        return vfs;
    }
    // A live reference: the totals keep growing and are not reset, so measuring a span takes a
    // copy before it and a subtraction after.
    const StoreBytes& Written() const { return _written; }

private:
    struct File {
        // Has to stay first: SQLite sees only a sqlite3_file*, and the casts back to File rely on
        // both sharing one address.
        sqlite3_file base;
        sqlite3_file* real;
        int64_t* counter;
    };

    static CountingVfs& Self() { return Install(); }
    static sqlite3_vfs* Real() { return static_cast<sqlite3_vfs*>(Self()._vfs.pAppData); }
    static sqlite3_file* R(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    CountingVfs() {
        sqlite3_initialize();
        sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
        _vfs = *real;
        _vfs.iVersion = 2;
        _vfs.zName = "cs-counting";
        // Replaces the copied pAppData. The forwarders pass Real() rather than their own argument,
        // so the real VFS still sees its own pAppData.
        _vfs.pAppData = real;
        // Room for the wrapper plus the real VFS's file: if File took 24 bytes and the real one
        // 120, SQLite would allocate 144.
        _vfs.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
        _vfs.xOpen = Open;
        _vfs.xDelete = [](sqlite3_vfs*, const char* n, int s) { return Real()->xDelete(Real(), n, s); };
        _vfs.xAccess = [](sqlite3_vfs*, const char* n, int f, int* o) { return Real()->xAccess(Real(), n, f, o); };
        _vfs.xFullPathname = [](sqlite3_vfs*, const char* n, int k, char* o) {
            return Real()->xFullPathname(Real(), n, k, o);
        };
        _vfs.xRandomness = [](sqlite3_vfs*, int n, char* o) { return Real()->xRandomness(Real(), n, o); };
        _vfs.xSleep = [](sqlite3_vfs*, int us) { return Real()->xSleep(Real(), us); };
        _vfs.xCurrentTime = [](sqlite3_vfs*, double* t) { return Real()->xCurrentTime(Real(), t); };
        _vfs.xGetLastError = [](sqlite3_vfs*, int n, char* o) { return Real()->xGetLastError(Real(), n, o); };
        _vfs.xCurrentTimeInt64 = [](sqlite3_vfs*, sqlite3_int64* t) { return Real()->xCurrentTimeInt64(Real(), t); };
        _vfs.xDlOpen = nullptr;
        _vfs.xDlError = nullptr;
        _vfs.xDlSym = nullptr;
        _vfs.xDlClose = nullptr;
        sqlite3_vfs_register(&_vfs, 1);
    }

    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        File* f = reinterpret_cast<File*>(file);
        // Leaves base.pMethods null until the open succeeds; SQLite takes a non-null pMethods as a
        // file it has to close.
        std::memset(f, 0, sizeof(File));
        f->real = reinterpret_cast<sqlite3_file*>(f + 1);
        StoreBytes& w = Self()._written;
        f->counter = (flags & SQLITE_OPEN_MAIN_DB) ? &w.mainFile : (flags & SQLITE_OPEN_WAL) ? &w.wal : &w.other;
        const int rc = Real()->xOpen(Real(), name, f->real, flags, outFlags);
        if (rc == SQLITE_OK && f->real->pMethods != nullptr) f->base.pMethods = &Methods();
        return rc;
    }

    static const sqlite3_io_methods& Methods() {
        static const sqlite3_io_methods m = {
            3,
            [](sqlite3_file* f) {
                const int rc = R(f)->pMethods->xClose(R(f));
                f->pMethods = nullptr;
                return rc;
            },
            [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return R(f)->pMethods->xRead(R(f), b, n, o); },
            [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
                const int rc = R(f)->pMethods->xWrite(R(f), b, n, o);
                // Failed writes add nothing, and rewriting a page counts again: 4096 bytes written
                // twice to one offset add 8192.
                if (rc == SQLITE_OK) *reinterpret_cast<File*>(f)->counter += n;
                return rc;
            },
            [](sqlite3_file* f, sqlite3_int64 s) { return R(f)->pMethods->xTruncate(R(f), s); },
            [](sqlite3_file* f, int fl) { return R(f)->pMethods->xSync(R(f), fl); },
            [](sqlite3_file* f, sqlite3_int64* s) { return R(f)->pMethods->xFileSize(R(f), s); },
            [](sqlite3_file* f, int l) { return R(f)->pMethods->xLock(R(f), l); },
            [](sqlite3_file* f, int l) { return R(f)->pMethods->xUnlock(R(f), l); },
            [](sqlite3_file* f, int* o) { return R(f)->pMethods->xCheckReservedLock(R(f), o); },
            [](sqlite3_file* f, int op, void* a) { return R(f)->pMethods->xFileControl(R(f), op, a); },
            [](sqlite3_file* f) { return R(f)->pMethods->xSectorSize(R(f)); },
            [](sqlite3_file* f) { return R(f)->pMethods->xDeviceCharacteristics(R(f)); },
            [](sqlite3_file* f, int p, int s, int e, void volatile** o) {
                return R(f)->pMethods->xShmMap(R(f), p, s, e, o);
            },
            [](sqlite3_file* f, int o, int n, int fl) { return R(f)->pMethods->xShmLock(R(f), o, n, fl); },
            [](sqlite3_file* f) { R(f)->pMethods->xShmBarrier(R(f)); },
            [](sqlite3_file* f, int d) { return R(f)->pMethods->xShmUnmap(R(f), d); },
            [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return R(f)->pMethods->xFetch(R(f), o, n, p); },
            [](sqlite3_file* f, sqlite3_int64 o, void* p) { return R(f)->pMethods->xUnfetch(R(f), o, p); },
        };
        return m;
    }

    sqlite3_vfs _vfs{};
    StoreBytes _written;
};

} // namespace bench
