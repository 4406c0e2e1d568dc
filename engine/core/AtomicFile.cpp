/*
 * Replaces a file by writing a temporary beside it, syncing and closing that, and renaming it over
 * the target. The order of those steps is what protects the old file, and each failing step
 * removes the temporary before it reports.
 */
#include "engine/core/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include "engine/core/Debug.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Falls back to EIO when errno is 0, so a failure never carries a code that reads as success.
std::error_code Errno() { return std::error_code(errno != 0 ? errno : EIO, std::generic_category()); }

bool Fail(const std::string& what, std::error_code ec, std::string* reason, std::error_code* code) {
    if (reason) *reason = what + ": " + ec.message();
    if (code) *code = ec;
    return false;
}

} // namespace

bool AtomicFile::Write(const std::string& path, std::string_view data, std::string* reason, std::error_code* code) {
    const std::string tmp = path + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Fail("cannot create " + tmp, Errno(), reason, code);

    auto abandon = [&](const std::string& what) {
        // Taken first, because close and unlink may overwrite errno.
        const std::error_code ec = Errno();
        ::close(fd);
        ::unlink(tmp.c_str());
        return Fail(what, ec, reason, code);
    };
    // write may accept only part: of 10000 bytes it might take 4096, and the next pass offers the
    // other 5904. Empty data skips the loop and leaves an empty file.
    for (size_t done = 0; done < data.size();) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of 0 bytes does not set errno, so a reason is supplied for the message.
            if (n == 0) errno = ENOSPC;
            return abandon("cannot write " + tmp);
        }
        done += static_cast<size_t>(n);
    }
    // The data must be on disk before the rename makes it the file: otherwise a power cut can leave
    // the new name pointing at blocks that were never written.
    if (::fsync(fd) != 0) return abandon("cannot sync " + tmp);
    // Handled apart from abandon, which would close the descriptor a second time.
    if (::close(fd) != 0) {
        const std::error_code ec = Errno();
        ::unlink(tmp.c_str());
        return Fail("cannot close " + tmp, ec, reason, code);
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        const std::error_code ec = Errno();
        ::unlink(tmp.c_str());
        return Fail("cannot rename " + tmp + " to " + path, ec, reason, code);
    }
    SyncFolderOf(path);
    return true;
}

bool AtomicFile::WriteOrWarn(const std::string& path, std::string_view data) {
    std::string reason;
    if (Write(path, data, &reason)) return true;
    Debug::LogWarning("cannot write " + path + " (" + reason + "); the previous file is kept");
    return false;
}

void AtomicFile::SyncFolderOf(const std::string& file) {
    fs::path dir = fs::path(file).parent_path();
    // A bare name such as "save.json" has no parent path, and its folder is the current one.
    if (dir.empty()) dir = ".";
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace engine
