#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include <nlohmann/json_fwd.hpp>

namespace TQUL::Config {

// The game's settings: outside identities (advert app key, attribution key, time endpoint) and
// simulator knobs. Each one's type, range and default are in SettingsTable. Values ship in
// assets/settings.json; the data folder's settings.json overrides them, then environment variables
// CRIBSHEET_<KEY> (upper case), then the command line.
class Settings {
public:
    // Loads and checks every source against the table. A problem (an unreadable or malformed
    // file, an unknown key, a value of the wrong type or out of range) becomes one message naming
    // the key, the value, what is allowed and the value used instead; a bad value is dropped, so
    // the source beneath it (in the end the table's default) still stands.
    static void Load(const std::string& assetsDir, const std::string& dataDir);
    // Command line and tests, checked the same way: a refused value is reported in Problems()
    // and drops an earlier Set of the key. Returns whether the value was taken. Callers include
    // <nlohmann/json.hpp> to pass a value.
    static bool Set(const std::string& key, nlohmann::json value);
    // A known key's value, or its default when nothing set it; unknown keys read as empty/0/false.
    static std::string GetString(const std::string& key);
    static double GetNumber(const std::string& key);
    static int64_t GetWhole(const std::string& key);
    static bool GetBool(const std::string& key);
    // True when a source (file, environment, Set) gave the key a value.
    static bool Has(const std::string& key);
    static const std::vector<std::string>& Problems();
    static void ResetStatics();

    // A key that must not appear in logs: its value is shown as "(set)" / "(empty)".
    static bool IsSecret(const std::string& key);
};

} // namespace TQUL::Config
