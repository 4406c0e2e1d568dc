#pragma once
#include <ostream>
#include <string>
#include <vector>
#include "engine/data/DataLimits.h"

namespace cstest {

// Text that every reader of outside data must refuse with a message instead of crashing, and a
// fragment of the reason the message must carry.
struct HostileInput {
    const char* name;
    std::string text;
    const char* reason;
};

inline void PrintTo(const HostileInput& input, std::ostream* os) { *os << input.name; }

inline std::string Nested(char open, char close, size_t depth) {
    return std::string(depth, open) + std::string(depth, close);
}

// {"a":{"a":...1...}} with `depth` objects.
inline std::string NestedObjects(size_t depth) {
    std::string s;
    for (size_t i = 0; i < depth; ++i) s += "{\"a\":";
    return s + "1" + std::string(depth, '}');
}

inline std::vector<HostileInput> HostileJson() {
    return {
        {"NestedAHundredThousandDeep", Nested('[', ']', 100000), "nests deeper than 64"},
        {"ValueNestedAHundredThousandDeep", "{\"notes\": " + Nested('[', ']', 100000) + "}", "nests deeper than 64"},
        {"ObjectsOneLevelTooDeep", NestedObjects(65), "nests deeper than 64"},
        {"Oversized", "{\"a\":\"" + std::string(engine::DataLimits::MAX_BYTES, 'x') + "\"}", "more than the"},
        {"Truncated", "{\"stages\": [{\"id\": 1, \"main\": \"Sta", "parse error"},
        {"BinaryGarbage", std::string("\x89PNG\r\n\x1a\n\x00\xff\xfe\x01", 12), "parse error"},
    };
}

} // namespace cstest
