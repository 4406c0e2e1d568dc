/*
 * Classifies resource addresses by their leading scheme and cuts them into parts, using string
 * work alone and no stored state. BindParseType picks the type from the prefix, and TryParseUri
 * builds the parts only when that type is the one the caller asked for. parseUri and the three
 * getters on top of it deal with bundle addresses alone.
 */
#include "framework/shell/ResourceURIParser.h"

namespace Vantor::VTUL::Utils {

namespace {

// An address shorter than the prefix compares unequal, so it needs no length check. Case matters.
bool StartsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

// The slash is part of the match, so "ResourcesOld/x" is not taken for a Resources address.
std::string Prefix(const char* scheme) { return std::string(scheme) + "/"; }

// An empty result can also mean an empty piece: "AssetBundles//icon" has three parts, the second
// of them empty.
std::string Part(const std::string& uri, size_t index) {
    auto parts = ResourceURIParser::parseUri(uri);
    return parts && index < parts->size() ? (*parts)[index] : std::string();
}

} // namespace

// The result has at least one piece: an empty address gives one empty string, and "a/b/" gives a,
// b and an empty last piece.
std::vector<std::string> ResourceURIParser::Split(const std::string& uri) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t slash = uri.find('/', start);
        if (slash == std::string::npos) {
            parts.push_back(uri.substr(start));
            return parts;
        }
        parts.push_back(uri.substr(start, slash - start));
        start = slash + 1;
    }
}

bool ResourceURIParser::IsViaAssetBundleScheme(const std::string& uri) {
    return StartsWith(uri, Prefix(SCHEME_ASSET_BUNDLE));
}

std::optional<std::vector<std::string>> ResourceURIParser::parseUri(const std::string& uri) {
    if (!IsViaAssetBundleScheme(uri)) return std::nullopt;
    auto parts = Split(uri);
    // An asset name cannot contain a slash: "AssetBundles/ui/icons/star" splits into four parts
    // and is refused.
    if (parts.size() != 3) return std::nullopt;
    return parts;
}

std::string ResourceURIParser::getScheme(const std::string& uri) { return Part(uri, 0); }
std::string ResourceURIParser::getAssetBundleName(const std::string& uri) { return Part(uri, 1); }
std::string ResourceURIParser::getAssetName(const std::string& uri) { return Part(uri, 2); }

ResourceURIParser::ParseType ResourceURIParser::BindParseType(const std::string& uri) {
    if (StartsWith(uri, Prefix(SCHEME_ASSET_BUNDLE))) return ParseType::AssetBundles;
    if (StartsWith(uri, Prefix(SCHEME_RESOURCES))) return ParseType::Resources;
    if (StartsWith(uri, Prefix(SCHEME_DATA_ASSET))) return ParseType::Assets;
    if (StartsWith(uri, Prefix(SCHEME_BUILTIN_ASSET))) return ParseType::Builtins;
    return ParseType::Extra;
}

bool ResourceURIParser::TryParseUri(ParseType parseType, const std::string& uri, std::vector<std::string>& parts) {
    parts.clear();
    if (BindParseType(uri) != parseType) return false;
    switch (parseType) {
        case ParseType::Assets:
            parts = {uri};
            return true;
        case ParseType::Resources:
            // Only the scheme is cut off, so "Resources/ui/star" gives "ui/star" with its inner
            // slash kept.
            parts = {SCHEME_RESOURCES, uri.substr(Prefix(SCHEME_RESOURCES).size())};
            return true;
        case ParseType::Builtins:
            // Built-in assets ship inside the packaged resources.
            parts = {SCHEME_RESOURCES, uri.substr(Prefix(SCHEME_BUILTIN_ASSET).size())};
            // "Builtins/font" gives "Resources" and "font", the same parts as "Resources/font".
            return true;
        case ParseType::AssetBundles: {
            auto split = Split(uri);
            // Checked on a local list, so parts is still empty when the shape is wrong.
            if (split.size() != 3) return false;
            parts = std::move(split);
            return true;
        }
        case ParseType::Extra:
            return false;
    }
    return false;
}

} // namespace Vantor::VTUL::Utils
