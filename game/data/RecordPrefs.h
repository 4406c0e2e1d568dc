#pragma once
#include <string>
#include <string_view>
#include <vector>
#include "game/data/RecordField.h"

// Reads and writes a record's field table in the preference store, one key per field.
//
// Keys: storeName + "_" + (suffix.empty() ? "" : suffix + "_") + field name. Lists keep their
// text under key + "_key"; dictionaries keep one integer per entry under key + "_" + entry key and
// their entry-key list under key + "_key".
//
// `inst` is the record instance whose member fields are meant; with staticOnly only the static
// fields are processed and inst may be null. Nothing here flushes the store.
class RecordPrefs {
public:
    static std::string Prefix(std::string_view storeName);
    static std::string Key(std::string_view storeName, std::string_view suffix, std::string_view fieldName);

    // A key that is absent leaves its field as it is. A stored value of the wrong type, or list
    // text that does not parse, puts the field's initial value back and writes one warning line.
    static void Load(std::string_view storeName, const RecordFieldTable& fields, void* inst,
                     const std::string& suffix, bool staticOnly);
    static void SetData(std::string_view storeName, const RecordFieldTable& fields, void* inst,
                        const std::string& suffix, bool staticOnly);
    static void Flush();

    // A numbered collection's id list: ids joined by a separator, as one string under name.
    static void SetIdList(std::string_view name, const std::string& ids);
    // The stored text split at sep; an absent name reads as "" and so gives one empty piece.
    static std::vector<std::string> GetIdList(std::string_view name, char sep);
};
