/*
 * Turns floats and doubles into text and back with the contract of std::to_chars and
 * std::from_chars, using only the C library's conversions. Writing goes through Format: Shortest
 * finds the fewest digits that read back as the same value, Fixed and Scientific lay them out, and
 * Put copies the result if it fits. Reading goes through Parse, which matches the grammar itself
 * and leaves only the conversion to strtof or strtod. Both directions share ReadBack, so the
 * digits chosen are tested by the same conversion that later reads them.
 */
#include "engine/core/NumberText.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace engine::num::portable {

namespace {

template <class F> F ReadBack(const char* text);
// Floats need strtof: reading as a double and then narrowing would round twice and could land on a
// neighbouring float.
template <> float ReadBack<float>(const char* text) { return std::strtof(text, nullptr); }
template <> double ReadBack<double>(const char* text) { return std::strtod(text, nullptr); }

// A finite non-zero magnitude as its shortest round-trip digits: value = 0.d1d2d3... x 10^(point).
struct Decimal {
    std::string digits;
    // Where the decimal point falls, counted from the front of the digits: 1500 is "15" with point
    // 4, 0.00123 is "123" with point -2.
    int point = 0;
};

// Writes an integer and an exponent, so the text read back holds no decimal point.
template <class F> std::string WithExponent(uint64_t mantissa, int exponent) {
    return std::to_string(mantissa) + "e" + std::to_string(exponent);
}

// Tries one digit, then two, and so on, and stops at the first precision that reads back as v,
// which makes the result the shortest. v must be finite and above zero. For 1500, one digit gives
// 2e3, and neither it nor 3e3 or 1e3 matches; two digits give mantissa 15 with exp10 = 3 - 1 = 2,
// which does, so point = 2 + 2 = 4.
template <class F> Decimal Shortest(F v) {
    constexpr int kMaxDigits = std::numeric_limits<F>::max_digits10;
    char buf[64];
    for (int p = 1; p <= kMaxDigits; ++p) {
        // The correctly rounded p digits; beside a power of two the interval that reads back is
        // lopsided, so the neighbours on either side are tried too.
        std::snprintf(buf, sizeof buf, "%.*e", p - 1, static_cast<double>(v));
        const char* e = std::strchr(buf, 'e');
        uint64_t mantissa = 0;
        // Collects digits only, so whatever separator snprintf put after the first one is skipped.
        for (const char* c = buf; c != e; ++c)
            if (*c >= '0' && *c <= '9') mantissa = mantissa * 10 + static_cast<uint64_t>(*c - '0');
        const int exp10 = std::atoi(e + 1) - (p - 1); // value = mantissa x 10^exp10
        // The smallest p-digit number, 10^(p-1); it bounds the carry and borrow cases below.
        uint64_t low = 1;
        for (int i = 1; i < p; ++i) low *= 10;
        // The correctly rounded mantissa comes first, so a neighbour is used only when that one
        // fails.
        const uint64_t candidates[3] = {mantissa, mantissa + 1, mantissa - 1};
        for (uint64_t m : candidates) {
            int x = exp10;
            // Still p digits: 99..9 + 1 carries into the next power of ten, 10..0 - 1 falls below it.
            if (m == low * 10) m = low, ++x;
            // With p = 2, 99 + 1 became 10 with x one higher above, and 10 - 1 = 9 becomes 99 with
            // x one lower here.
            if (m == low - 1) m = low * 10 - 1, --x;
            if (ReadBack<F>(WithExponent<F>(m, x).c_str()) != v) continue;
            Decimal d;
            d.digits = std::to_string(m);
            d.point = x + p;
            while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
            return d;
        }
    }
    // max_digits10 always reads back; not reached.
    Decimal d;
    d.digits = "0";
    return d;
}

// A whole number is written with all its digits, exactly (1e15f is 999999986991104), as the
// standard library does; shortest digits only decide the fraction.
std::string Fixed(const Decimal& d, double magnitude) {
    const int n = static_cast<int>(d.digits.size());
    // Point -2 with digits "123" puts two zeros after "0.", giving 0.00123.
    if (d.point <= 0) return "0." + std::string(static_cast<size_t>(-d.point), '0') + d.digits;
    if (d.point >= n) {
        // The first snprintf only measures. The second also writes a terminator, which lands on
        // the string's own.
        std::string whole(static_cast<size_t>(std::snprintf(nullptr, 0, "%.0f", magnitude)), '\0');
        std::snprintf(whole.data(), whole.size() + 1, "%.0f", magnitude);
        return whole;
    }
    return d.digits.substr(0, static_cast<size_t>(d.point)) + "." + d.digits.substr(static_cast<size_t>(d.point));
}

std::string Scientific(const Decimal& d) {
    std::string s(1, d.digits[0]);
    if (d.digits.size() > 1) s += "." + d.digits.substr(1);
    // Scientific form has one digit before the point where Decimal has none, hence one less. The
    // exponent gets a sign and at least two digits: 1e+05, 1e+300.
    const int exp = d.point - 1;
    char e[16];
    std::snprintf(e, sizeof e, "e%c%02d", exp < 0 ? '-' : '+', exp < 0 ? -exp : exp);
    return s + e;
}

// All or nothing: text that does not fit leaves the buffer untouched. No terminator is added; the
// returned pointer marks the end.
std::to_chars_result Put(char* first, char* last, const std::string& text) {
    if (last - first < static_cast<std::ptrdiff_t>(text.size())) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

// 0 means the shortest of fixed and scientific (fixed on a tie), as to_chars without a format.
template <class F> std::to_chars_result Format(char* first, char* last, F v, int fmt) {
    // signbit rather than v < 0, so negative zero keeps its sign and prints as "-0".
    std::string sign = std::signbit(v) ? "-" : "";
    if (std::isnan(v)) return Put(first, last, sign + "nan");
    if (std::isinf(v)) return Put(first, last, sign + "inf");
    // Only fixed, scientific or 0 pass; general and hex are refused, though nan and inf have been
    // written by then whatever the format.
    if (fmt != 0 && fmt != static_cast<int>(std::chars_format::fixed) &&
        fmt != static_cast<int>(std::chars_format::scientific))
        return {first, std::errc::invalid_argument};
    Decimal d;
    // Zero has no leading non-zero digit for Shortest to find; point 1 makes it "0" or "0e+00".
    if (v == 0) {
        d.digits = "0";
        d.point = 1;
    } else {
        d = Shortest<F>(std::fabs(v));
    }
    std::string text;
    if (fmt == static_cast<int>(std::chars_format::fixed)) {
        text = Fixed(d, std::fabs(static_cast<double>(v)));
    } else if (fmt == static_cast<int>(std::chars_format::scientific)) {
        text = Scientific(d);
    } else {
        std::string f = Fixed(d, std::fabs(static_cast<double>(v))), s = Scientific(d);
        // 0.001 ties with 1e-03 at five characters and stays fixed; 0.0001 loses to 1e-04, five
        // against six.
        text = s.size() < f.size() ? s : f;
    }
    return Put(first, last, sign + text);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The word must be given in lower case, since only the input is folded.
bool StartsWithNoCase(const char* p, const char* last, const char* word) {
    for (; *word; ++word, ++p)
        if (p == last || Lower(*p) != *word) return false;
    return true;
}

// Reads the longest matching prefix and returns where it stopped. On an error, value keeps what it
// held. Leading spaces and '+' are not accepted.
template <class F> std::from_chars_result Parse(const char* first, const char* last, F& value, std::chars_format fmt) {
    const bool allowFixed = (fmt & std::chars_format::fixed) == std::chars_format::fixed;
    const bool allowExp = (fmt & std::chars_format::scientific) == std::chars_format::scientific;
    if ((fmt & std::chars_format::hex) == std::chars_format::hex || (!allowFixed && !allowExp))
        return {first, std::errc::invalid_argument};
    const char* p = first;
    const bool negative = p != last && *p == '-';
    if (negative) ++p;
    // inf, infinity, nan and nan(letters, digits, _), in any case.
    if (StartsWithNoCase(p, last, "inf")) {
        p += StartsWithNoCase(p, last, "infinity") ? 8 : 3;
        value = negative ? -std::numeric_limits<F>::infinity() : std::numeric_limits<F>::infinity();
        return {p, std::errc()};
    }
    if (StartsWithNoCase(p, last, "nan")) {
        p += 3;
        if (p != last && *p == '(') {
            const char* q = p + 1;
            while (q != last && (IsDigit(*q) || (Lower(*q) >= 'a' && Lower(*q) <= 'z') || *q == '_')) ++q;
            // Without a closing bracket only "nan" is consumed and the rest is left to the caller.
            if (q != last && *q == ')') p = q + 1;
        }
        value = negative ? -std::numeric_limits<F>::quiet_NaN() : std::numeric_limits<F>::quiet_NaN();
        return {p, std::errc()};
    }
    const char* digitsStart = p;
    bool any = false;
    while (p != last && IsDigit(*p)) ++p, any = true;
    if (p != last && *p == '.') {
        ++p;
        while (p != last && IsDigit(*p)) ++p, any = true;
    }
    // At least one digit is needed on either side of the point: "5." and ".5" pass, "." does not.
    if (!any) return {first, std::errc::invalid_argument};
    bool hasExp = false;
    if (p != last && (*p == 'e' || *p == 'E') && allowExp) {
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) ++q;
        // The exponent is taken only if a digit follows, so "1e+" reads as 1 and stops at the 'e'.
        if (q != last && IsDigit(*q)) {
            while (q != last && IsDigit(*q)) ++q;
            p = q;
            hasExp = true;
        }
    }
    if (!allowFixed && !hasExp) return {first, std::errc::invalid_argument};
    // strtod reads a C string in the C locale's form, which the checks above have already matched.
    std::string text(negative ? "-" : "");
    // The input range need not end in a null, and strtod could read past what was matched here, so
    // exactly the matched part is copied.
    text.append(digitsStart, p);
    errno = 0;
    const F v = ReadBack<F>(text.c_str());
    // ERANGE may also be set for a tiny but non-zero result, which is kept; only overflow to
    // infinity or underflow to zero is an error. The pointer still moves past the number.
    if (errno == ERANGE && (std::isinf(v) || v == 0)) return {p, std::errc::result_out_of_range};
    value = v;
    return {p, std::errc()};
}

} // namespace

std::to_chars_result ToChars(char* first, char* last, float value) { return Format(first, last, value, 0); }
std::to_chars_result ToChars(char* first, char* last, double value) { return Format(first, last, value, 0); }
std::to_chars_result ToChars(char* first, char* last, float value, std::chars_format fmt) {
    return Format(first, last, value, static_cast<int>(fmt));
}
std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format fmt) {
    return Format(first, last, value, static_cast<int>(fmt));
}
std::from_chars_result FromChars(const char* first, const char* last, float& value, std::chars_format fmt) {
    return Parse(first, last, value, fmt);
}
std::from_chars_result FromChars(const char* first, const char* last, double& value, std::chars_format fmt) {
    return Parse(first, last, value, fmt);
}

} // namespace engine::num::portable
