#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>
#include <nlohmann/json_fwd.hpp>
#include "engine/core/Debug.h"
#include "engine/data/DataLimits.h"
#include "engine/prefs/Prefs.h"
#include "framework/data/Base64.h"
#include "framework/data/SerializationException.h"
#include "framework/data/XmlSerializer.h"

namespace TQUL::Utils {

// Keeps whole objects under one preference key: records and plain values as XML text (see
// XmlSerializer), dictionaries as Base64 of their CBOR bytes. Sets are not flushed; Save() or
// Delete() flush. Holds no state.
//
// The forms of a key's value:
//   value       Load(name) / Load(name, std::optional<T>&): none when absent or unreadable
//               (unreadable text also writes a warning); never raises.
//   list        Load(name, std::vector<T>&): empty when absent; unreadable text raises.
//   array       Load(name, std::optional<std::vector<T>>&): none when absent; unreadable raises.
//   dictionary  Load(name, std::map<K, V>&): empty when absent; unreadable text raises.
// Lists and arrays share their text form, so either can read what the other wrote.
class Prefs {
public:
    template <XmlValue T>
    static void SetData(const std::string& name, const T& value) {
        engine::Prefs::SetString(name, UTF8_Serialize(value));
    }

    template <XmlValue T>
    static std::optional<T> Load(const std::string& name) {
        if (!engine::Prefs::HasKey(name)) return std::nullopt;
        try {
            return UTF8_Deserialize<T>(engine::Prefs::GetString(name));
        } catch (const std::exception& e) {
            engine::Debug::LogWarning("Prefs: \"" + name + "\" does not hold a readable " +
                                      XmlSerializer::ElementName<T>() + " (" + e.what() + ")");
            return std::nullopt;
        }
    }
    template <XmlValue T>
    static std::optional<T> Load(const std::string& name, std::optional<T>& value) {
        value = Load<T>(name);
        return value;
    }

    template <XmlValue T>
    static void SetData(const std::string& name, const std::vector<T>& list) {
        engine::Prefs::SetString(name, UTF8_Serialize(list));
    }
    template <XmlValue T>
    static std::vector<T> Load(const std::string& name, std::vector<T>& list) {
        list = engine::Prefs::HasKey(name) ? UTF8_Deserialize<std::vector<T>>(engine::Prefs::GetString(name))
                                           : std::vector<T>{};
        return list;
    }
    template <XmlValue T>
    static std::optional<std::vector<T>> Load(const std::string& name, std::optional<std::vector<T>>& array) {
        if (engine::Prefs::HasKey(name))
            array = UTF8_Deserialize<std::vector<T>>(engine::Prefs::GetString(name));
        else
            array.reset();
        return array;
    }

    template <class K, class V>
    static void SetData(const std::string& name, const std::map<K, V>& dictionary) {
        engine::Prefs::SetString(name, Binary_Serialize(dictionary));
    }
    template <class K, class V>
    static std::map<K, V> Load(const std::string& name, std::map<K, V>& dictionary) {
        dictionary = engine::Prefs::HasKey(name) ? Binary_Deserialize<std::map<K, V>>(engine::Prefs::GetString(name))
                                                 : std::map<K, V>{};
        return dictionary;
    }

    // XML text of a value or list. Strings are UTF-8 bytes throughout, so the encode/decode step
    // of the text form is the identity here.
    template <XmlDocument T>
    static std::string UTF8_Serialize(const T& value) {
        return XmlSerializer::Serialize(value);
    }
    // Raises SerializationException for unreadable text, InvalidCastException for another type.
    template <XmlDocument T>
    static T UTF8_Deserialize(const std::string& text) {
        return XmlSerializer::Deserialize<T>(text);
    }

    // Any value nlohmann::json can convert (maps, vectors, strings, numbers...), as Base64 of its
    // CBOR bytes, which describe their own types. The JSON type is a parameter so that this header
    // needs only its declaration: a caller that stores dictionaries includes <nlohmann/json.hpp>.
    template <class T, class Json = nlohmann::json>
    static std::string Binary_Serialize(const T& value) {
        const Json j = value;
        const std::vector<std::uint8_t> bytes = Json::to_cbor(j);
        return Base64::Encode(std::string(bytes.begin(), bytes.end()));
    }
    // Raises SerializationException when the text is not Base64, not CBOR, or not a T.
    template <class T, class Json = nlohmann::json>
    static T Binary_Deserialize(const std::string& text) {
        const std::string bytes = Base64::Decode(text);
        std::string why;
        const std::optional<Json> j = engine::DataLimits::ParseCbor<Json>(bytes, why);
        if (!j) throw SerializationException("stored bytes are not CBOR: " + why);
        try {
            return j->template get<T>();
        } catch (const typename Json::exception& e) {
            throw SerializationException(std::string("stored bytes are not the value asked for: ") + e.what());
        }
    }

    // Flush: makes every pending set and delete survive the end of the process.
    static bool Save() { return engine::Prefs::Save(); }
    // Deletes and flushes when the key is present; an absent key is left alone (no flush).
    static void Delete(const std::string& name) {
        if (!engine::Prefs::HasKey(name)) return;
        engine::Prefs::DeleteKey(name);
        engine::Prefs::Save();
    }
    static bool Check(const std::string& name) { return engine::Prefs::HasKey(name); }
};

} // namespace TQUL::Utils
