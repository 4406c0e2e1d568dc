#pragma once
// Running the cribsheet binary from end-to-end tests.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>
#include <sys/wait.h>
#include "support/TempDir.h"

namespace cstest {

// Runs the binary with `args` and returns what it printed to standard output (and standard
// error too, with `withStderr`); its wait status goes to `rc`.
inline std::string RunCribsheet(const std::string& args, int& rc, bool withStderr = false) {
    std::string out;
    FILE* p = popen((std::string(CS_BINARY) + " " + args + (withStderr ? " 2>&1" : " 2>/dev/null")).c_str(), "r");
    if (!p) {
        rc = -1;
        return out;
    }
    std::array<char, 4096> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    rc = pclose(p);
    return out;
}

// The non-empty lines of what a run printed.
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        if (!l.empty()) lines.push_back(l);
    return lines;
}

// The exit code in a wait status from RunCribsheet; -1 when the process did not exit normally.
inline int ExitCode(int waitStatus) { return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1; }

} // namespace cstest
