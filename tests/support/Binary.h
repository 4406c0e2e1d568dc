#pragma once
// Running the cribsheet binary from end-to-end tests.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include "support/TempDir.h"

namespace cstest {

// Runs the binary with `args` (standard error dropped) and returns what it printed; its exit
// status goes to `rc`.
inline std::string RunCribsheet(const std::string& args, int& rc) {
    std::string out;
    FILE* p = popen((std::string(CS_BINARY) + " " + args + " 2>/dev/null").c_str(), "r");
    if (!p) {
        rc = -1;
        return out;
    }
    std::array<char, 4096> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    rc = pclose(p);
    return out;
}

} // namespace cstest
