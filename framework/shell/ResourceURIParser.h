#pragma once
#include <optional>
#include <string>
#include <vector>

namespace Vantor::VTUL::Utils {

// Resource addresses of the form scheme + "/" + rest:
//   "Assets/..."                        a path in the project's asset tree (editing only)
//   "Resources/..."                     the resources packaged with the game
//   "AssetBundles/<bundle>/<asset>"     an asset of a downloadable bundle
//   "Builtins/..."                      resources built into the engine (served from the packaged ones)
// Anything else is Extra. The parser only recognises addresses; nothing here loads.
class ResourceURIParser {
public:
    static constexpr const char* SCHEME_DATA_ASSET = "Assets";
    static constexpr const char* SCHEME_RESOURCES = "Resources";
    static constexpr const char* SCHEME_ASSET_BUNDLE = "AssetBundles";
    static constexpr const char* SCHEME_BUILTIN_ASSET = "Builtins";

    enum class ParseType : int { Assets = 0, Resources = 1, AssetBundles = 2, Builtins = 3, Extra = 4 };

    // Whether the address starts with "AssetBundles/".
    static bool IsViaAssetBundleScheme(const std::string& uri);
    // A bundle address split on '/': exactly three parts (scheme, bundle, asset), else nullopt;
    // nullopt for every other scheme.
    static std::optional<std::vector<std::string>> parseUri(const std::string& uri);
    // Parts 0, 1 and 2 of parseUri; empty for an address that is not a valid bundle address.
    static std::string getScheme(const std::string& uri);
    static std::string getAssetBundleName(const std::string& uri);
    static std::string getAssetName(const std::string& uri);

    // The first matching prefix, tested in the order AssetBundles/, Resources/, Assets/,
    // Builtins/; otherwise Extra.
    static ParseType BindParseType(const std::string& uri);

    // The parts of `uri` read as `parseType`; false (and an empty array) when the address is of
    // another type or does not have the type's shape:
    //   Assets       -> [uri]
    //   Resources    -> ["Resources", rest]
    //   Builtins     -> ["Resources", rest]
    //   AssetBundles -> the three parts of the split address
    //   Extra        -> never parses
    static bool TryParseUri(ParseType parseType, const std::string& uri, std::vector<std::string>& parts);

    // Every piece between '/' separators, empty pieces included ("a//b" -> a, "", b).
    static std::vector<std::string> Split(const std::string& uri);
};

} // namespace Vantor::VTUL::Utils
