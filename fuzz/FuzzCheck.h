#pragma once
#include <cstdio>
#include <cstdlib>
#include "engine/core/Debug.h"

// A broken promise of the code under test: report it and abort, so libFuzzer keeps the input
// and the corpus replay fails. Not assert(): release builds compile that away.
#define FUZZ_CHECK(cond)                                                                       \
    do {                                                                                       \
        if (!(cond)) {                                                                         \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond);      \
            std::abort();                                                                      \
        }                                                                                      \
    } while (0)

namespace csfuzz {

// The code under test warns about every bad input; at thousands of inputs a second that
// output would cost more than the work. Call once per input; the first call mutes the log.
inline void QuietLog() {
    static const bool muted = [] {
        engine::Debug::SetSink([](engine::LogLevel, const std::string&) {});
        engine::Debug::SetEnabled(false);
        return true;
    }();
    (void)muted;
}

} // namespace csfuzz
