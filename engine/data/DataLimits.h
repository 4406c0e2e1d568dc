#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <nlohmann/json_fwd.hpp>

namespace engine {

// The one gate every data file passes before it is parsed: the packaged JSON and CSV, the data
// folder's own files (settings, review quota, notifications) and the JSON, XML and CBOR values
// kept in the save store. A damaged or hostile file must cost a message, never the stack (the
// JSON library copies and compares nested values recursively) or all of memory.
class DataLimits {
public:
    // The largest shipped data file is under 20 KB; a thousandfold leaves designers plenty.
    static constexpr std::size_t MAX_BYTES = 4u * 1024u * 1024u;
    // The deepest shipped file nests six levels.
    static constexpr int MAX_DEPTH = 64;

    enum class ReadStatus { Read, Missing, Refused };

    // The whole file at path into text. Missing when nothing is there; Refused, with the reason
    // in error, when it is not a regular file, cannot be read or is larger than maxBytes.
    static ReadStatus ReadFile(const std::string& path, std::string& text, std::string& error,
                               std::size_t maxBytes = MAX_BYTES);

    // The JSON document of text; nullopt with the reason (too large, nested deeper than
    // MAX_DEPTH, or where and why it does not parse) in error. Json is nlohmann::json or
    // nlohmann::ordered_json.
    template <class Json>
    static std::optional<Json> ParseJson(std::string_view text, std::string& error);
    // The same for CBOR bytes.
    template <class Json>
    static std::optional<Json> ParseCbor(std::string_view bytes, std::string& error);
    // For parsers whose failure path is an exception: std::runtime_error carrying the reason.
    static nlohmann::json ParseJsonOrThrow(std::string_view text);
    // The array under `field` of a document that is a JSON object, for data files that are a list
    // of records; nullopt with why not ("it does not parse as JSON (...)", "it has no \"field\"
    // array") in error.
    static std::optional<nlohmann::json> ParseJsonArrayField(std::string_view text, const std::string& field,
                                                             std::string& error);

    // A JSON number as an int, a fraction cut toward zero as the library does. Throws
    // std::runtime_error naming `what` for a number outside the int range (the library's own
    // conversion of one is undefined behaviour) and the library's type_error for a non-number.
    static int Int(const nlohmann::json& value, std::string_view what);

    // Why text of this size is refused; nullopt when it is within the limit.
    static std::optional<std::string> SizeProblem(std::size_t size, std::size_t maxBytes = MAX_BYTES);
    static std::string DepthProblem(int maxDepth = MAX_DEPTH);
};

} // namespace engine
