/*
 * Reads files and turns JSON or CBOR bytes into documents, refusing input that is too large or
 * nested too deeply. ReadFile bounds the bytes taken from disk; the parse functions funnel into
 * one Parse, which checks size again, then streams the library's parse events through
 * DepthLimitedTree into the document being built. Problems come back as text in an error argument,
 * except from ParseJsonOrThrow and Int, which throw. Most messages start with a verb, so a caller
 * can put the name of the file in front.
 */
#include "engine/data/DataLimits.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <fstream>
#include <stdexcept>
#include <nlohmann/json.hpp>

namespace engine {

namespace {

namespace fs = std::filesystem;

// The library's own tree builder behind a gate that counts nesting and stops at the first level
// too deep, so no document the rest of the game could not copy safely is ever built, and the text
// is read once.
template <class Json>
class DepthLimitedTree final : public nlohmann::json_sax<Json> {
    using Base = nlohmann::json_sax<Json>;

public:
    // With true the inner builder throws on its own errors, and Parse catches those. Syntax errors
    // arrive at parse_error below instead, which records the message and returns false without
    // throwing.
    DepthLimitedTree(Json& into, std::size_t inputBytes) : _tree(into, true), _inputBytes(inputBytes) {}

    bool null() override { return _tree.null(); }
    bool boolean(bool v) override { return _tree.boolean(v); }
    bool number_integer(typename Base::number_integer_t v) override { return _tree.number_integer(v); }
    bool number_unsigned(typename Base::number_unsigned_t v) override { return _tree.number_unsigned(v); }
    bool number_float(typename Base::number_float_t v, const typename Base::string_t& s) override {
        return _tree.number_float(v, s);
    }
    bool string(typename Base::string_t& v) override { return _tree.string(v); }
    bool binary(typename Base::binary_t& v) override { return _tree.binary(v); }
    bool start_object(std::size_t n) override { return Enter() && _tree.start_object(Declared(n)); }
    bool key(typename Base::string_t& k) override { return _tree.key(k); }
    bool end_object() override { return Leave() && _tree.end_object(); }
    bool start_array(std::size_t n) override { return Enter() && _tree.start_array(Declared(n)); }
    bool end_array() override { return Leave() && _tree.end_array(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
        error = ex.what();
        return false;
    }

    // Empty until a refusal is recorded; Parse takes it as the reason.
    std::string error;

private:
    // Runs before the builder sees the container, so a refused level is never created. With a
    // limit of 64 the 64th open container passes and the 65th stops the parse. Siblings do not add
    // up, because Leave gives the level back.
    bool Enter() {
        if (++_depth <= DataLimits::MAX_DEPTH) return true;
        error = DataLimits::DepthProblem();
        return false;
    }
    bool Leave() {
        --_depth;
        return true;
    }
    // A binary container declaring more entries than the input has bytes cannot be there: its
    // length is passed on as unknown, and reading on finds where the input really ends.
    std::size_t Declared(std::size_t n) const { return n <= _inputBytes ? n : static_cast<std::size_t>(-1); }

    nlohmann::detail::json_sax_dom_parser<Json> _tree;
    // Ceiling for Declared: in a 10-byte input, a count of 1000 becomes the library's "unknown"
    // value, while a count of 3 passes unchanged. A count already unknown stays so.
    std::size_t _inputBytes;
    int _depth = 0;
};

// Shared by both formats. The document is returned only after a complete parse; a partly built one
// is dropped on every failure path.
template <class Json>
std::optional<Json> Parse(std::string_view input, nlohmann::json::input_format_t format, std::string& error) {
    // Comes before any parsing, so oversized input costs no tree memory.
    if (auto tooBig = DataLimits::SizeProblem(input.size())) {
        error = *tooBig;
        return std::nullopt;
    }
    try {
        Json doc;
        DepthLimitedTree<Json> tree(doc, input.size());
        // Returns false as soon as a handler does, and also when input is left over after the
        // document.
        if (!Json::sax_parse(input, &tree, format)) {
            error = tree.error.empty() ? "does not parse" : tree.error;
            return std::nullopt;
        }
        return doc;
    } catch (const std::exception& e) {
        // The library also throws for things the parse itself cannot refuse (a length beyond
        // what a container can hold, out of memory).
        error = e.what();
        return std::nullopt;
    }
}

} // namespace

// The limit is inclusive: with the default, 4194304 bytes pass and 4194305 are refused.
std::optional<std::string> DataLimits::SizeProblem(std::size_t size, std::size_t maxBytes) {
    if (size <= maxBytes) return std::nullopt;
    return "is " + std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes) +
           " a data file may hold";
}

std::string DataLimits::DepthProblem(int maxDepth) {
    return "nests deeper than " + std::to_string(maxDepth) + " levels";
}

// Both outputs are cleared first, so Missing leaves both empty, and text holds content only when
// the result is Read.
DataLimits::ReadStatus DataLimits::ReadFile(const std::string& path, std::string& text, std::string& error,
                                            std::size_t maxBytes) {
    text.clear();
    error.clear();
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    // Tested before ec, because a path that does not exist may set ec as well and would then come
    // back as Refused.
    if (status.type() == fs::file_type::not_found) return ReadStatus::Missing;
    if (ec) {
        error = "cannot be examined: " + ec.message();
        return ReadStatus::Refused;
    }
    // Symbolic links have been followed by now. Directories, pipes and devices stop here, before
    // an open or read that might block or never end.
    if (status.type() != fs::file_type::regular) {
        error = "is not a regular file";
        return ReadStatus::Refused;
    }
    const std::uintmax_t size = fs::file_size(path, ec);
    // A failed size query is not fatal: this is only an early way out, and the loop below enforces
    // the limit on the bytes really read.
    if (!ec && size > maxBytes) {
        error = *SizeProblem(static_cast<std::size_t>(size), maxBytes);
        return ReadStatus::Refused;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot be opened";
        return ReadStatus::Refused;
    }
    // Read in pieces, not by the size seen above: the file may grow meanwhile.
    char buffer[64 * 1024];
    // The last, short read sets the fail state but still delivers bytes, hence the gcount test. A
    // 100000-byte file gives 65536, then 34464, then 0, which ends the loop. Text can overshoot
    // maxBytes by at most one buffer before it is refused.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (text.size() > maxBytes) {
            error = "is more than the " + std::to_string(maxBytes) + " bytes a data file may hold";
            text.clear();
            return ReadStatus::Refused;
        }
    }
    // End of file also stops the loop, but only a real read error sets bad(); the partial text is
    // then discarded.
    if (in.bad()) {
        error = "could not be read to the end";
        text.clear();
        return ReadStatus::Refused;
    }
    return ReadStatus::Read;
}

template <class Json>
std::optional<Json> DataLimits::ParseJson(std::string_view text, std::string& error) {
    return Parse<Json>(text, nlohmann::json::input_format_t::json, error);
}

template <class Json>
std::optional<Json> DataLimits::ParseCbor(std::string_view bytes, std::string& error) {
    return Parse<Json>(bytes, nlohmann::json::input_format_t::cbor, error);
}

nlohmann::json DataLimits::ParseJsonOrThrow(std::string_view text) {
    std::string error;
    std::optional<nlohmann::json> doc = ParseJson<nlohmann::json>(text, error);
    if (!doc) throw std::runtime_error(error);
    // Moves the tree out of the optional; returning *doc directly would copy it.
    return std::move(*doc);
}

std::optional<nlohmann::json> DataLimits::ParseJsonArrayField(std::string_view text, const std::string& field,
                                                              std::string& error) {
    std::string why;
    std::optional<nlohmann::json> doc = ParseJson<nlohmann::json>(text, why);
    if (!doc) {
        error = "it does not parse as JSON (" + why + ")";
        return std::nullopt;
    }
    // A root that is not an object yields end() here, so it gets the same message as a missing
    // field, and find is only called on objects.
    auto it = doc->is_object() ? doc->find(field) : doc->end();
    if (it == doc->end() || !it->is_array()) {
        error = "it has no \"" + field + "\" array";
        return std::nullopt;
    }
    return std::move(*it);
}

int DataLimits::Int(const nlohmann::json& value, std::string_view what) {
    constexpr int64_t lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    bool inRange = true;
    // Unsigned has to be tested first: is_number_integer is also true for unsigned values, and
    // reading a huge one as int64_t could wrap into range. 3000000000 is refused here against
    // 2147483647.
    if (value.is_number_unsigned()) inRange = value.get<uint64_t>() <= static_cast<uint64_t>(hi);
    else if (value.is_number_integer()) inRange = value.get<int64_t>() >= lo && value.get<int64_t>() <= hi;
    else if (value.is_number_float()) {
        const double d = value.get<double>();
        // The bounds are one wider and exclusive because the fraction is cut afterwards:
        // 2147483647.9 passes and becomes 2147483647, while 2147483648.0 is refused. A double
        // holds these bounds exactly.
        inRange = std::isfinite(d) && d > static_cast<double>(lo) - 1.0 && d < static_cast<double>(hi) + 1.0;
    }
    if (!inRange) throw std::runtime_error(std::string(what) + " " + value.dump() + " is outside the integer range");
    // Values that are not numbers skip the checks above and are left to the library's conversion.
    return value.get<int>();
}

// The template bodies live in this source file, so other files can link only against the
// instantiations listed here; another Json type needs its own line.
template std::optional<nlohmann::json> DataLimits::ParseJson<nlohmann::json>(std::string_view, std::string&);
template std::optional<nlohmann::ordered_json> DataLimits::ParseJson<nlohmann::ordered_json>(std::string_view,
                                                                                            std::string&);
template std::optional<nlohmann::json> DataLimits::ParseCbor<nlohmann::json>(std::string_view, std::string&);

} // namespace engine
