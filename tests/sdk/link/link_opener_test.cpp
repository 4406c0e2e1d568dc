/*
 * Runs a table of links through LinkOpener and checks that its verdict, its record of opened links
 * and its log agree. The EngineTest base installs a headless device, so accepted links are
 * recorded instead of reaching a browser, and it gathers the log lines that refusals are checked
 * against. A last test, outside that fixture, captures the log itself to compare one refusal word
 * for word.
 */
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "sdk/link/LinkOpener.h"
#include "support/EngineTest.h"

using sdk::link::LinkOpener;

namespace {

struct LinkCase {
    // Also becomes the test's name suffix through PrintTo, so it must be unique and use only
    // letters, digits and underscores.
    const char* name;
    std::string url;
    bool allowed;
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class LinkOpenerTest : public cstest::EngineTest, public testing::WithParamInterface<LinkCase> {};

TEST_P(LinkOpenerTest, OpensOnlyWebLinks) {
    const auto& c = GetParam();
    EXPECT_EQ(LinkOpener::Open(c.url), c.allowed);
    EXPECT_EQ(LinkOpener::IsAllowed(c.url), c.allowed);
    if (c.allowed) {
        // One entry, spelled as given: IsAllowed records nothing, and capitals in the scheme are
        // kept.
        EXPECT_EQ(LinkOpener::Recorded(), std::vector<std::string>{c.url});
    } else {
        EXPECT_TRUE(LinkOpener::Recorded().empty());
        EXPECT_TRUE(HasLog("warning: LinkOpener: refused")) << "a refusal says so";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Schemes, LinkOpenerTest,
    testing::Values(LinkCase{"https", "https://example.com/privacy", true},
                    LinkCase{"http", "http://example.com", true},
                    LinkCase{"scheme_in_capitals", "HTTPS://example.com/a?b=c#d", true},
                    LinkCase{"port_and_query", "https://example.com:8443/p?q=1&r=%20", true},
                    LinkCase{"file", "file:///etc/passwd", false},
                    LinkCase{"javascript", "javascript:alert(1)", false},
                    LinkCase{"mail", "mailto:someone@example.com", false},
                    LinkCase{"custom_scheme", "market://details?id=x", false},
                    LinkCase{"no_scheme", "example.com", false},
                    LinkCase{"scheme_without_slashes", "https:example.com", false},
                    LinkCase{"no_host", "https:///path", false},
                    LinkCase{"only_credentials", "https://user@/x", false},
                    LinkCase{"empty", "", false},
                    LinkCase{"leading_space", " https://example.com", false},
                    LinkCase{"space_inside", "https://example.com/a b", false},
                    LinkCase{"newline", "https://example.com/\n--option", false},
                    LinkCase{"tab", "https://example.com/\t", false},
                    LinkCase{"nul", std::string("https://example.com/\0x", 21), false},
                    LinkCase{"delete_char", "https://example.com/\x7f", false},
                    LinkCase{"quote", "https://example.com/\"", false},
                    LinkCase{"backtick", "https://example.com/`id`", false},
                    LinkCase{"non_ascii", "https://ex\xc3\xa4mple.com", false},
                    LinkCase{"too_long", "https://example.com/" + std::string(3000, 'a'), false}),
    testing::PrintToStringParamName());

TEST(LinkOpenerLog, ARefusedLinkIsLoggedPrintably) {
    std::vector<std::string> lines;
    auto prev = engine::Debug::SetSink([&](engine::LogLevel, const std::string& m) { lines.push_back(m); });
    EXPECT_FALSE(LinkOpener::Open("https://example.com/\n"));
    // Restored before the assertions, since a failing ASSERT returns at once and would leave a
    // sink that refers to the dead local vector.
    engine::Debug::SetSink(prev);
    ASSERT_EQ(lines.size(), 1u);
    // The newline is logged as the four characters \x0A, so the refusal stays on one line.
    EXPECT_EQ(lines[0], "LinkOpener: refused \"https://example.com/\\x0A\": the link contains a control character");
}

} // namespace
