/*
 * Turns the text fields of one CSV row into strings, ints and floats. ReadHeader has to fill the
 * column table first, because Text finds a field by looking its name up there. Int and Float take
 * their text from Text and pass it to the parsers, which trim it, drop a plus sign and then
 * require the whole remainder to be consumed.
 */
#include "framework/loader/MasterDataField.h"

#include <charconv>
#include "engine/core/NumberText.h"
#include <cmath>
#include <system_error>

namespace TQUL::Loader {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// from_chars reads no leading '+'; a sign must be followed by the number itself.
std::string_view DropPlus(std::string_view s) {
    // "+5" becomes "5", but "+-5" and a lone "+" keep their plus, so the conversion rejects them
    // instead of reading "+-5" as -5.
    if (s.size() > 1 && s.front() == '+' && s[1] != '-' && s[1] != '+') s.remove_prefix(1);
    return s;
}

template <class T, class Parse>
std::vector<T> Split(std::string_view data, Parse parse) {
    std::vector<T> out;
    size_t start = 0;
    for (;;) {
        const size_t semi = data.find(';', start);
        const std::string_view piece = data.substr(start, semi == std::string_view::npos ? std::string_view::npos : semi - start);
        // "1;;2;" gives two values, since the empty pieces are skipped. A piece of only spaces is
        // not empty, so it reaches parse and throws.
        if (!piece.empty()) out.push_back(parse(piece));
        if (semi == std::string_view::npos) return out;
        start = semi + 1;
    }
}

} // namespace

void MasterDataField::ReadHeader(Columns& column, const Row& header) {
    // The table is not cleared first, so names from an earlier call stay in it.
    for (size_t i = 0; i < header.size(); ++i) column[header[i]] = static_cast<int>(i);
}

const std::string& MasterDataField::Text(const Row& data, const Columns& column, std::string_view name) {
    const auto it = column.find(std::string(name));
    if (it == column.end()) throw MasterDataFormatError("column " + Quoted(name) + " is missing from the header");
    // The index comes from the header, so a data row shorter than the header is caught here before
    // it is indexed.
    if (it->second < 0 || static_cast<size_t>(it->second) >= data.size())
        throw MasterDataFormatError("column " + Quoted(name) + " has no field in this row (" +
                                    std::to_string(data.size()) + " fields)");
    // The reference points into data and is valid only as long as that row is unchanged.
    return data[static_cast<size_t>(it->second)];
}

int MasterDataField::Int(const Row& data, const Columns& column, std::string_view name) {
    const std::string& text = Text(data, column, name);
    try {
        return ParseInt(text);
    } catch (const MasterDataFormatError& e) {
        // ParseInt knows only the text, so the column name is added here. Text is called outside
        // the try because its own messages already name the column.
        throw MasterDataFormatError("column " + Quoted(name) + ": " + e.what());
    }
}

float MasterDataField::Float(const Row& data, const Columns& column, std::string_view name) {
    const std::string& text = Text(data, column, name);
    try {
        return ParseFloat(text);
    } catch (const MasterDataFormatError& e) {
        throw MasterDataFormatError("column " + Quoted(name) + ": " + e.what());
    }
}

int MasterDataField::ParseInt(std::string_view text) {
    const std::string_view s = DropPlus(Trim(text));
    int value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // Tested before the general failure below, which would otherwise report "99999999999" as not
    // an integer.
    if (ec == std::errc::result_out_of_range) throw MasterDataFormatError(Quoted(text) + " is out of the integer range");
    // from_chars succeeds on "12abc" by stopping after 12; comparing end with the end of the text
    // rejects it.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size())
        throw MasterDataFormatError(Quoted(text) + " is not an integer");
    return value;
}

float MasterDataField::ParseFloat(std::string_view text) {
    const std::string_view s = DropPlus(Trim(text));
    float value = 0.0f;
    const auto [end, ec] = engine::num::FromChars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value))
        throw MasterDataFormatError(Quoted(text) + " is not a finite number");
    return value;
}

std::vector<int> MasterDataField::SplitInts(std::string_view semiColonData) {
    return Split<int>(semiColonData, [](std::string_view piece) { return ParseInt(piece); });
}

std::vector<float> MasterDataField::SplitFloats(std::string_view semiColonData) {
    return Split<float>(semiColonData, [](std::string_view piece) { return ParseFloat(piece); });
}

} // namespace TQUL::Loader
