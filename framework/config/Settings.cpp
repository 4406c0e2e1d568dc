#include "framework/config/Settings.h"

#include <cctype>
#include <cstdlib>
#include <optional>
#include "engine/data/DataLimits.h"

namespace TQUL::Config {
namespace {

nlohmann::json g_values = nlohmann::json::object();
std::vector<std::string> g_problems;

void MergeFile(const std::string& path, bool required) {
    std::string text, error;
    switch (engine::DataLimits::ReadFile(path, text, error)) {
    case engine::DataLimits::ReadStatus::Missing:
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
    if (!parsed->is_object()) {
        g_problems.push_back("settings file " + path + " is not a JSON object; it was ignored");
        return;
    }
    for (auto& [k, v] : parsed->items()) {
        if (g_values.contains(k) && !g_values[k].is_null() && v.type() != g_values[k].type() &&
            !(v.is_number() && g_values[k].is_number())) {
            g_problems.push_back("setting \"" + k + "\" in " + path + " has the wrong type; it was ignored");
            continue;
        }
        g_values[k] = v;
    }
}

void MergeEnvironment() {
    const nlohmann::json known = g_values; // only keys that have a default can be overridden
    for (auto& [k, v] : known.items()) {
        std::string name = "CRIBSHEET_";
        for (char c : k) name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const char* env = std::getenv(name.c_str());
        if (!env) continue;
        if (v.is_number()) {
            char* end = nullptr;
            double d = std::strtod(env, &end);
            if (end == env || *end != '\0') {
                g_problems.push_back("environment " + name + " is not a number; it was ignored");
                continue;
            }
            g_values[k] = d;
        } else if (v.is_boolean()) {
            std::string s = env;
            g_values[k] = s == "1" || s == "true" || s == "yes";
        } else {
            g_values[k] = std::string(env);
        }
    }
}

} // namespace

void Settings::Load(const std::string& assetsDir, const std::string& dataDir) {
    g_values = nlohmann::json::object();
    g_problems.clear();
    MergeFile(assetsDir + "/settings.json", true);
    if (!dataDir.empty()) MergeFile(dataDir + "/settings.json", false);
    MergeEnvironment();
}

void Settings::Set(const std::string& key, nlohmann::json value) { g_values[key] = std::move(value); }

std::string Settings::GetString(const std::string& key, const std::string& def) {
    auto it = g_values.find(key);
    return it != g_values.end() && it->is_string() ? it->get<std::string>() : def;
}

double Settings::GetNumber(const std::string& key, double def) {
    auto it = g_values.find(key);
    return it != g_values.end() && it->is_number() ? it->get<double>() : def;
}

bool Settings::GetBool(const std::string& key, bool def) {
    auto it = g_values.find(key);
    return it != g_values.end() && it->is_boolean() ? it->get<bool>() : def;
}

bool Settings::Has(const std::string& key) { return g_values.contains(key); }
const std::vector<std::string>& Settings::Problems() { return g_problems; }

void Settings::Reset() {
    g_values = nlohmann::json::object();
    g_problems.clear();
}

bool Settings::IsSecret(const std::string& key) { return key == "ad_app_key" || key == "attribution_api_key"; }

} // namespace TQUL::Config
