// The data folder's settings.json over arbitrary bytes: loading must never crash, and whatever
// the file holds, every setting keeps a value its own range accepts.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <nlohmann/json.hpp>
#include "framework/config/Settings.h"
#include "framework/config/SettingsTable.h"
#include "fuzz/FuzzCheck.h"
#include "tests/support/TempDir.h"

namespace {


// Makes the temporary folder on the first call and returns the same path for the rest of the
// process, so each input overwrites one file.
const std::string& DataDir() {
    static const std::string dir = [] {
        std::string made = cstest::TempDir("settings_fuzz").string();
        // With an empty path the file name would become "/settings.json", at the filesystem root.
        if (made.empty()) std::abort();
        return made;
    }();
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    csfuzz::QuietLog();
    {
        // The inner scope closes the stream, so the bytes are flushed before Load opens the file.
        std::ofstream out(DataDir() + "/settings.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    using TQUL::Config::Settings;
    Settings::Load(CS_ASSETS_DIR, DataDir());
    using Kind = TQUL::Config::SettingRule::Kind;
    for (const auto& rule : TQUL::Config::SettingsTable::All()) {
        nlohmann::json value;
        // The getter must match the rule's kind; its result is wrapped as JSON, the form Refusal
        // takes.
        switch (rule.kind) {
        case Kind::Whole: value = Settings::GetWhole(rule.key); break;
        case Kind::Number: value = Settings::GetNumber(rule.key); break;
        case Kind::Bool: value = Settings::GetBool(rule.key); break;
        case Kind::Url:
        case Kind::Text: value = Settings::GetString(rule.key); break;
        }
        // A refusal here means Load let an out-of-range value through.
        FUZZ_CHECK(!rule.Refusal(value));
    }
    return 0;
}
