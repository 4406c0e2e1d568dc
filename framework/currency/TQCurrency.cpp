/*
 * Does exact whole-number arithmetic on amounts held as GMP integers and converts them to and from
 * native numbers, bytes and text. Division and remainder cut toward zero, while right shifts round
 * down. The 64-bit conversions throw when the value does not fit, whereas the conversion to double
 * runs to infinity. Parse and ToString handle plain digits; ToCurrencyStr and ParseCurrencyStr
 * handle the short form, whose suffixes come from TQStaticCurrency. The short form drops digits,
 * so an amount does not survive the trip through it unchanged.
 */
#include "framework/currency/TQCurrency.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ostream>
#include <stdexcept>
#include "framework/currency/TQNumberTable.h"
#include "framework/currency/TQStaticCurrency.h"

namespace {

using BigInteger = TQCurrency::BigInteger;

// Called before GMP is given a zero divisor, because GMP raises a fatal signal there instead of an
// exception that callers could catch.
[[noreturn]] void ThrowDivideByZero() { throw std::domain_error("TQCurrency: attempted to divide by zero"); }

// Quoted for error messages; a pasted megabyte of text should not become a megabyte of message.
std::string Quote(std::string_view text) {
    constexpr size_t kMax = 64;
    if (text.size() <= kMax) return "'" + std::string(text) + "'";
    return "'" + std::string(text.substr(0, kMax)) + "...'";
}

[[noreturn]] void ThrowFormat(std::string_view what, std::string_view text) {
    throw std::invalid_argument("TQCurrency: " + std::string(what) + ": " + Quote(text));
}

// Plain ASCII tests, independent of the locale and defined for negative char values, unlike the
// cctype functions.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// Empty text is not a number here; ParseCurrencyStr relies on that to refuse a missing whole part
// or a dot with nothing after it.
bool AllDigits(std::string_view s) { return !s.empty() && std::all_of(s.begin(), s.end(), IsDigit); }

// Reads `text` under `style` into `out`; false when the text is not a number of that form.
bool ParseInto(std::string_view text, TQCurrency::NumberStyles style, BigInteger& out) {
    using S = TQCurrency::NumberStyles;
    // White space is stripped before the sign is looked for, so a space between sign and digits is
    // refused.
    if (HasStyle(style, S::AllowLeadingWhite))
        while (!text.empty() && IsWhite(text.front())) text.remove_prefix(1);
    if (HasStyle(style, S::AllowTrailingWhite))
        while (!text.empty() && IsWhite(text.back())) text.remove_suffix(1);
    bool negative = false;
    // Takes one sign at most; a second one reaches the digit loop and fails there.
    if (HasStyle(style, S::AllowLeadingSign) && !text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const bool hex = HasStyle(style, S::AllowHexSpecifier);
    // Hex text has no digit groups, so a comma in it is refused even when the style allows
    // thousands.
    const bool thousands = HasStyle(style, S::AllowThousands) && !hex;
    std::string digits;
    digits.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (hex ? IsHexDigit(c) : IsDigit(c)) {
            // A comma needs a digit somewhere before it and one right after it, but group lengths
            // are not checked: 1,2,34 reads as 1234, while 1,,2 and a trailing comma are refused.
            digits += c;
        } else if (thousands && c == ',' && !digits.empty() && i + 1 < text.size() && IsDigit(text[i + 1])) {
            continue;
        } else {
            return false;
        }
    }
    // Catches blank text and a lone sign.
    if (digits.empty()) return false;
    BigInteger value;
    // Hex digits are read as a plain magnitude: FF is 255, not -1.
    if (value.set_str(digits, hex ? 16 : 10) != 0) return false;
    // Written only on success, so a failed parse leaves the caller's value as it was.
    out = negative ? BigInteger(-value) : value;
    return true;
}

// The display text of a plain run of digits without leading zeros.
std::string FormatDigits(std::string_view digits) {
    const auto& suffixes = TQStaticCurrency::CURRENCY_REPRESENTATION();
    const int d = TQStaticCurrency::MINIMUM_DIGIT_NUMBER;
    const int n = static_cast<int>(digits.size());
    const int count = static_cast<int>(suffixes.size());
    // Counts from n - 1 so that a full group stays in its step: with d at 3, six digits give (6 -
    // 1) / 3 = 1 and show three leading digits, and the seventh digit moves on to step 2.
    const int index = n > d ? (n - 1) / d : 0;
    // Past the last suffix the text stops growing and stays at all nines with that suffix.
    if (index >= count) return std::string(static_cast<size_t>(d), '9') + suffixes.back();
    // The digits before the dot: 1234 has 4 % 3 = 1 and shows 1.23 with suffix 1, 12345 shows
    // 12.3, and 123456 has remainder 0, which means a full group of 3 and no dot.
    int lead = n % d;
    if (lead == 0) lead = d;
    std::string out(digits.substr(0, static_cast<size_t>(lead)));
    if (n < d) {
        // Zero is shown without a dot or decimals.
        if (digits != "0") out += "." + TQNumberTable::CreateNumberStr(digits, d - n);
    } else if (lead != d) {
        // Further digits are dropped, not rounded: the text never shows more than was earned.
        out += ".";
        out += digits.substr(static_cast<size_t>(lead), static_cast<size_t>(d - lead));
    }
    return out + suffixes[static_cast<size_t>(index)];
}

} // namespace

// --- construction and conversion ------------------------------------------------------------

BigInteger TQCurrency::FromUInt64(uint64_t v) {
    BigInteger r;
    // Imports one native 8-byte word, since GMP's own integer setters take unsigned long, which is
    // only 32 bits on some platforms.
    mpz_import(r.get_mpz_t(), 1, -1, sizeof v, 0, 0, &v);
    return r;
}

BigInteger TQCurrency::FromInt64(int64_t v) {
    if (v >= 0) return FromUInt64(static_cast<uint64_t>(v));
    // Negating in unsigned arithmetic keeps INT64_MIN well defined.
    return BigInteger(-FromUInt64(0u - static_cast<uint64_t>(v)));
}

// Drops the fraction toward zero, so -2.7 becomes -2; NaN and infinity have no integer value and
// must be stopped before GMP sees them.
BigInteger TQCurrency::FromDouble(double v) {
    if (!std::isfinite(v)) throw std::overflow_error("TQCurrency: a NaN or infinite value is not an amount");
    return BigInteger(std::trunc(v));
}

// Reads little-endian two's complement, the form ToByteArray writes; no bytes means zero.
TQCurrency::TQCurrency(std::span<const uint8_t> bytes) {
    if (bytes.empty()) return;
    mpz_import(Value.get_mpz_t(), bytes.size(), -1, 1, 0, 0, bytes.data());
    if (bytes.back() & 0x80u) {
        BigInteger wrap;
        // A set top bit means the unsigned reading is too large by 2 to the number of bits: the
        // single byte 0x80 reads as 128, and 128 - 256 gives -128.
        mpz_ui_pow_ui(wrap.get_mpz_t(), 2, 8 * bytes.size());
        Value -= wrap;
    }
}

int64_t TQCurrency::ToInt64() const {
    // The limits are built once, on the first call, and reused.
    static const BigInteger lo = FromInt64(std::numeric_limits<int64_t>::min());
    static const BigInteger hi = FromInt64(std::numeric_limits<int64_t>::max());
    if (Value < lo || Value > hi) ThrowOverflow();
    // Must start at zero, because mpz_export writes no word at all for a zero value.
    uint64_t magnitude = 0;
    mpz_export(&magnitude, nullptr, -1, sizeof magnitude, 0, 0, Value.get_mpz_t());
    // Export gives only the magnitude. Negating it unsigned also works for the lowest value, whose
    // magnitude of 2 to the 63rd does not fit in int64_t.
    return sgn(Value) < 0 ? static_cast<int64_t>(0u - magnitude) : static_cast<int64_t>(magnitude);
}

uint64_t TQCurrency::ToUInt64() const {
    static const BigInteger hi = FromUInt64(std::numeric_limits<uint64_t>::max());
    if (sgn(Value) < 0 || Value > hi) ThrowOverflow();
    uint64_t magnitude = 0;
    mpz_export(&magnitude, nullptr, -1, sizeof magnitude, 0, 0, Value.get_mpz_t());
    return magnitude;
}

void TQCurrency::ThrowOverflow() {
    throw std::overflow_error("TQCurrency: the value is out of range for the target integer type");
}

TQCurrency::operator double() const {
    // mpz_get_d is undefined in range; mantissa and exponent scaled by ldexp overflow to infinity.
    long exponent = 0;
    double mantissa = mpz_get_d_2exp(&exponent, Value.get_mpz_t());
    // ldexp takes an int, so a larger exponent is answered here rather than narrowed to a wrong
    // one.
    if (exponent > std::numeric_limits<int>::max()) return mantissa < 0 ? -HUGE_VAL : HUGE_VAL;
    return std::ldexp(mantissa, static_cast<int>(exponent));
}

// Zero and negative values are ruled out first; GMP's bit count of a negative number is not a
// usable count.
bool TQCurrency::IsPowerOfTwo() const { return sgn(Value) > 0 && mpz_popcount(Value.get_mpz_t()) == 1; }

// --- arithmetic -----------------------------------------------------------------------------

TQCurrency TQCurrency::Divide(const TQCurrency& a, const TQCurrency& b) {
    if (b.IsZero()) ThrowDivideByZero();
    BigInteger q;
    // Cuts toward zero: -7 / 2 is -3, and Remainder gives the matching -1.
    mpz_tdiv_q(q.get_mpz_t(), a.Value.get_mpz_t(), b.Value.get_mpz_t());
    return q;
}

TQCurrency TQCurrency::Remainder(const TQCurrency& a, const TQCurrency& b) {
    if (b.IsZero()) ThrowDivideByZero();
    BigInteger r;
    mpz_tdiv_r(r.get_mpz_t(), a.Value.get_mpz_t(), b.Value.get_mpz_t());
    return r;
}

TQCurrency TQCurrency::DivRem(const TQCurrency& a, const TQCurrency& b, TQCurrency& remainder) {
    if (b.IsZero()) ThrowDivideByZero();
    BigInteger q, r;
    mpz_tdiv_qr(q.get_mpz_t(), r.get_mpz_t(), a.Value.get_mpz_t(), b.Value.get_mpz_t());
    // Assigned only after both results are complete, so remainder may be the same object as a or
    // b.
    remainder = TQCurrency(std::move(r));
    return q;
}

TQCurrency TQCurrency::Pow(const TQCurrency& v, int exponent) {
    // Cast to unsigned long, a negative exponent would turn into an enormous one.
    if (exponent < 0) throw std::out_of_range("TQCurrency::Pow: the exponent is negative");
    BigInteger r;
    mpz_pow_ui(r.get_mpz_t(), v.Value.get_mpz_t(), static_cast<unsigned long>(exponent));
    return r;
}

TQCurrency TQCurrency::ModPow(const TQCurrency& v, const TQCurrency& exponent, const TQCurrency& modulus) {
    if (exponent.Sign() < 0) throw std::out_of_range("TQCurrency::ModPow: the exponent is negative");
    if (modulus.IsZero()) ThrowDivideByZero();
    // Only the size of the modulus matters; its sign does not change the result.
    BigInteger m = abs(modulus.Value);
    BigInteger r;
    // For -2 to the power 3 modulo 5, GMP gives 2; the correction below makes it 2 - 5 = -3, the
    // remainder of -8. A zero result is left alone, as subtracting would give -5.
    mpz_powm(r.get_mpz_t(), v.Value.get_mpz_t(), exponent.Value.get_mpz_t(), m.get_mpz_t());
    // GMP answers in [0, |m|); a truncating remainder of a negative power is negative.
    if (v.Sign() < 0 && mpz_odd_p(exponent.Value.get_mpz_t()) && sgn(r) != 0) r -= m;
    return r;
}

TQCurrency TQCurrency::GreatestCommonDivisor(const TQCurrency& a, const TQCurrency& b) {
    BigInteger r;
    // The result is never negative, whatever the signs; two zeros give 0.
    mpz_gcd(r.get_mpz_t(), a.Value.get_mpz_t(), b.Value.get_mpz_t());
    return r;
}

double TQCurrency::Log(const TQCurrency& v) {
    if (v.Sign() < 0) return std::numeric_limits<double>::quiet_NaN();
    if (v.IsZero()) return -std::numeric_limits<double>::infinity();
    long exponent = 0;
    // Splits the value into mantissa times a power of two, so the logarithm works for amounts far
    // beyond the range of double. For 8 this is 0.5 and 4, giving log 0.5 + 4 log 2 = 3 log 2.
    double mantissa = mpz_get_d_2exp(&exponent, v.Value.get_mpz_t());
    return std::log(mantissa) + static_cast<double>(exponent) * std::log(2.0);
}

double TQCurrency::Log(const TQCurrency& v, double baseValue) {
    // The logarithm of 1 is 0, so base 1 would divide by zero.
    if (baseValue == 1.0) return std::numeric_limits<double>::quiet_NaN();
    return Log(v) / std::log(baseValue);
}

double TQCurrency::Log10(const TQCurrency& v) {
    // Zero and negative values give the same minus infinity and NaN in any base.
    if (v.Sign() <= 0) return Log(v);
    long exponent = 0;
    double mantissa = mpz_get_d_2exp(&exponent, v.Value.get_mpz_t());
    return std::log10(mantissa) + static_cast<double>(exponent) * std::log10(2.0);
}

int TQCurrency::Compare(const TQCurrency& a, const TQCurrency& b) {
    int c = cmp(a.Value, b.Value);
    // GMP promises only the sign of its answer; this brings it to exactly -1, 0 or 1.
    return (c > 0) - (c < 0);
}

int TQCurrency::CompareTo(const BigInteger& other) const { return Compare(*this, TQCurrency(other)); }

int TQCurrency::GetHashCode() const {
    const mpz_srcptr z = Value.get_mpz_t();
    // The limbs hold only the magnitude, so the sign seeds the hash to tell 5 from -5.
    uint64_t h = static_cast<uint64_t>(sgn(Value)) * 0x9E3779B97F4A7C15ull;
    for (size_t i = 0, n = mpz_size(z); i < n; ++i) {
        h ^= static_cast<uint64_t>(mpz_getlimbn(z, static_cast<mp_size_t>(i))) + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    }
    // Folds the upper half in before narrowing, so all 64 bits still influence the result.
    return static_cast<int>(static_cast<uint32_t>(h ^ (h >> 32)));
}

// Acts as on endless two's complement, that is -v - 1: ~5 is -6.
TQCurrency TQCurrency::operator~() const {
    BigInteger r;
    mpz_com(r.get_mpz_t(), Value.get_mpz_t());
    return r;
}

TQCurrency& TQCurrency::operator++() {
    ++Value;
    return *this;
}
TQCurrency TQCurrency::operator++(int) {
    TQCurrency before = *this;
    ++Value;
    return before;
}
TQCurrency& TQCurrency::operator--() {
    --Value;
    return *this;
}
TQCurrency TQCurrency::operator--(int) {
    TQCurrency before = *this;
    --Value;
    return before;
}

TQCurrency operator<<(const TQCurrency& v, int shift) {
    // Widened first, because negating the lowest int would overflow. A negative shift goes the
    // other way.
    const long long s = shift;
    BigInteger r;
    if (s >= 0) mpz_mul_2exp(r.get_mpz_t(), v.Value.get_mpz_t(), static_cast<mp_bitcnt_t>(s));
    else mpz_fdiv_q_2exp(r.get_mpz_t(), v.Value.get_mpz_t(), static_cast<mp_bitcnt_t>(-s));
    return r;
}

TQCurrency operator>>(const TQCurrency& v, int shift) {
    const long long s = shift;
    BigInteger r;
    // Rounds down rather than toward zero: -5 >> 1 is -3, whereas Divide by 2 gives -2.
    if (s >= 0) mpz_fdiv_q_2exp(r.get_mpz_t(), v.Value.get_mpz_t(), static_cast<mp_bitcnt_t>(s));
    else mpz_mul_2exp(r.get_mpz_t(), v.Value.get_mpz_t(), static_cast<mp_bitcnt_t>(-s));
    return r;
}

// --- text and bytes -------------------------------------------------------------------------

TQCurrency TQCurrency::Parse(std::string_view text, NumberStyles style) {
    BigInteger value;
    if (!ParseInto(text, style, value)) ThrowFormat("not an integer", text);
    return value;
}

bool TQCurrency::TryParse(std::string_view text, BigInteger& result) { return TryParse(text, NumberStyles::Integer, result); }

bool TQCurrency::TryParse(std::string_view text, TQCurrency& result) { return TryParse(text, NumberStyles::Integer, result.Value); }

// The result keeps its old value when the text is refused.
bool TQCurrency::TryParse(std::string_view text, NumberStyles style, BigInteger& result) {
    BigInteger value;
    if (!ParseInto(text, style, value)) return false;
    result = std::move(value);
    return true;
}

std::string TQCurrency::ToString() const { return Value.get_str(10); }

std::string TQCurrency::ToString(std::string_view format) const {
    if (format.empty()) return ToString();
    const char kind = format.front();
    std::string_view precisionText = format.substr(1);
    int precision = 0;
    if (!precisionText.empty()) {
        // The whole rest must be a number. from_chars accepts a minus sign, which is why negative
        // precision is tested as well.
        auto [end, ec] = std::from_chars(precisionText.data(), precisionText.data() + precisionText.size(), precision);
        if (ec != std::errc() || end != precisionText.data() + precisionText.size() || precision < 0 || precision > 999999)
            ThrowFormat("unknown format", format);
    }
    std::string digits;
    switch (kind) {
    case 'G': case 'g': case 'R': case 'r':
        // The general forms take no precision, so G5 is refused.
        if (!precisionText.empty()) ThrowFormat("unknown format", format);
        return ToString();
    case 'D': case 'd':
        digits = BigInteger(abs(Value)).get_str(10);
        break;
    case 'X': case 'x':
        // A negative base makes GMP write upper-case digits. The sign is handled apart, so -255
        // under X4 gives -00FF rather than a two's complement pattern.
        digits = BigInteger(abs(Value)).get_str(kind == 'X' ? -16 : 16);
        break;
    default:
        ThrowFormat("unknown format", format);
    }
    // Precision counts digits only, so zeros go in before the sign is added: -42 under D5 becomes
    // -00042.
    if (static_cast<int>(digits.size()) < precision) digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
    return Sign() < 0 ? "-" + digits : digits;
}

// Writes the shortest little-endian two's complement form, which the byte constructor reads back.
std::vector<uint8_t> TQCurrency::ToByteArray() const {
    if (IsZero()) return {0};
    // Two's complement of -m is the bitwise inverse of m - 1.
    const bool negative = Sign() < 0;
    BigInteger magnitude = negative ? BigInteger(abs(Value) - 1) : Value;
    // The bit count rounded up to bytes, plus one spare; the resize below trims it to what was
    // exported.
    std::vector<uint8_t> bytes((mpz_sizeinbase(magnitude.get_mpz_t(), 2) + 7) / 8 + 1, 0);
    size_t count = 0;
    if (sgn(magnitude) != 0) mpz_export(bytes.data(), &count, -1, 1, 0, 0, magnitude.get_mpz_t());
    bytes.resize(count);
    if (negative)
        for (auto& b : bytes) b = static_cast<uint8_t>(~b);
    const uint8_t signByte = negative ? 0xFF : 0x00;
    // Adds a byte only when the top bit would give the wrong sign: 128 is 80 and needs a 00 after
    // it, -128 is 80 alone, and -1 exports no bytes and becomes FF.
    if (bytes.empty() || ((bytes.back() & 0x80u) != 0) != negative) bytes.push_back(signByte);
    return bytes;
}

std::ostream& operator<<(std::ostream& os, const TQCurrency& value) { return os << value.ToString(); }

// --- the framework's own operations -------------------------------------------------------

TQCurrency TQCurrency::Min(std::span<const TQCurrency> values) {
    // min_element would return the end iterator for an empty span, which must not be read.
    if (values.empty()) throw std::out_of_range("TQCurrency::Min: no values");
    return *std::min_element(values.begin(), values.end());
}

TQCurrency TQCurrency::Max(std::span<const TQCurrency> values) {
    if (values.empty()) throw std::out_of_range("TQCurrency::Max: no values");
    return *std::max_element(values.begin(), values.end());
}

// Takes rate percent of the amount. Multiplying first keeps precision: 50 percent of 199 is 9950 /
// 100 = 99, where dividing first would give 50.
TQCurrency TQCurrency::RateCalculation(int rate) const { return Divide(BigInteger(Value * rate), TQCurrency(100)); }

// Gives currency divided by this amount, not the reverse, cut to nine decimals: 1 against 3 scales
// to 333333333 and returns 0.333333333. A zero amount here throws from Divide.
double TQCurrency::Ratio(const TQCurrency& currency) const {
    static const BigInteger scale("1000000000");
    TQCurrency scaled = Divide(BigInteger(currency.Value * scale), *this);
    return static_cast<double>(scaled) / 1e9;
}

// Returns the characters covered by matches that do not overlap, not the number of matches: aa in
// aaaa is found twice and gives 4. An empty search text would never advance, so it gives 0.
int TQCurrency::CountKeywrod(std::string_view str, std::string_view ch) {
    if (ch.empty()) return 0;
    size_t count = 0;
    for (size_t pos = str.find(ch); pos != std::string_view::npos; pos = str.find(ch, pos + ch.size())) ++count;
    return static_cast<int>(count * ch.size());
}

// The view of the temporary string is valid until the call returns, and the result owns its own
// text.
std::string TQCurrency::ToCurrencyStr() const { return ToCurrencyStr(std::string_view(ToString())); }

std::string TQCurrency::ToCurrencyStr(std::string_view valueStr) {
    std::string_view digits = valueStr;
    const bool negative = !digits.empty() && digits.front() == '-';
    if (negative) digits.remove_prefix(1);
    if (!AllDigits(digits)) ThrowFormat("not an integer text", valueStr);
    while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
    // The sign is no digit: counting it would shift the suffix (-100000 would show as -.10M).
    std::string text = FormatDigits(digits);
    // Compared after leading zeros are stripped, so -0 and -000 show without a minus sign.
    return negative && digits != "0" ? "-" + text : text;
}

// Turns a short text back into plain digits, still as text: 1.5 with the suffix at index 1 gives
// 1500.
std::string TQCurrency::ParseCurrencyStr(std::string_view value) {
    std::string_view body = value;
    const bool negative = !body.empty() && body.front() == '-';
    if (negative) body.remove_prefix(1);
    // Counts the letters from the end, which separates the suffix from the number.
    size_t letters = 0;
    while (letters < body.size() && IsLetter(body[body.size() - 1 - letters])) ++letters;
    std::string_view suffix = body.substr(body.size() - letters);
    std::string_view number = body.substr(0, body.size() - letters);
    std::string_view integer = number;
    std::string_view decimals;
    if (size_t dot = number.find('.'); dot != std::string_view::npos) {
        integer = number.substr(0, dot);
        decimals = number.substr(dot + 1);
        if (!AllDigits(decimals)) ThrowFormat("not an amount", value);
    }
    if (!AllDigits(integer)) ThrowFormat("not an amount", value);

    std::string out = negative ? "-" : "";
    out += integer;
    if (suffix.empty()) return out; // decimals without a suffix are below one: dropped
    const int index = TQStaticCurrency::IndexOfSuffix(suffix);
    // An index below 1 offers no step to fill, and a negative one would become a huge width in the
    // cast below.
    if (index <= 0) ThrowFormat("unknown suffix", value);
    // Each suffix step is three digits; decimals fill them from the left and are cut, never
    // shifted, when there are more of them than the steps hold.
    const size_t width = static_cast<size_t>(index) * static_cast<size_t>(TQStaticCurrency::MINIMUM_DIGIT_NUMBER);
    std::string tail(decimals.substr(0, std::min(width, decimals.size())));
    // Pads to the full width: with index 2 the decimals 25 become 250000, so 1.25 ends as 1250000.
    tail.append(width - tail.size(), '0');
    return out + tail;
}
