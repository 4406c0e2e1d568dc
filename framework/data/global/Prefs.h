#pragma once
#include <optional>
#include <string>
#include "engine/prefs/Prefs.h"
#include "framework/data/Prefs.h"

// The framework's older preference helpers, kept in the global namespace for code written
// against them. Unlike TQUL::Utils::Prefs, every write here flushes at once.
class Prefs {
public:
    // XML text of value under name, then flush.
    template <TQUL::Utils::XmlValue T>
    static void Save(const std::string& name, const T& value) {
        TQUL::Utils::Prefs::SetData(name, value);
        engine::Prefs::Save();
    }
    // None when absent or unreadable; never raises.
    template <TQUL::Utils::XmlValue T>
    static std::optional<T> Load(const std::string& name) {
        return TQUL::Utils::Prefs::Load<T>(name);
    }
    // Deletes and flushes, whether or not the key was there.
    static void DeleteKey(const std::string& name) {
        engine::Prefs::DeleteKey(name);
        engine::Prefs::Save();
    }
    static bool HasKey(const std::string& name) { return engine::Prefs::HasKey(name); }
};
