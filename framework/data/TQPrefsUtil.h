/*
 * Forwards typed save, load, delete and lookup calls to the preference store and keeps no state of
 * its own. The argument's type picks the overload, so a value, a vector and a map share one call
 * name.
 */
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>
#include "framework/data/Prefs.h"

// Short names for TQUL::Utils::Prefs: Save is its SetData (no flush), the rest are the same.
class TQPrefsUtil {
public:
    // A vector is neither a record nor a scalar, so it fails XmlValue and goes to the overload
    // below.
    template <TQUL::Utils::XmlValue T>
    static void Save(const std::string& name, const T& value) {
        TQUL::Utils::Prefs::SetData(name, value);
    }
    // Lists and arrays (std::vector) share one form.
    template <TQUL::Utils::XmlValue T>
    static void Save(const std::string& name, const std::vector<T>& list) {
        TQUL::Utils::Prefs::SetData(name, list);
    }
    template <class K, class V>
    static void Save(const std::string& name, const std::map<K, V>& dictionary) {
        TQUL::Utils::Prefs::SetData(name, dictionary);
    }

    // T is deduced from the optional itself, so the caller must pass a std::optional variable; a
    // plain one does not match. An optional vector fails XmlValue here and takes the next
    // overload.
    template <TQUL::Utils::XmlValue T>
    static std::optional<T> Load(const std::string& name, std::optional<T>& value) {
        return TQUL::Utils::Prefs::Load(name, value);
    }
    template <TQUL::Utils::XmlValue T>
    static std::optional<std::vector<T>> Load(const std::string& name, std::optional<std::vector<T>>& array) {
        return TQUL::Utils::Prefs::Load(name, array);
    }
    template <TQUL::Utils::XmlValue T>
    static std::vector<T> Load(const std::string& name, std::vector<T>& list) {
        return TQUL::Utils::Prefs::Load(name, list);
    }
    template <class K, class V>
    static std::map<K, V> Load(const std::string& name, std::map<K, V>& dictionary) {
        return TQUL::Utils::Prefs::Load(name, dictionary);
    }

    static void Delete(const std::string& name) { TQUL::Utils::Prefs::Delete(name); }
    static bool Check(const std::string& name) { return TQUL::Utils::Prefs::Check(name); }
};
