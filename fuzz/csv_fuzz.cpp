// The CSV reader over arbitrary text: it must split every text into rows without crashing, and
// no field may keep a line break that was not written as backslash-n.
#include <cstdint>
#include <string_view>
#include "framework/loader/CSVLoader.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    csfuzz::QuietLog();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    using TQUL::Loader::CSVLoader;
    const auto rows = CSVLoader::ReadLine(text, "fuzz.csv");
    size_t breaks = 0;
    for (char c : text) breaks += c == '\n' || c == '\r';
    FUZZ_CHECK(rows.size() <= breaks + 1);
    for (const auto& row : rows) {
        FUZZ_CHECK(!row.empty());
        for (const auto& field : row) FUZZ_CHECK(field.find('\r') == std::string::npos);
    }
    return 0;
}
