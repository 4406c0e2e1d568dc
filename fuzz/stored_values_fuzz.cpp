// Values read back from the save store into the game's types. The input is a list of stored
// values separated by lines of "%%"; a value written "i:<n>" or "f:<x>" is stored as an integer
// or a float, anything else as a string. In turn they go to the app record key, an XML list key,
// a CBOR dictionary key, the event logger's sent-log key, a hand-picked preference key and then
// every field of the player's record. Whatever is stored, reading must end in a value or in the
// documented error, never in a crash or another exception.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>
#include <nlohmann/json.hpp>
#include "engine/prefs/Prefs.h"
#include "framework/analytics/EventLog/SentLogData.h"
#include "framework/data/InvalidCastException.h"
#include "framework/data/PrefsKeyElement.h"
#include "framework/data/SerializationException.h"
#include "framework/data/TQPrefsUtil.h"
#include "framework/shell/TQAppData.h"
#include "fuzz/FuzzCheck.h"
#include "game/data/RecordPrefs.h"
#include "game/data/User.h"

namespace {

using engine::Prefs;
using TQUL::Utils::InvalidCastException;
using TQUL::Utils::PrefsKeyElement;
using TQUL::Utils::PrefsType;
using TQUL::Utils::SerializationException;

std::vector<std::string> Split(std::string_view text) {
    constexpr std::string_view sep = "\n%%\n";
    std::vector<std::string> pieces;
    for (;;) {
        const size_t at = text.find(sep);
        pieces.emplace_back(text.substr(0, at));
        if (at == std::string_view::npos) return pieces;
        text.remove_prefix(at + sep.size());
    }
}

void Store(const std::string& key, const std::string& value) {
    if (value.rfind("i:", 0) == 0) Prefs::SetInt(key, static_cast<int>(std::strtol(value.c_str() + 2, nullptr, 10)));
    else if (value.rfind("f:", 0) == 0) Prefs::SetFloat(key, std::strtof(value.c_str() + 2, nullptr));
    else Prefs::SetString(key, value);
}

// Lists, arrays and dictionaries raise for unreadable text; nothing else may escape.
template <class F>
void Documented(F&& read) {
    try {
        read();
    } catch (const SerializationException&) {
    } catch (const InvalidCastException&) {
    }
}

void PickedKey() {
    for (PrefsType type : {PrefsType::Int, PrefsType::Float, PrefsType::String, PrefsType::IntRange, PrefsType::FloatRange}) {
        PrefsKeyElement e;
        e.Key = "picked";
        e.Type = type;
        e.RangeMin = -5.0f;
        e.RangeMax = 5.0f;
        e.LoadValue();
        PrefsKeyElement copy = e;
        copy.Key = "picked.copy";
        copy.SetValue();
        PrefsKeyElement back = copy;
        back.LoadValue();
        // The clamp compares below-minimum, then above-maximum, so NaN passes it by contract.
        if ((type == PrefsType::IntRange || type == PrefsType::FloatRange) && !std::isnan(e.NumericValue))
            FUZZ_CHECK(back.NumericValue >= e.RangeMin && back.NumericValue <= e.RangeMax);
        if (type == PrefsType::String) FUZZ_CHECK(back.StringValue.value_or("") == e.StringValue.value_or(""));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    csfuzz::QuietLog();
    Prefs::DeleteAll();
    User::ResetStatics();
    const std::vector<std::string> values = Split(std::string_view(reinterpret_cast<const char*>(data), size));
    size_t next = 0;
    auto take = [&]() -> const std::string& {
        static const std::string none;
        return next < values.size() ? values[next++] : none;
    };

    Store("app_data_dev", take());
    std::optional<TQAppData> app;
    TQPrefsUtil::Load("app_data_dev", app); // never raises: unreadable is none

    Store("list", take());
    Documented([] {
        std::vector<int32_t> list;
        TQPrefsUtil::Load("list", list);
        std::optional<std::vector<std::string>> array;
        TQPrefsUtil::Load("list", array);
    });

    Store("dictionary", take());
    Documented([] {
        std::map<int32_t, int32_t> dictionary;
        TQPrefsUtil::Load("dictionary", dictionary);
    });
    Documented([] {
        std::map<std::string, std::vector<float>> dictionary;
        TQPrefsUtil::Load("dictionary", dictionary);
    });

    try {
        (void)TQUL::Scripts::Log::EventLog::SentLogData::FromJson(take());
    } catch (const std::invalid_argument&) {
    }

    Store("picked", take());
    PickedKey();

    // The player's record, field by field, as the main scene loads it.
    for (const RecordField& field : User::Data::Fields()) {
        const std::string key = RecordPrefs::Key(User::Data::StoreName, "", field.name);
        Store(key, take());
        Store(key + std::string(User::ListKeySuffix), take());
    }
    User::Data::StaticLoad("");
    User::ShopUnlockData::StaticLoad("");
    // What the screens then read from it. A stored level list shorter than four makes the level
    // views raise std::out_of_range, by their contract.
    try {
        (void)User::Data::MoneyNum();
        (void)User::Data::Merge();
        (void)User::Data::CoinLv();
        (void)User::Data::MapLv();
    } catch (const std::out_of_range&) {
        FUZZ_CHECK(User::Data::Lv.size() < 4);
    }
    (void)User::ShopUnlockData::IsUnlock(1, 1);
    return 0;
}
