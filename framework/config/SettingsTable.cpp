#include "framework/config/SettingsTable.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include "engine/net/WebLink.h"

namespace TQUL::Config {
namespace {

using Kind = SettingRule::Kind;

// Ranges are what the game can live with, not what a designer is likely to pick:
// - time-outs stay short enough that a silent time server cannot hold the start for long, and
//   above zero, which the HTTP layer would take as "wait for ever";
// - an advert runs at most a minute, so its countdown always ends and its × always comes;
// - latencies stay under a minute;
// - the periodic interstitial comes at most every 5 s (a shorter gap would be an advert wall).
// The built-in defaults of the address and the keys are empty, "not configured": code that runs
// without the shipped file (a test, a broken install) never reaches the network or a service.
const std::array kTable{
    SettingRule{"time_url", Kind::Url, 0, 0, "", false, 2048},
    SettingRule{"time_connect_timeout_ms", Kind::Whole, 100, 10000, 3000},
    SettingRule{"time_total_timeout_ms", Kind::Whole, 100, 30000, 5000},
    SettingRule{"ad_app_key", Kind::Text, 0, 0, "", true, 64},
    SettingRule{"ads_interstitial_latency_ms", Kind::Whole, 0, 60000, 800},
    SettingRule{"ads_rewarded_latency_ms", Kind::Whole, 0, 60000, 1200},
    SettingRule{"ads_banner_latency_ms", Kind::Whole, 0, 60000, 500},
    SettingRule{"ads_fill_rate", Kind::Number, 0, 1, 1.0},
    SettingRule{"ads_interstitial_seconds", Kind::Number, 0, 60, 5},
    SettingRule{"ads_rewarded_seconds", Kind::Number, 0, 60, 15},
    SettingRule{"ads_interstitial_interval_seconds", Kind::Number, 5, 3600, 120},
    SettingRule{"attribution_api_key", Kind::Text, 0, 0, "", true, 64},
    SettingRule{"review_quota_days", Kind::Whole, 0, 365, 30},
    SettingRule{"debug_log", Kind::Bool, 0, 0, false},
};

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string Trimmed(double v) {
    std::ostringstream os;
    os << v;
    return os.str();
}

} // namespace

std::optional<std::string> SettingRule::Refusal(const nlohmann::json& value) const {
    switch (kind) {
    case Kind::Whole:
    case Kind::Number: {
        if (!value.is_number()) return "not a number";
        const double v = value.get<double>();
        if (!std::isfinite(v)) return "not a finite number";
        if (kind == Kind::Whole && std::floor(v) != v) return "not a whole number";
        if (v < min || v > max) return "out of range";
        return std::nullopt;
    }
    case Kind::Bool:
        if (!value.is_boolean()) return "not true or false";
        return std::nullopt;
    case Kind::Url:
    case Kind::Text: {
        if (!value.is_string()) return "not text";
        const auto& s = value.get_ref<const std::string&>();
        if (s.size() > maxLength) return "longer than " + std::to_string(maxLength) + " characters";
        if (kind == Kind::Url && !s.empty() && !engine::WebLink::IsValid(s)) return "not an http:// or https:// address";
        return std::nullopt;
    }
    }
    return "of no known kind";
}

std::optional<nlohmann::json> SettingRule::FromText(std::string_view text) const {
    switch (kind) {
    case Kind::Whole:
    case Kind::Number: {
        const std::string s(text);
        char* end = nullptr;
        const double d = std::strtod(s.c_str(), &end);
        if (s.empty() || end != s.c_str() + s.size()) return std::nullopt;
        return d; // range and finiteness are Refusal's to judge, with the same message as a file's
    }
    case Kind::Bool: {
        const std::string s = Lower(text);
        if (s == "1" || s == "true" || s == "yes" || s == "on") return true;
        if (s == "0" || s == "false" || s == "no" || s == "off") return false;
        return std::nullopt;
    }
    case Kind::Url:
    case Kind::Text: return std::string(text);
    }
    return std::nullopt;
}

std::string SettingRule::Allowed() const {
    switch (kind) {
    case Kind::Whole: return "a whole number from " + Trimmed(min) + " to " + Trimmed(max);
    case Kind::Number: return "a number from " + Trimmed(min) + " to " + Trimmed(max);
    case Kind::Bool: return "true or false";
    case Kind::Url: return "empty (no service) or an http:// or https:// address";
    case Kind::Text: return "text of up to " + std::to_string(maxLength) + " characters";
    }
    return "";
}

std::string SettingRule::Show(const nlohmann::json& value) const {
    if (secret) return value.is_string() && value.get_ref<const std::string&>().empty() ? "(empty)" : "(set)";
    if (value.is_number_float()) return Trimmed(value.get<double>());
    return value.dump();
}

std::span<const SettingRule> SettingsTable::All() { return kTable; }

const SettingRule* SettingsTable::Find(std::string_view key) {
    for (const SettingRule& s : kTable)
        if (key == s.key) return &s;
    return nullptr;
}

bool SettingsTable::IsOtherVariable(std::string_view name) {
    return name == "CRIBSHEET_LOOK" || name == "CRIBSHEET_PULL" || name == "CRIBSHEET_ASSETS";
}

} // namespace TQUL::Config
