#pragma once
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

} // namespace cstest
