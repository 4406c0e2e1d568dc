// The currency's text parsers over arbitrary text: every parse ends in a value or
// std::invalid_argument, a value's own text parses back to it, and its display text parses.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include "framework/currency/TQCurrency.h"
#include "fuzz/FuzzCheck.h"

namespace {

void CheckValue(const TQCurrency& value) {
    TQCurrency back;
    FUZZ_CHECK(TQCurrency::TryParse(value.ToString(), back));
    FUZZ_CHECK(back == value);
    if (value >= TQCurrency(0)) {
        TQCurrency hex;
        FUZZ_CHECK(TQCurrency::TryParse(value.ToString("X"), TQCurrency::NumberStyles::HexNumber, hex.Value));
        FUZZ_CHECK(hex == value);
    }
    // The display text is what the coin read-out shows; it must read back as digits.
    const std::string shown = value.ToCurrencyStr();
    FUZZ_CHECK(!TQCurrency::ParseCurrencyStr(shown).empty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    csfuzz::QuietLog();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    using Styles = TQCurrency::NumberStyles;
    for (Styles style : {Styles::Integer, Styles::HexNumber, Styles::None, Styles::Integer | Styles::AllowThousands}) {
        TQCurrency value;
        const bool parsed = TQCurrency::TryParse(text, style, value.Value);
        try {
            const TQCurrency same = TQCurrency::Parse(text, style);
            FUZZ_CHECK(parsed && same == value);
        } catch (const std::invalid_argument&) {
            FUZZ_CHECK(!parsed);
        }
        if (parsed) CheckValue(value);
    }
    try {
        const std::string digits = TQCurrency::ParseCurrencyStr(text);
        CheckValue(TQCurrency::Parse(digits));
    } catch (const std::invalid_argument&) {
    }
    return 0;
}
