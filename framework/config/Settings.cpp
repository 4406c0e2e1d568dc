/*
 * Merges the settings sources into two JSON stores and answers typed reads from them. Load fills
 * g_loaded from the shipped file, then the data folder's file, then the environment, each accepted
 * value replacing the one before; Set writes to g_overrides, which is looked up first. Values pass
 * Accept before being stored, so the getters look up the rule and convert without checking ranges
 * again. Refusals and unknown names are collected in g_problems instead of stopping the load. Load
 * empties both stores, so calls to Set belong after it.
 */
#include "framework/config/Settings.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>
#include "engine/data/DataLimits.h"
#include "framework/config/SettingsTable.h"
#include "engine/core/Statics.h"

namespace {
// Forgotten with the rest of the process-wide state (between tests).
[[maybe_unused]] const bool kResetRegistered = (engine::Statics::Register(&TQUL::Config::Settings::ResetStatics), true);
} // namespace

// The process environment as a null-terminated array of NAME=value strings; getenv alone cannot
// list names nobody asked for.
extern char** environ;

namespace TQUL::Config {
namespace {

nlohmann::json g_loaded = nlohmann::json::object();    // files and environment, checked
nlohmann::json g_overrides = nlohmann::json::object(); // Set, checked
std::vector<std::string> g_problems;

// The pointer leads into one of the stores, so it must not be kept across a Load, Set or
// ResetStatics.
const nlohmann::json* Current(const std::string& key) {
    if (auto it = g_overrides.find(key); it != g_overrides.end()) return &*it;
    if (auto it = g_loaded.find(key); it != g_loaded.end()) return &*it;
    return nullptr;
}

// Falls back to the rule's own default, so a known key has a value even before Load has run.
const nlohmann::json& ValueOf(const SettingRule& rule) {
    const nlohmann::json* v = Current(rule.key);
    return v ? *v : rule.def;
}

// True when `value` may stand for the key; otherwise says why, and what is used instead.
bool Accept(const SettingRule& rule, const nlohmann::json& value, const std::string& source, const std::string& shown) {
    const auto refusal = rule.Refusal(value);
    if (!refusal) return true;
    // ValueOf is read at the moment of refusal, so the message ends with the value in force then,
    // which a lower source may have supplied.
    g_problems.push_back("setting \"" + std::string(rule.key) + "\" = " + shown + " (" + source + ") is " + *refusal +
                         ": allowed is " + rule.Allowed() + "; using the default " + rule.Show(ValueOf(rule)));
    return false;
}

// Merges one file over what is already loaded; a file that cannot be used leaves the earlier
// values untouched.
void MergeFile(const std::string& path, bool required) {
    std::string text, error;
    switch (engine::DataLimits::ReadFile(path, text, error)) {
    case engine::DataLimits::ReadStatus::Missing:
        // Only the shipped file is required; a player without a data folder file is the normal
        // case and gets no message.
        if (required) g_problems.push_back("settings file " + path + " is missing; using built-in defaults");
        return;
    case engine::DataLimits::ReadStatus::Refused:
        g_problems.push_back("settings file " + path + " " + error + "; it was ignored");
        return;
    case engine::DataLimits::ReadStatus::Read:
        break;
    }
    std::optional<nlohmann::json> parsed = engine::DataLimits::ParseJson<nlohmann::json>(text, error);
    if (!parsed) {
        g_problems.push_back("settings file " + path + " is not usable JSON (" + error + "); it was ignored");
        return;
    }
    // Iterating over an array would hand out its indexes as keys, so any other JSON value is
    // turned away first.
    if (!parsed->is_object()) {
        g_problems.push_back("settings file " + path + " is not a JSON object; it was ignored");
        return;
    }
    // Keys are judged one by one: a bad or unknown entry costs only itself, and the rest of the
    // file still counts.
    for (auto& [k, v] : parsed->items()) {
        const SettingRule* rule = SettingsTable::Find(k);
        if (!rule) {
            g_problems.push_back("setting \"" + k + "\" (" + path + ") is unknown; it was ignored");
            continue;
        }
        if (Accept(*rule, v, path, rule->Show(v))) g_loaded[k] = v;
    }
}

// Builds the variable for a key: time_url becomes CRIBSHEET_TIME_URL. The cast to unsigned char is
// needed because toupper is undefined for negative values.
std::string VariableName(const std::string& key) {
    std::string name = "CRIBSHEET_";
    for (char c : key) name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

void MergeEnvironment() {
    for (const SettingRule& rule : SettingsTable::All()) {
        const std::string name = VariableName(rule.key);
        const char* env = std::getenv(name.c_str());
        if (!env) continue;
        const std::string source = "environment " + name;
        // A secret goes through Show so its text never reaches a message; other values are quoted
        // as typed, before conversion. For example, 5s for time_total_timeout_ms does not convert,
        // stays a string and is refused as not a number.
        const std::string shown = rule.secret ? rule.Show(std::string(env)) : "\"" + std::string(env) + "\"";
        // Text that does not even read as the type is refused like a string in a file would be.
        const nlohmann::json value = rule.FromText(env).value_or(nlohmann::json(env));
        if (Accept(rule, value, source, shown)) g_loaded[rule.key] = value;
    }
    // A misspelt variable would otherwise be silently without effect.
    for (char** e = environ; e && *e; ++e) {
        const std::string entry = *e;
        // Without an equals sign, find gives npos and the whole entry is taken as the name.
        const std::string name = entry.substr(0, entry.find('='));
        if (name.rfind("CRIBSHEET_", 0) != 0 || SettingsTable::IsOtherVariable(name)) continue;
        bool known = false;
        for (const SettingRule& rule : SettingsTable::All()) known = known || VariableName(rule.key) == name;
        if (!known) g_problems.push_back("environment " + name + " names no setting; it was ignored");
    }
}

} // namespace

void Settings::Load(const std::string& assetsDir, const std::string& dataDir) {
    // Starting from empty stores makes a second Load independent of the first, and also discards
    // earlier Set values and messages.
    g_loaded = nlohmann::json::object();
    g_overrides = nlohmann::json::object();
    g_problems.clear();
    MergeFile(assetsDir + "/settings.json", true);
    if (!dataDir.empty()) MergeFile(dataDir + "/settings.json", false);
    // Comes last so that a variable wins over both files.
    MergeEnvironment();
}

bool Settings::Set(const std::string& key, nlohmann::json value) {
    const SettingRule* rule = SettingsTable::Find(key);
    if (!rule) {
        g_problems.push_back("setting \"" + key + "\" is unknown; it was ignored");
        return false;
    }
    // Erased before the check, so that a refused value leaves no older override behind and the
    // message shows the value that will really be used.
    g_overrides.erase(key);
    if (!Accept(*rule, value, "set", rule->Show(value))) return false;
    // Moved only now, because Accept and Show still had to read the value.
    g_overrides[key] = std::move(value);
    return true;
}

std::string Settings::GetString(const std::string& key) {
    const SettingRule* rule = SettingsTable::Find(key);
    if (!rule) return "";
    const nlohmann::json& v = ValueOf(*rule);
    // A key of another type reads as empty text instead of making the JSON library throw.
    return v.is_string() ? v.get<std::string>() : "";
}

double Settings::GetNumber(const std::string& key) {
    const SettingRule* rule = SettingsTable::Find(key);
    if (!rule) return 0.0;
    const nlohmann::json& v = ValueOf(*rule);
    return v.is_number() ? v.get<double>() : 0.0;
}

// Goes through double because a whole setting may be stored as one: the environment's 3000 is kept
// as 3000.0 and comes back as 3000.
int64_t Settings::GetWhole(const std::string& key) {
    // Checked against a range that fits, so the conversion is defined.
    return static_cast<int64_t>(std::trunc(GetNumber(key)));
}

bool Settings::GetBool(const std::string& key) {
    const SettingRule* rule = SettingsTable::Find(key);
    if (!rule) return false;
    const nlohmann::json& v = ValueOf(*rule);
    return v.is_boolean() && v.get<bool>();
}

// A default does not count, so this can be false for a key whose getter still returns a value.
bool Settings::Has(const std::string& key) { return Current(key) != nullptr; }
const std::vector<std::string>& Settings::Problems() { return g_problems; }

void Settings::ResetStatics() {
    g_loaded = nlohmann::json::object();
    g_overrides = nlohmann::json::object();
    g_problems.clear();
}

bool Settings::IsSecret(const std::string& key) {
    const SettingRule* rule = SettingsTable::Find(key);
    return rule && rule->secret;
}

} // namespace TQUL::Config
