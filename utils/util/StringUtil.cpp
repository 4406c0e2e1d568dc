#include "utils/util/StringUtil.h"

#include <locale>
#include <stdexcept>

namespace Vantor::VTUL::Utils {

namespace {

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
    return text;
}

// Decimal digits of the magnitude; 1 for 0.
int DigitCount(uint64_t magnitude) {
    int digits = 1;
    while (magnitude >= 10) {
        magnitude /= 10;
        ++digits;
    }
    return digits;
}

} // namespace

std::string StringUtil::RemoveEndLine(const std::string& text) {
    return ReplaceAll(ReplaceAll(ReplaceAll(text, "\r\n", ""), "\r", ""), "\n", "");
}

std::string StringUtil::SingleLine(const std::string& text) { return ReplaceAll(text, "\\n", ""); }

std::string StringUtil::MultipleLine(const std::string& text) { return ReplaceAll(text, "\\n", "\n"); }

std::string StringUtil::FormatCurrency(int64_t currency, int maxDigits) {
    const bool negative = currency < 0;
    // Unsigned, so that the most negative amount has a magnitude too.
    uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(currency) : static_cast<uint64_t>(currency);
    if (DigitCount(magnitude) > maxDigits) {
        // All nines of maxDigits digits (nothing left for a limit of zero or less), keeping the sign.
        magnitude = 0;
        for (int i = 0; i < maxDigits; ++i) magnitude = magnitude * 10 + 9;
    }
    const char separator = std::use_facet<std::numpunct<char>>(std::locale()).thousands_sep();
    const std::string digits = std::to_string(magnitude);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
        out += digits[i];
    }
    return (negative && magnitude != 0 ? "-" : "") + out;
}

std::vector<std::string> StringUtil::SubstringAtLength(const std::string& targetStr, int targetLength) {
    if (targetLength <= 0) throw std::invalid_argument("SubstringAtLength: the length must be positive");
    std::vector<std::string> pieces;
    std::string piece;
    int count = 0;
    for (size_t i = 0; i < targetStr.size();) {
        // Length of this UTF-8 sequence from its lead byte (a stray continuation byte counts alone).
        const auto lead = static_cast<unsigned char>(targetStr[i]);
        size_t len = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
        len = std::min(len, targetStr.size() - i);
        piece.append(targetStr, i, len);
        i += len;
        if (++count == targetLength) {
            pieces.push_back(std::move(piece));
            piece.clear();
            count = 0;
        }
    }
    if (!piece.empty()) pieces.push_back(std::move(piece));
    return pieces;
}

} // namespace Vantor::VTUL::Utils
