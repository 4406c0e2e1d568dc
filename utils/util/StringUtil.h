#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Vantor::VTUL::Utils {

// Text helpers for data-driven strings.
class StringUtil {
public:
    // Removes real line breaks: every "\r\n", then every remaining "\r", then every "\n".
    static std::string RemoveEndLine(const std::string& text);
    // Removes every escaped line break (a backslash followed by 'n', as typed in data files).
    static std::string SingleLine(const std::string& text);
    // Turns every escaped line break into a real line feed.
    static std::string MultipleLine(const std::string& text);
    // The amount with thousands grouped ("1,234,567"), or all nines ("999") when it has more
    // than maxDigits digits. The separator is the global locale's (',' in the default locale).
    static std::string FormatCurrency(int64_t currency, int maxDigits);
    // Consecutive pieces of targetLength characters (code points of the UTF-8 text), the last one
    // shorter if needed; an empty text gives none. targetLength must be positive
    // (std::invalid_argument otherwise).
    static std::vector<std::string> SubstringAtLength(const std::string& targetStr, int targetLength);
};

} // namespace Vantor::VTUL::Utils
