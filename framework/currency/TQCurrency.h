#pragma once
#include <compare>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>
#include <gmpxx.h>

// Money for games whose amounts outgrow any fixed-width number: a signed integer of any size
// with the usual arithmetic, plus a compact display text (1.23K, 45.6aa) and a parser for it.
//
// Errors are exceptions: division or remainder by zero raises std::domain_error; narrowing to an
// integer type that cannot hold the value, or building from a NaN or infinite float, raises
// std::overflow_error; text that is not a number raises std::invalid_argument; an empty Min/Max
// or a negative Pow/ModPow exponent raises std::out_of_range.
//
// Texts are culture-neutral: "-" is the only sign and "," the only group separator.
class TQCurrency {
public:
    using BigInteger = mpz_class;

    // Which forms Parse accepts. Integer (the default) is optional surrounding white space and an
    // optional leading sign around decimal digits; HexNumber reads the digits as hexadecimal.
    enum class NumberStyles : unsigned {
        None = 0,
        AllowLeadingWhite = 1u << 0,
        AllowTrailingWhite = 1u << 1,
        AllowLeadingSign = 1u << 2,
        AllowThousands = 1u << 3,
        AllowHexSpecifier = 1u << 4,
        Integer = AllowLeadingWhite | AllowTrailingWhite | AllowLeadingSign,
        HexNumber = AllowLeadingWhite | AllowTrailingWhite | AllowHexSpecifier,
    };

    BigInteger Value;

    // --- construction -------------------------------------------------------------------
    TQCurrency() = default;
    // Every integer type converts implicitly (bool does not: it is not an amount).
    template <class T>
        requires(std::integral<T> && !std::same_as<T, bool>)
    TQCurrency(T v) : Value(std::is_signed_v<T> ? FromInt64(static_cast<int64_t>(v)) : FromUInt64(static_cast<uint64_t>(v))) {}
    // float converts implicitly and double only explicitly; both cut the fraction toward zero.
    template <class F>
        requires std::same_as<F, float>
    TQCurrency(F v) : Value(FromDouble(v)) {}
    explicit TQCurrency(double v) : Value(FromDouble(v)) {}
    TQCurrency(BigInteger v) : Value(std::move(v)) {}
    // Little-endian two's-complement bytes, as ToByteArray gives them; no bytes is zero.
    explicit TQCurrency(std::span<const uint8_t> bytes);
    explicit TQCurrency(const std::vector<uint8_t>& bytes) : TQCurrency(std::span<const uint8_t>(bytes)) {}

    static TQCurrency One() { return TQCurrency(1); }
    static TQCurrency MinusOne() { return TQCurrency(-1); }
    static TQCurrency Zero() { return TQCurrency(); }

    bool IsOne() const { return Value == 1; }
    bool IsZero() const { return sgn(Value) == 0; }
    // Only positive powers of two: zero and negative values are not.
    bool IsPowerOfTwo() const;
    bool IsEven() const { return mpz_even_p(Value.get_mpz_t()) != 0; }
    int Sign() const { return sgn(Value); }

    // --- conversions out ----------------------------------------------------------------
    operator const BigInteger&() const { return Value; }
    template <class T>
        requires(std::integral<T> && !std::same_as<T, bool>)
    explicit operator T() const {
        if constexpr (std::is_signed_v<T>) {
            int64_t v = ToInt64();
            if (v < static_cast<int64_t>(std::numeric_limits<T>::min()) || v > static_cast<int64_t>(std::numeric_limits<T>::max()))
                ThrowOverflow();
            return static_cast<T>(v);
        } else {
            uint64_t v = ToUInt64();
            if (v > static_cast<uint64_t>(std::numeric_limits<T>::max())) ThrowOverflow();
            return static_cast<T>(v);
        }
    }
    // Cut toward zero to the nearest representable value; beyond the type's range, infinity.
    explicit operator double() const;
    explicit operator float() const { return static_cast<float>(static_cast<double>(*this)); }

    // --- static arithmetic (division truncates toward zero) ------------------------------
    static TQCurrency Abs(const TQCurrency& v) { return BigInteger(abs(v.Value)); }
    static TQCurrency Add(const TQCurrency& a, const TQCurrency& b) { return BigInteger(a.Value + b.Value); }
    static TQCurrency Subtract(const TQCurrency& a, const TQCurrency& b) { return BigInteger(a.Value - b.Value); }
    static TQCurrency Multiply(const TQCurrency& a, const TQCurrency& b) { return BigInteger(a.Value * b.Value); }
    static TQCurrency Divide(const TQCurrency& a, const TQCurrency& b);
    // The remainder takes the sign of the dividend.
    static TQCurrency Remainder(const TQCurrency& a, const TQCurrency& b);
    static TQCurrency DivRem(const TQCurrency& a, const TQCurrency& b, TQCurrency& remainder);
    static TQCurrency Negate(const TQCurrency& v) { return BigInteger(-v.Value); }
    static TQCurrency Pow(const TQCurrency& v, int exponent);
    // Remainder(Pow(v, exponent), modulus) without building the power.
    static TQCurrency ModPow(const TQCurrency& v, const TQCurrency& exponent, const TQCurrency& modulus);
    // Never negative.
    static TQCurrency GreatestCommonDivisor(const TQCurrency& a, const TQCurrency& b);

    // Natural logarithm; NaN for a negative value, -infinity for zero. Exact in range for any size.
    static double Log(const TQCurrency& v);
    // NaN also for base 1.
    static double Log(const TQCurrency& v, double baseValue);
    static double Log10(const TQCurrency& v);

    // --- comparison and equality ---------------------------------------------------------
    static int Compare(const TQCurrency& a, const TQCurrency& b);
    int CompareTo(const TQCurrency& other) const { return Compare(*this, other); }
    int CompareTo(const BigInteger& other) const;
    template <class T>
        requires(std::integral<T> && !std::same_as<T, bool>)
    int CompareTo(T other) const { return Compare(*this, TQCurrency(other)); }

    bool Equals(const TQCurrency& other) const { return Value == other.Value; }
    bool Equals(const BigInteger& other) const { return Value == other; }
    template <class T>
        requires(std::integral<T> && !std::same_as<T, bool>)
    bool Equals(T other) const { return Value == TQCurrency(other).Value; }
    // Equal values give equal codes.
    int GetHashCode() const;

    friend bool operator==(const TQCurrency& a, const TQCurrency& b) { return a.Value == b.Value; }
    friend std::strong_ordering operator<=>(const TQCurrency& a, const TQCurrency& b) {
        return Compare(a, b) <=> 0;
    }

    // --- operators -----------------------------------------------------------------------
    TQCurrency operator+() const { return *this; }
    TQCurrency operator-() const { return Negate(*this); }
    // Ones' complement: -value - 1.
    TQCurrency operator~() const;
    TQCurrency& operator++();
    TQCurrency operator++(int);
    TQCurrency& operator--();
    TQCurrency operator--(int);

    friend TQCurrency operator+(const TQCurrency& a, const TQCurrency& b) { return Add(a, b); }
    friend TQCurrency operator-(const TQCurrency& a, const TQCurrency& b) { return Subtract(a, b); }
    friend TQCurrency operator*(const TQCurrency& a, const TQCurrency& b) { return Multiply(a, b); }
    friend TQCurrency operator/(const TQCurrency& a, const TQCurrency& b) { return Divide(a, b); }
    friend TQCurrency operator%(const TQCurrency& a, const TQCurrency& b) { return Remainder(a, b); }
    // Bitwise operators see negative values in two's complement, as if sign-extended for ever.
    friend TQCurrency operator&(const TQCurrency& a, const TQCurrency& b) { return BigInteger(a.Value & b.Value); }
    friend TQCurrency operator|(const TQCurrency& a, const TQCurrency& b) { return BigInteger(a.Value | b.Value); }
    friend TQCurrency operator^(const TQCurrency& a, const TQCurrency& b) { return BigInteger(a.Value ^ b.Value); }
    // A negative shift goes the other way; >> rounds toward negative infinity (arithmetic shift).
    friend TQCurrency operator<<(const TQCurrency& v, int shift);
    friend TQCurrency operator>>(const TQCurrency& v, int shift);

    TQCurrency& operator+=(const TQCurrency& o) { return *this = *this + o; }
    TQCurrency& operator-=(const TQCurrency& o) { return *this = *this - o; }
    TQCurrency& operator*=(const TQCurrency& o) { return *this = *this * o; }
    TQCurrency& operator/=(const TQCurrency& o) { return *this = *this / o; }
    TQCurrency& operator%=(const TQCurrency& o) { return *this = *this % o; }

    // --- text and bytes ------------------------------------------------------------------
    // Decimal integer text. Raises std::invalid_argument for anything else (GMP alone would
    // skip inner white space, so the text is checked first).
    static TQCurrency Parse(std::string_view text, NumberStyles style = NumberStyles::Integer);
    static bool TryParse(std::string_view text, BigInteger& result);
    static bool TryParse(std::string_view text, TQCurrency& result);
    static bool TryParse(std::string_view text, NumberStyles style, BigInteger& result);

    // "" / "G" / "R": decimal. "D<n>": decimal, at least n digits. "X<n>" / "x<n>": hexadecimal
    // of the magnitude (upper / lower case), at least n digits, "-" before a negative value.
    // Another format raises std::invalid_argument.
    std::string ToString() const;
    std::string ToString(std::string_view format) const;
    // Little-endian two's complement in the fewest bytes that keep the sign (zero is one byte).
    std::vector<uint8_t> ToByteArray() const;

    // --- the framework's own operations ------------------------------------------------
    // The smallest / largest of one or more values; none raises std::out_of_range.
    static TQCurrency Min(std::initializer_list<TQCurrency> values) { return Min(std::span<const TQCurrency>(values.begin(), values.size())); }
    static TQCurrency Min(std::span<const TQCurrency> values);
    static TQCurrency Max(std::initializer_list<TQCurrency> values) { return Max(std::span<const TQCurrency>(values.begin(), values.size())); }
    static TQCurrency Max(std::span<const TQCurrency> values);

    // rate percent of the value, cut toward zero.
    TQCurrency RateCalculation(int rate) const;
    // currency / this value with nine decimals, cut toward zero; a zero value raises
    // std::domain_error.
    double Ratio(const TQCurrency& currency) const;
    // Characters of `str` taken by occurrences of `ch` (occurrences x length); 0 for an empty ch.
    static int CountKeywrod(std::string_view str, std::string_view ch);

    // Display text: at most three significant digits and a suffix per three digits (1234 ->
    // 1.23K, 12345 -> 12.3K); amounts below 100 get made-up decimals (5 -> 5.49); from 2044
    // digits on, the ceiling 999zz. A negative amount is "-" and the text of its magnitude.
    std::string ToCurrencyStr() const;
    static std::string ToCurrencyStr(const TQCurrency& value) { return value.ToCurrencyStr(); }
    // The same for a decimal integer text; anything else raises std::invalid_argument.
    static std::string ToCurrencyStr(std::string_view valueStr);
    // Digits of a display text: 1.23K -> 1230, 1.5M -> 1500000, 7 -> 7 (decimals without a suffix
    // are dropped: 5.49 -> 5). Accepts an optional "-", digits, optionally "." and digits, then at
    // most one known suffix at the end; any other text raises std::invalid_argument.
    static std::string ParseCurrencyStr(std::string_view value);
    static TQCurrency ParseCurrency(std::string_view value) { return Parse(ParseCurrencyStr(value)); }

private:
    static BigInteger FromInt64(int64_t v);
    static BigInteger FromUInt64(uint64_t v);
    static BigInteger FromDouble(double v);
    int64_t ToInt64() const;
    uint64_t ToUInt64() const;
    [[noreturn]] static void ThrowOverflow();
};

constexpr TQCurrency::NumberStyles operator|(TQCurrency::NumberStyles a, TQCurrency::NumberStyles b) {
    return static_cast<TQCurrency::NumberStyles>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool HasStyle(TQCurrency::NumberStyles styles, TQCurrency::NumberStyles flag) {
    return (static_cast<unsigned>(styles) & static_cast<unsigned>(flag)) != 0;
}

std::ostream& operator<<(std::ostream& os, const TQCurrency& value);
