/*
 * Checks how resource addresses are sorted by prefix and split into parts, using tables of inputs
 * and expected results. The prefix decides the type first; parsing then succeeds only if that type
 * is the one asked for and the rest has the right shape. Bundle addresses have the strictest
 * shape, exactly three parts, and their helpers are tested separately.
 */
#include <optional>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "framework/shell/ResourceURIParser.h"

using Vantor::VTUL::Utils::ResourceURIParser;
using ParseType = ResourceURIParser::ParseType;
using Parts = std::vector<std::string>;

// The prefix must stand at the very start and include its slash, so "Resources/Assets/x" is
// Resources although it also contains "Assets/". Whatever matches no prefix, the empty string
// included, becomes Extra.
TEST(ResourceURIParser, BindParseTypeTakesTheFirstMatchingPrefix) {
    struct Case {
        const char* uri;
        ParseType type;
    } cases[] = {
        {"Assets/Resources/x", ParseType::Assets},
        {"Resources/Assets/x", ParseType::Resources},
        {"AssetBundles/Resources/x", ParseType::AssetBundles},
        {"Builtins/Default", ParseType::Builtins},
        {"Resources", ParseType::Extra},      // no separator: not the scheme
        {"resources/x", ParseType::Extra},    // case matters
        {"/Resources/x", ParseType::Extra},
        {"", ParseType::Extra},
        {"http://host/x", ParseType::Extra},
    };
    for (const auto& c : cases) EXPECT_EQ(ResourceURIParser::BindParseType(c.uri), c.type) << c.uri;
}

// Resources splits at the first slash, so "Resources/Master/stage" gives "Resources" and
// "Master/stage". Builtins reports "Resources" as its first part, and Assets keeps the whole
// address as a single part.
TEST(ResourceURIParser, TryParseUriByType) {
    struct Case {
        ParseType type;
        const char* uri;
        bool ok;
        Parts parts;
    } cases[] = {
        {ParseType::Resources, "Resources/Master/stage", true, {"Resources", "Master/stage"}},
        {ParseType::Builtins, "Builtins/Font/main", true, {"Resources", "Font/main"}},
        {ParseType::Assets, "Assets/Art/a.png", true, {"Assets/Art/a.png"}},
        {ParseType::AssetBundles, "AssetBundles/ui/title", true, {"AssetBundles", "ui", "title"}},
        {ParseType::AssetBundles, "AssetBundles/a/b/c", false, {}},
        {ParseType::AssetBundles, "AssetBundles/a", false, {}},
        {ParseType::Resources, "Assets/Master/stage", false, {}},    // type mismatch
        {ParseType::Assets, "Resources/Assets/x", false, {}},        // binds as Resources
        {ParseType::Extra, "somewhere/else", false, {}},              // Extra never parses
        {ParseType::Resources, "Resources/", true, {"Resources", ""}},
    };
    for (const auto& c : cases) {
        // Starts with leftover content so that a failed parse is shown to clear the output, and a
        // successful one to replace it rather than append.
        Parts parts{"stale"};
        EXPECT_EQ(ResourceURIParser::TryParseUri(c.type, c.uri, parts), c.ok) << c.uri;
        EXPECT_EQ(parts, c.parts) << c.uri;
    }
}

TEST(ResourceURIParser, BundleAddressesSplitIntoExactlyThreeParts) {
    EXPECT_TRUE(ResourceURIParser::IsViaAssetBundleScheme("AssetBundles/ui/title"));
    // A longer word that merely begins with the scheme name is not the scheme.
    EXPECT_FALSE(ResourceURIParser::IsViaAssetBundleScheme("AssetBundlesX/ui/title"));

    auto parts = ResourceURIParser::parseUri("AssetBundles/ui/title");
    ASSERT_TRUE(parts.has_value());
    EXPECT_EQ(*parts, (Parts{"AssetBundles", "ui", "title"}));
    EXPECT_EQ(ResourceURIParser::getScheme("AssetBundles/ui/title"), "AssetBundles");
    EXPECT_EQ(ResourceURIParser::getAssetBundleName("AssetBundles/ui/title"), "ui");
    EXPECT_EQ(ResourceURIParser::getAssetName("AssetBundles/ui/title"), "title");

    // Empty pieces count like any other.
    EXPECT_EQ(ResourceURIParser::parseUri("AssetBundles//title"), (Parts{"AssetBundles", "", "title"}));
    // The trailing slash adds an empty fourth piece, so this address is refused, while the empty
    // middle piece above still makes three.
    EXPECT_EQ(ResourceURIParser::parseUri("AssetBundles/a/b/"), std::nullopt);
    EXPECT_EQ(ResourceURIParser::parseUri("Resources/a/b"), std::nullopt);
    // The accessors return an empty string for an address that does not parse, so callers get no
    // error from them.
    EXPECT_EQ(ResourceURIParser::getAssetName("Resources/a/b"), "");
}
