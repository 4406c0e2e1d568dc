#pragma once
#include <concepts>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>

namespace sdk::analytics {

// One named value attached to an event: a 64-bit integer, a double or a string.
struct Parameter {
    using Value = std::variant<int64_t, double, std::string>;

    std::string name;
    Value value;

    // Any integer (bool included) is stored as int64; without this a plain int literal would be
    // ambiguous between the integer and the double forms.
    template <std::integral I>
    Parameter(std::string n, I v) : name(std::move(n)), value(static_cast<int64_t>(v)) {}
    Parameter(std::string n, double v) : name(std::move(n)), value(v) {}
    Parameter(std::string n, float v) : name(std::move(n)), value(static_cast<double>(v)) {}
    Parameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
    Parameter(std::string n, const char* v) : name(std::move(n)), value(std::string(v ? v : "")) {}

    friend bool operator==(const Parameter&, const Parameter&) = default;
};

} // namespace sdk::analytics
