#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

namespace cstest {

// A fresh folder "cs_<tag>_XXXXXX" under `base` (the temporary directory unless given); empty on
// failure. Tests, benchmarks and fuzzers all make their scratch folders here.
inline std::filesystem::path TempDir(const char* tag,
                                     const std::filesystem::path& base = std::filesystem::temp_directory_path()) {
    std::string tmpl = (base / (std::string("cs_") + tag + "_XXXXXX")).string();
    char* made = mkdtemp(tmpl.data());
    return made ? std::filesystem::path(made) : std::filesystem::path();
}

} // namespace cstest
