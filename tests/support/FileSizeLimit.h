#pragma once
// A full disk, as far as this process can tell: while one of these lives, no file may grow past
// `bytes` (writes beyond it fail as they would on a full disk), with no root and no mount needed.
#include <csignal>
#include <sys/resource.h>

namespace cstest {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &_old);
        rlimit tight = _old;
        tight.rlim_cur = bytes;
        // The kernel signals a write past the limit; ignored, the write fails with EFBIG instead.
        _oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        _ok = setrlimit(RLIMIT_FSIZE, &tight) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &_old);
        std::signal(SIGXFSZ, _oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool Ok() const { return _ok; }

private:
    rlimit _old{};
    void (*_oldHandler)(int) = SIG_DFL;
    bool _ok = false;
};

} // namespace cstest
