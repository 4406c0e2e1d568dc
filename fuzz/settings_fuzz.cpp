// The data folder's settings.json over arbitrary bytes: loading must never crash, and whatever
// the file holds, every shipped setting keeps a value of its shipped type.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <nlohmann/json.hpp>
#include "framework/config/Settings.h"
#include "fuzz/FuzzCheck.h"

namespace {

namespace fs = std::filesystem;

const std::string& DataDir() {
    static const std::string dir = [] {
        std::string tmpl = (fs::temp_directory_path() / "cs_settings_fuzz_XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        return tmpl;
    }();
    return dir;
}

nlohmann::json Defaults() {
    std::ifstream in(std::string(CS_ASSETS_DIR) + "/settings.json");
    return nlohmann::json::parse(in);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    csfuzz::QuietLog();
    static const nlohmann::json defaults = Defaults();
    {
        std::ofstream out(DataDir() + "/settings.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    using TQUL::Config::Settings;
    Settings::Load(CS_ASSETS_DIR, DataDir());
    for (const auto& [key, value] : defaults.items()) {
        FUZZ_CHECK(Settings::Has(key));
        if (value.is_string()) FUZZ_CHECK(Settings::GetString(key, "a") == Settings::GetString(key, "b"));
        if (value.is_boolean()) FUZZ_CHECK(Settings::GetBool(key, true) == Settings::GetBool(key, false));
        if (value.is_number()) FUZZ_CHECK(Settings::GetNumber(key, -1.5) == Settings::GetNumber(key, 2.5));
    }
    return 0;
}
