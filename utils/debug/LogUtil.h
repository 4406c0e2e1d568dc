#pragma once
#include <charconv>
#include "engine/core/NumberText.h"
#include <cstddef>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <ranges>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include "engine/core/Debug.h"
#include "utils/debug/TypeName.h"

namespace Vantor::VTUL::Utils {

// Debug text builders. Each dump starts with where it was asked for ("ns::Type.Method (line:42) : ")
// and, with `dump` true, is returned instead of written; with `dump` false it is written as a
// debug line and the empty string is returned.
//
// Object dumps walk what C++ lets them see: null pointers, sequences (not text), text, numbers
// and enums, and any type that lists its own fields with a member
//
//     void LogFields(LogUtil::Fields& f) const { f("hp", hp); f("items", items); }
//
// Pointers (raw, shared, unique, optional) print what they point at. Anything else prints its
// operator<< text, or its type name when it has none.
class LogUtil {
public:
    class Fields;

    // A timing mark: the tag, then the seconds since the previous mark ("0.00sec (start snap
    // time.)" the first time). The wall clock is engine::Clock, so tests can move it.
    [[gnu::noinline]] static std::string AutoSnapLog(const std::string& tag = {}, bool dump = false,
                                                     int line = __builtin_LINE());

    // The header, the tag (or "LogUtil.PrintObject") and " >>> ", then the object's dump.
    template <class T>
    [[gnu::noinline]] static std::string PrintObject(const T& target, const std::string& tag = {}, bool dump = false,
                                                     int line = __builtin_LINE()) {
        if (!dump && !engine::Debug::Enabled()) return {};
        const std::string name = Header(line) + (tag.empty() ? std::string("LogUtil.PrintObject") : tag) + " >>> ";
        return Emit(RecursivePrintObject(name, target, 0), dump);
    }

    // One value as "<4 x indent spaces><name>...": " : null\n", " : <text>\n", or a sequence /
    // object header followed by its elements / fields one level deeper. Below MaxExpandIndent a
    // sequence shows only its count ("[3] ...") and an object " ...".
    template <class T>
    static std::string RecursivePrintObject(const std::string& name, const T& target, int indent);

    // Writing to a side log file is not done on this platform.
    static void TailLog(const std::string& message, const std::string& logFileName) {}

    static constexpr int MaxExpandIndent = 9;

    // Forgets the last snap time (between tests).
    static void ResetStatics();

private:
    // "<caller's type>.<caller's method> (line:<line>) : ", the caller being the one of the
    // public function that calls this.
    [[gnu::noinline]] static std::string Header(int line);
    static std::string Emit(std::string text, bool dump);

    template <class T>
    static std::string ValueText(const T& value);
};

// Hands a type's fields to the dump, each one level deeper than the object.
class LogUtil::Fields {
public:
    Fields(std::string& out, int indent) : _out(out), _indent(indent) {}
    template <class V>
    void operator()(const std::string& name, const V& value) {
        _out += LogUtil::RecursivePrintObject(name, value, _indent);
    }

private:
    std::string& _out;
    int _indent;
};

namespace logutil_detail {

template <class T> struct IsSmartPointer : std::false_type {};
template <class T> struct IsSmartPointer<std::shared_ptr<T>> : std::true_type {};
template <class T, class D> struct IsSmartPointer<std::unique_ptr<T, D>> : std::true_type {};
template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T> struct IsPair : std::false_type {};
template <class A, class B> struct IsPair<std::pair<A, B>> : std::true_type {};

template <class T>
concept Text = std::is_convertible_v<const T&, std::string_view> && !std::is_null_pointer_v<T>;
template <class T>
concept Sequence = std::ranges::range<const T> && !Text<T>;
// Elements in a range, counted by hand where the range does not know its size (std::ranges::distance
// is missing from the browser toolchain's libc++ 13).
template <class R> size_t CountOf(const R& r) {
    if constexpr (std::ranges::sized_range<const R>) {
        return static_cast<size_t>(std::ranges::size(r));
    } else {
        size_t n = 0;
        for (auto it = std::ranges::begin(r); it != std::ranges::end(r); ++it) ++n;
        return n;
    }
}
template <class T>
concept ListsFields = requires(const T& t, LogUtil::Fields& f) { t.LogFields(f); };
template <class T>
concept Streamable = requires(std::ostream& os, const T& t) { os << t; };

} // namespace logutil_detail

template <class T>
std::string LogUtil::RecursivePrintObject(const std::string& name, const T& target, int indent) {
    namespace d = logutil_detail;
    std::string out(static_cast<size_t>(indent < 0 ? 0 : indent) * 4, ' ');
    out += name;
    if constexpr (std::is_null_pointer_v<T>) {
        return out + " : null\n";
    } else if constexpr (d::Text<T>) {
        if constexpr (std::is_pointer_v<T>)
            if (target == nullptr) return out + " : null\n";
        return out + " : " + std::string(std::string_view(target)) + "\n";
    } else if constexpr (std::is_pointer_v<T> || d::IsSmartPointer<T>::value) {
        if (!target) return out + " : null\n";
        return RecursivePrintObject(name, *target, indent);
    } else if constexpr (d::IsOptional<T>::value) {
        if (!target) return out + " : null\n";
        return RecursivePrintObject(name, *target, indent);
    } else if constexpr (d::Sequence<T>) {
        if (indent > MaxExpandIndent)
            return out + "[" + std::to_string(d::CountOf(target)) + "] ...\n";
        out += "[]\n";
        size_t i = 0;
        for (const auto& element : target) out += RecursivePrintObject("[" + std::to_string(i++) + "]", element, indent + 1);
        return out;
    } else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
        return out + " : " + ValueText(target) + "\n";
    } else if constexpr (d::ListsFields<T> || d::IsPair<T>::value) {
        if (indent > MaxExpandIndent) return out + " ...\n";
        out += "\n";
        Fields fields(out, indent + 1);
        if constexpr (d::IsPair<T>::value) {
            fields("first", target.first);
            fields("second", target.second);
        } else {
            target.LogFields(fields);
        }
        return out;
    } else {
        return out + " : " + ValueText(target) + "\n";
    }
}

template <class T>
std::string LogUtil::ValueText(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value ? "true" : "false";
    } else if constexpr (std::is_same_v<T, char>) {
        return std::string(1, value);
    } else if constexpr (std::is_arithmetic_v<T>) {
        // Shortest text that reads back as the same number.
        char buffer[64];
        auto result = engine::num::ToChars(buffer, buffer + sizeof buffer, value);
        return std::string(buffer, result.ptr);
    } else if constexpr (logutil_detail::Streamable<T>) {
        std::ostringstream os;
        os << value;
        return os.str();
    } else if constexpr (std::is_enum_v<T>) {
        return ValueText(static_cast<std::underlying_type_t<T>>(value));
    } else {
        return TypeName::Of<T>();
    }
}

} // namespace Vantor::VTUL::Utils
