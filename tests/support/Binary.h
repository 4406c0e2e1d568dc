#pragma once
// Running the cribsheet binary from end-to-end tests.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace cstest {

// A fresh folder under the temporary directory ("cs_<tag>_XXXXXX"); empty on failure.
inline std::filesystem::path TempDir(const char* tag) {
    std::string tmpl = (std::filesystem::temp_directory_path() / (std::string("cs_") + tag + "_XXXXXX")).string();
    char* made = mkdtemp(tmpl.data());
    return made ? std::filesystem::path(made) : std::filesystem::path();
}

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
