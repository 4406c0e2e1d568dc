#pragma once
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

namespace TQUL::Config {

// The game's settings: outside identities (advert app key, attribution key, time endpoint) and
// simulator knobs. Defaults ship in assets/settings.json; the data folder's settings.json
// overrides them, then environment variables CRIBSHEET_<KEY> (upper case), then the command line.
class Settings {
public:
    // Loads and validates. Problems (unreadable or malformed files, bad values) are collected
    // as messages naming the setting; a bad value falls back to the shipped default.
    static void Load(const std::string& assetsDir, const std::string& dataDir);
    static void Set(const std::string& key, nlohmann::json value); // command line, tests
    static std::string GetString(const std::string& key, const std::string& def = "");
    static double GetNumber(const std::string& key, double def = 0.0);
    static bool GetBool(const std::string& key, bool def = false);
    static bool Has(const std::string& key);
    static const std::vector<std::string>& Problems();
    static void Reset();

    // A key that must not appear in logs: its value is shown as "(set)" / "(empty)".
    static bool IsSecret(const std::string& key);
};

} // namespace TQUL::Config
