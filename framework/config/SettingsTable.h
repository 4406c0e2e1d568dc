#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <nlohmann/json.hpp>

namespace TQUL::Config {

// One setting: its type, the values it may take and the value used when it is missing or bad.
struct SettingRule {
    enum class Kind {
        Whole,  // an integer from min to max
        Number, // a finite number from min to max
        Bool,
        Url,    // empty, or an http:// or https:// address
        Text,   // up to maxLength characters; an outside identity's format is checked by its user
    };

    const char* key;
    Kind kind;
    double min = 0.0;
    double max = 0.0;
    nlohmann::json def;
    bool secret = false; // never shown in a message: "(set)" / "(empty)"
    size_t maxLength = 256;

    // Why `value` cannot be used, or none when it can.
    std::optional<std::string> Refusal(const nlohmann::json& value) const;
    // The environment's text as this setting's type, or none when it does not read as one.
    std::optional<nlohmann::json> FromText(std::string_view text) const;
    // What the setting accepts, for messages ("a whole number from 100 to 30000").
    std::string Allowed() const;
    // A value as messages show it (secrets hidden).
    std::string Show(const nlohmann::json& value) const;
};

// Every setting the game reads, with its range and default: the one place both are written.
// assets/settings.json ships values for them; a key not listed here is unknown.
class SettingsTable {
public:
    static std::span<const SettingRule> All();
    static const SettingRule* Find(std::string_view key);
    // CRIBSHEET_<NAME> variables that developer scenes read, which are not settings.
    static bool IsOtherVariable(std::string_view name);
};

} // namespace TQUL::Config
