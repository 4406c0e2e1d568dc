/*
 * Turns a coin amount into label text. Output chooses between the full number and Format, which
 * divides by the largest threshold exceeded and adds its suffix. Both end in FormatNumber, which
 * uses Fixed for F and N formats and Shortest for the rest. The result is kept in _lastText even
 * when there is no label.
 */
#include "game/ui/general/CoinView.h"

#include <charconv>
#include "engine/core/NumberText.h"
#include <cmath>
#include <cstdio>
#include <vector>
#include "engine/ui/Text.h"

namespace UITemplate::Scripts::General {

namespace {

// The threshold is both the limit to exceed and the divisor.
struct Step {
    float threshold;
    const char* suffix;
};
// Largest first; 1e15f is really 999 999 986 991 104, and the comparisons stay in float.
constexpr Step kSteps[] = {{1e15f, "P"}, {1e12f, "T"}, {1e9f, "G"}, {1e6f, "M"}, {1e3f, "K"}};

// The shortest text that reads back as the same float; scientific only for extreme magnitudes.
std::string Shortest(float v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    char buf[96];
    float mag = std::fabs(v);
    // Zero is excluded from the small-magnitude test so that it prints in fixed form.
    bool scientific = mag != 0.0f && (mag >= 1e15f || mag < 1e-4f);
    auto fmt = scientific ? std::chars_format::scientific : std::chars_format::fixed;
    auto res = engine::num::ToChars(buf, buf + sizeof buf, v, fmt);
    std::string s(buf, res.ptr);
    if (scientific) {
        // "1e+15" -> "1E+15", with at least two exponent digits.
        auto e = s.find('e');
        std::string mant = s.substr(0, e), exp = s.substr(e + 1);
        char sign = exp[0];
        std::string digits = exp.substr(1);
        if (digits.size() < 2) digits = "0" + digits;
        s = mant + "E" + sign + digits;
    }
    return s;
}

// value with `decimals` digits after the point, rounded half away from zero on its exact
// binary value (printf alone would round half to even).
std::string Fixed(double value, int decimals, bool groups) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    bool negative = std::signbit(value);
    // A float's exact expansion needs far fewer than 160 digits at the magnitudes shown here.
    std::vector<char> buf(512);
    // Rounding works on the magnitude and the sign is added at the end, which makes halves go away
    // from zero.
    std::snprintf(buf.data(), buf.size(), "%.160f", std::fabs(value));
    std::string exact(buf.data());
    auto point = exact.find('.');
    std::string intPart = exact.substr(0, point);
    std::string frac = exact.substr(point + 1);
    std::string digits = intPart + frac.substr(0, static_cast<size_t>(decimals));
    // The first dropped digit decides: 0.125 with two decimals gives digits "012" and a dropped 5,
    // so the result is 0.13. ParsePrecision allows at most 99 decimals, so this index stays within
    // the 160 printed.
    bool roundUp = frac[static_cast<size_t>(decimals)] >= '5';
    if (roundUp) {
        int i = static_cast<int>(digits.size()) - 1;
        for (; i >= 0; --i) {
            if (digits[static_cast<size_t>(i)] == '9') {
                digits[static_cast<size_t>(i)] = '0';
            } else {
                ++digits[static_cast<size_t>(i)];
                break;
            }
        }
        // The carry ran through every digit: 99.5 with no decimals goes from "99" to "00" and
        // becomes "100". The integer length is therefore taken afterwards.
        if (i < 0) digits.insert(digits.begin(), '1');
    }
    size_t intLen = digits.size() - static_cast<size_t>(decimals);
    std::string whole = digits.substr(0, intLen), part = digits.substr(intLen);
    if (groups)
        for (int at = static_cast<int>(whole.size()) - 3; at > 0; at -= 3) whole.insert(static_cast<size_t>(at), ",");
    std::string out = whole;
    if (decimals > 0) out += "." + part;
    // A negative value that rounds to zero loses its sign: -0.004 with two decimals reads "0.00".
    bool allZero = out.find_first_not_of("0.,") == std::string::npos;
    if (negative && !allZero) out = "-" + out;
    return out;
}

// Accepts up to two digits and writes decimals only on success; "F123" fails and ends in the
// shortest form.
bool ParsePrecision(const std::string& rest, int& decimals) {
    if (rest.empty()) return true; // keep the default
    if (rest.size() > 2) return false;
    int n = 0;
    for (char c : rest) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    decimals = n;
    return true;
}

} // namespace

std::string CoinView::FormatNumber(float value, const std::string& format) {
    if (!format.empty()) {
        char kind = format[0];
        int decimals = 2;
        if ((kind == 'F' || kind == 'f' || kind == 'N' || kind == 'n') && ParsePrecision(format.substr(1), decimals))
            return Fixed(static_cast<double>(value), decimals, kind == 'N' || kind == 'n');
    }
    return Shortest(value);
}

// Exactly 1000 stays "1000", while 1500 with an empty format becomes "1.5K". Negative amounts
// exceed no threshold and are not abbreviated.
std::string CoinView::Format(float coinAmount, const std::string& format) {
    for (const Step& s : kSteps)
        if (coinAmount > s.threshold) return FormatNumber(coinAmount / s.threshold, format) + s.suffix;
    return FormatNumber(coinAmount, format);
}

void CoinView::SetParts(const Parts& parts) { _viewText = parts.viewText; }

void CoinView::Output(float coinAmount, const std::string& format) {
    // The full form ignores the given format. With a limit of 10000, 1200 reads "1,200" and 25000
    // with an empty format reads "25K".
    _lastText = std::fabs(coinAmount) < _fullBelow ? FormatNumber(coinAmount, "N0") : Format(coinAmount, format);
    if (auto* t = _viewText.Get()) t->SetText(_lastText);
}

} // namespace UITemplate::Scripts::General
