/*
 * Saves and loads records by walking their field tables and moving each value between its place in
 * memory and Prefs. Key builds the store key from store name, suffix and field name; LoadField and
 * SetField then visit the field's variant, and one lambda per kind picks the store type. Scalars
 * sit under their own key, lists are joined into one text under a list key, and dictionaries keep
 * their entry keys in such a text with one integer per entry beside it. Both directions must agree
 * on this layout. Loading also replaces damaged values with defaults and applies ranges, while
 * Flush is a separate call.
 */
#include "game/data/RecordPrefs.h"

#include <charconv>
#include "engine/core/NumberText.h"
#include <cmath>
#include <optional>
#include <system_error>
#include "engine/core/Debug.h"
#include "engine/prefs/Prefs.h"
#include "game/data/User.h"

namespace {

using engine::Prefs;

// Merges several lambdas into one callable, so std::visit picks the one whose parameter fits the
// stored alternative. Where a generic lambda is present as well, the exact one wins and the
// generic one takes the remaining kinds.
template <class... F> struct Overloaded : F... {
    using F::operator()...;
};
template <class... F> Overloaded(F...) -> Overloaded<F...>;

// The result is a view into the caller's text and must not outlive it.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Whole-text parse of a number: surrounding blanks and a leading '+' are allowed, nothing else.
template <class N> std::optional<N> ParseNumber(std::string_view text) {
    text = Trim(text);
    // Only one sign is taken off; a lone "+" leaves nothing and is refused by the next test.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    N value{};
    const auto [end, ec] = engine::num::FromChars(text.data(), text.data() + text.size(), value);
    // A parse that stops early is a failure too: "12abc" yields 12 with text left over and is
    // refused, as is a number too large for N.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Shortest text that reads back as the same value: whole numbers come out as plain digits ("1").
std::string NumberText(float v) {
    char buf[64];
    const auto [end, ec] = engine::num::ToChars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}
std::string NumberText(int32_t v) { return std::to_string(v); }

// Cuts at each separator and keeps empty pieces: "1,,2" at ',' gives "1", "" and "2". There is at
// least one piece, since empty text gives one empty piece, so callers that want no elements must
// test for empty text first. The pieces are views into the text passed in.
std::vector<std::string_view> Split(std::string_view text, char sep) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(sep, start);
        pieces.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return pieces;
        start = at + 1;
    }
}

// The separator goes only between elements. An empty list becomes empty text, which ReadList turns
// back into an empty list.
template <class N> std::string Join(const std::vector<N>& list) {
    std::string text;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i) text += User::ListKeyseparator;
        text += NumberText(list[i]);
    }
    return text;
}

const char* TypeText(Prefs::Type t) {
    switch (t) {
    case Prefs::Type::Int: return "an integer";
    case Prefs::Type::Float: return "a float";
    case Prefs::Type::String: return "a string";
    }
    return "unknown";
}

// Why a present key cannot be read as the wanted type; nullopt when it can.
std::optional<std::string> WrongType(const std::string& key, std::initializer_list<Prefs::Type> accepted) {
    Prefs::Type t{};
    // An absent key is not a wrong type; LoadField tests for presence before it gets here.
    if (!Prefs::GetType(key, t)) return std::nullopt;
    for (Prefs::Type a : accepted)
        if (a == t) return std::nullopt;
    // Worded to fit the brackets of LoadField's warning, as in "is damaged (it holds a string)".
    return std::string("it holds ") + TypeText(t);
}

// A list's text back into the same list object, element by element: a piece that does not parse
// becomes 0 and is added to `unreadable`, so one damaged element costs only itself and the
// elements after it keep their places. A value that is not text at all leaves the list alone and
// the reason comes back.
template <class N>
std::optional<std::string> ReadList(const std::string& listKey, std::vector<N>& list, std::vector<std::string>& unreadable) {
    if (auto bad = WrongType(listKey, {Prefs::Type::String})) return bad;
    const std::string text = Prefs::GetString(listKey);
    list.clear();
    // Empty text is a saved empty list. Without this test Split would return one empty piece, and
    // the list would come back with a single 0.
    if (text.empty()) return std::nullopt;
    for (std::string_view piece : Split(text, User::ListKeyseparator)) {
        const std::optional<N> v = ParseNumber<N>(piece);
        // The piece is copied because it views into the local text, which is gone when the caller
        // prints its warning.
        if (!v) unreadable.emplace_back(piece);
        list.push_back(v.value_or(N{}));
    }
    return std::nullopt;
}

// Rebuilds a map in two steps: the text under listKey names the entry keys, and each value is an
// integer under a key of its own, made of the field's key, the separator and the entry key's text.
// As with lists, a value of the wrong type returns before the map is touched.
template <class K, class V>
std::optional<std::string> ReadDictionary(const std::string& key, const std::string& listKey, std::map<K, V>& dict) {
    if (auto bad = WrongType(listKey, {Prefs::Type::String})) return bad;
    const std::string text = Prefs::GetString(listKey);
    dict.clear();
    if (text.empty()) return std::nullopt;
    for (std::string_view piece : Split(text, User::ListKeyseparator)) {
        const std::optional<K> entryKey = ParseNumber<K>(piece);
        // Unlike a list element, a bad entry key is dropped: positions carry no meaning in a map,
        // and reading it as 0 would invent an entry.
        if (!entryKey) {
            engine::Debug::Log("parse error @ load savedata : " + std::string(piece));
            continue;
        }
        // Looks the value up by the stored text, not by the parsed number printed anew, so the key
        // is the very one WriteDictionary used.
        const int stored = Prefs::GetInt(key + std::string(User::ListValueSuffixSeparator) + std::string(piece));
        if constexpr (std::is_same_v<V, bool>) dict[*entryKey] = stored != 0;
        else dict[*entryKey] = stored;
    }
    return std::nullopt;
}

// Writes one integer per entry and then the list of entry keys. Both use the same NumberText
// result, which is what lets ReadDictionary find the values again. The integers of entries since
// removed from the map stay in the store, but they are no longer listed and so are not loaded.
template <class K, class V> void WriteDictionary(const std::string& key, const std::string& listKey, const std::map<K, V>& dict) {
    std::string keys;
    for (const auto& [entryKey, value] : dict) {
        const std::string entryText = NumberText(entryKey);
        if constexpr (std::is_same_v<V, bool>) Prefs::SetInt(key + std::string(User::ListValueSuffixSeparator) + entryText, value ? 1 : 0);
        else Prefs::SetInt(key + std::string(User::ListValueSuffixSeparator) + entryText, value);
        if (!keys.empty()) keys += User::ListKeyseparator;
        keys += entryText;
    }
    // An emptied dictionary writes its empty key list too; otherwise the entries stored before
    // would come back at the next load.
    Prefs::SetString(listKey, keys);
}

// With staticOnly set, only class-wide fields pass, and inst may then be null because they ignore
// it. Without it, statics and members both pass, and a member needs a real instance.
bool Selected(const RecordField& f, bool staticOnly) { return f.isStatic || !staticOnly; }

// The value brought into the field's range (a NaN to its low end).
double Bounded(double v, const RecordField::Range& r) {
    // NaN needs its own test because comparisons with it are false; it would otherwise fall
    // through and be returned unchanged.
    if (std::isnan(v) || v < r.lo) return r.lo;
    return v > r.hi ? r.hi : v;
}

// Brings a loaded value into the field's range; the stored text before and after when it had to
// change anything.
std::optional<std::pair<std::string, std::string>> KeepInRange(const RecordField& field, void* inst) {
    // The caller has checked that the field has a range.
    const RecordField::Range& r = *field.range;
    return std::visit(
        Overloaded{
            [&](float* v) -> std::optional<std::pair<std::string, std::string>> {
                const float fixed = static_cast<float>(Bounded(*v, r));
                // A NaN equals nothing, itself included, so it always goes on to be replaced and
                // reported.
                if (fixed == *v) return std::nullopt;
                // Both texts are made before the value is overwritten, or the old one would be
                // lost. With a range of 0 to 10, a stored -3 gives "-3" and "0".
                auto change = std::make_pair(std::isnan(*v) ? std::string("nan") : NumberText(*v), NumberText(fixed));
                *v = fixed;
                return change;
            },
            [&](int32_t* v) -> std::optional<std::pair<std::string, std::string>> {
                const auto fixed = static_cast<int32_t>(Bounded(*v, r));
                if (fixed == *v) return std::nullopt;
                auto change = std::make_pair(NumberText(*v), NumberText(fixed));
                *v = fixed;
                return change;
            },
            [&](std::vector<float>* v) -> std::optional<std::pair<std::string, std::string>> {
                std::vector<float> fixed = *v;
                for (float& e : fixed) e = static_cast<float>(Bounded(e, r));
                // With a range of 0 to 1 and minCount 3, a stored list holding just 2 becomes 1,
                // 0, 0: the element is clamped first, then the list is filled up with the low end.
                if (fixed.size() < r.minCount) fixed.resize(r.minCount, static_cast<float>(r.lo));
                bool same = fixed.size() == v->size();
                // The sizes were compared first, so a list that was filled up never gets here and
                // the index stays inside both. A NaN element compares unequal and counts as a
                // change.
                for (size_t i = 0; same && i < fixed.size(); ++i) same = fixed[i] == (*v)[i];
                if (same) return std::nullopt;
                auto change = std::make_pair(Join(*v), Join(fixed));
                *v = std::move(fixed);
                return change;
            },
            [](const auto&) -> std::optional<std::pair<std::string, std::string>> { return std::nullopt; },
        },
        field.where(inst));
}

// Reads one field in three stages: fetch the stored value, fall back to the default if it is
// damaged, then bring it into range. An absent key is not damage: the field keeps the value it
// has, without a warning.
void LoadField(const std::string& key, const RecordField& field, void* inst) {
    const std::string listKey = key + std::string(User::ListKeySuffix);
    // Scalars read their own key, lists and dictionaries their key list: the keys the save writes.
    auto scalarPresent = [&] { return Prefs::HasKey(key); };
    auto listPresent = [&] { return Prefs::HasKey(listKey); };
    // Decides which of the two keys the warnings name and which presence test guards the range
    // check.
    const bool isList = std::visit(
        Overloaded{[](std::vector<float>*) { return true; }, [](std::vector<int32_t>*) { return true; },
                   [](std::map<float, bool>*) { return true; }, [](std::map<int32_t, int32_t>*) { return true; },
                   [](const auto&) { return false; }},
        field.where(inst));

    std::vector<std::string> unreadable;
    std::optional<std::string> damaged = std::visit(
        Overloaded{
            [&](float* v) -> std::optional<std::string> {
                if (!scalarPresent()) return std::nullopt;
                // The type is checked before the read, so a value of another kind ends in the
                // damaged branch and the field is not written. A stored integer is accepted for a
                // float field.
                if (auto bad = WrongType(key, {Prefs::Type::Float, Prefs::Type::Int})) return bad;
                *v = Prefs::GetFloat(key);
                return std::nullopt;
            },
            [&](bool* v) -> std::optional<std::string> {
                if (!scalarPresent()) return std::nullopt;
                if (auto bad = WrongType(key, {Prefs::Type::Int})) return bad;
                *v = Prefs::GetInt(key) != 0;
                return std::nullopt;
            },
            [&](std::string* v) -> std::optional<std::string> {
                if (!scalarPresent()) return std::nullopt;
                if (auto bad = WrongType(key, {Prefs::Type::String})) return bad;
                *v = Prefs::GetString(key);
                return std::nullopt;
            },
            [&](int64_t* v) -> std::optional<std::string> {
                if (!scalarPresent()) return std::nullopt;
                if (auto bad = WrongType(key, {Prefs::Type::String})) return bad;
                const std::string text = Prefs::GetString(key);
                // 64-bit values are kept as decimal text, since the store's integers are read as
                // 32-bit ones: 5000000000 would not fit. Text that is not wholly a number, such as
                // "12x", counts as damage.
                const std::optional<int64_t> parsed = ParseNumber<int64_t>(text);
                if (!parsed) return "\"" + text + "\" is not a 64-bit integer";
                *v = *parsed;
                return std::nullopt;
            },
            [&](int32_t* v) -> std::optional<std::string> {
                if (!scalarPresent()) return std::nullopt;
                if (auto bad = WrongType(key, {Prefs::Type::Int})) return bad;
                *v = Prefs::GetInt(key);
                return std::nullopt;
            },
            [&](const RecordField::EnumRef& e) -> std::optional<std::string> {
                if (!scalarPresent()) return std::nullopt;
                if (auto bad = WrongType(key, {Prefs::Type::Int})) return bad;
                e.set(Prefs::GetInt(key));
                return std::nullopt;
            },
            [&](std::vector<float>* v) -> std::optional<std::string> {
                return listPresent() ? ReadList(listKey, *v, unreadable) : std::nullopt;
            },
            [&](std::vector<int32_t>* v) -> std::optional<std::string> {
                return listPresent() ? ReadList(listKey, *v, unreadable) : std::nullopt;
            },
            [&](std::map<float, bool>* v) -> std::optional<std::string> {
                return listPresent() ? ReadDictionary(key, listKey, *v) : std::nullopt;
            },
            [&](std::map<int32_t, int32_t>* v) -> std::optional<std::string> {
                return listPresent() ? ReadDictionary(key, listKey, *v) : std::nullopt;
            },
        },
        field.where(inst));

    if (damaged) {
        // The field may still hold a value from an earlier load, so it is reset explicitly. The
        // stored value is not rewritten here; it stays until the next save.
        field.reset(inst);
        engine::Debug::LogWarning("saved value of " + (isList ? listKey : key) + " is damaged (" + *damaged + "); using the default");
        return;
    }
    if (!unreadable.empty()) {
        std::string pieces;
        // Quotes each piece, so an empty one stays visible in the warning: the pieces x and
        // nothing print as "x", "".
        for (const std::string& piece : unreadable) pieces += (pieces.empty() ? "\"" : ", \"") + piece + "\"";
        engine::Debug::LogWarning("saved value of " + listKey + " (" + Prefs::GetString(listKey) + ") has elements that are not numbers (" +
                                  pieces + "); they read as 0");
    }
    // A value of the right type can still be one the game cannot use (a negative stage number
    // reads past the paper list); it is brought into range here, once, as it comes in.
    if (field.range && (isList ? listPresent() : scalarPresent()))
        if (auto change = KeepInRange(field, inst))
            engine::Debug::LogWarning("saved value of " + (isList ? listKey : key) + " (" + change->first +
                                      ") is out of range; using " + change->second);
}

// The counterpart of LoadField: the key and store type chosen for a kind here must be what
// LoadField expects, or the next load reports the value as damaged or does not find it. Booleans
// go in as 1 or 0, enumerations as their number, and 64-bit integers as text.
void SetField(const std::string& key, const RecordField& field, void* inst) {
    const std::string listKey = key + std::string(User::ListKeySuffix);
    std::visit(Overloaded{
                   [&](float* v) { Prefs::SetFloat(key, *v); },
                   [&](bool* v) { Prefs::SetInt(key, *v ? 1 : 0); },
                   [&](std::string* v) { Prefs::SetString(key, *v); },
                   [&](int64_t* v) { Prefs::SetString(key, std::to_string(*v)); },
                   [&](int32_t* v) { Prefs::SetInt(key, *v); },
                   [&](const RecordField::EnumRef& e) { Prefs::SetInt(key, e.get()); },
                   [&](std::vector<float>* v) {
                       const std::string text = Join(*v);
                       Prefs::SetString(listKey, text);
                       engine::Debug::Log("<color=yellow>" + listKey + ", " + text + "</color>");
                   },
                   [&](std::vector<int32_t>* v) {
                       const std::string text = Join(*v);
                       Prefs::SetString(listKey, text);
                       engine::Debug::Log("<color=yellow>" + listKey + ", " + text + "</color>");
                   },
                   [&](std::map<float, bool>* v) { WriteDictionary(key, listKey, *v); },
                   [&](std::map<int32_t, int32_t>* v) { WriteDictionary(key, listKey, *v); },
               },
               field.where(inst));
}

} // namespace

std::string RecordPrefs::Prefix(std::string_view storeName) { return std::string(storeName) + "_"; }

// Key("Stage", "3", "score") gives "Stage_3_score"; with an empty suffix it is "Stage_score",
// without a doubled underscore. These texts are the save format: change how they are put together,
// or rename a field, and values already stored are no longer found.
std::string RecordPrefs::Key(std::string_view storeName, std::string_view suffix, std::string_view fieldName) {
    std::string key = Prefix(storeName);
    if (!suffix.empty()) {
        key += suffix;
        key += '_';
    }
    key += fieldName;
    return key;
}

// Fields are loaded in table order and independently, so one damaged field does not stop the
// others.
void RecordPrefs::Load(std::string_view storeName, const RecordFieldTable& fields, void* inst, const std::string& suffix,
                       bool staticOnly) {
    engine::Debug::Log("load data key : " + Prefix(storeName));
    for (const RecordField& field : fields)
        if (Selected(field, staticOnly)) LoadField(Key(storeName, suffix, field.name), field, inst);
}

// Takes the same store name, suffix and staticOnly as Load; a different suffix addresses a
// different set of keys. It does not call Flush.
void RecordPrefs::SetData(std::string_view storeName, const RecordFieldTable& fields, void* inst, const std::string& suffix,
                          bool staticOnly) {
    engine::Debug::Log("save data key : " + Prefix(storeName));
    for (const RecordField& field : fields)
        if (Selected(field, staticOnly)) SetField(Key(storeName, suffix, field.name), field, inst);
}

// Kept apart from SetData, so a caller can write several records and save once at the end.
void RecordPrefs::Flush() { Prefs::Save(); }

// The caller joins the ids itself and must pass GetIdList the same separator.
void RecordPrefs::SetIdList(std::string_view name, const std::string& ids) { Prefs::SetString(std::string(name), ids); }

std::vector<std::string> RecordPrefs::GetIdList(std::string_view name, char sep) {
    const std::string text = Prefs::GetString(std::string(name));
    std::vector<std::string> out;
    // The pieces are copied into strings because they view into the local text. Empty text gives a
    // list with one empty id, not an empty list.
    for (std::string_view piece : Split(text, sep)) out.emplace_back(piece);
    return out;
}
