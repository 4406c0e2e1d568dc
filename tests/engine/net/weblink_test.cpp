// One rule for web links, and every door that takes a link applies it: the HTTP client, the
// sdk's link opener, the settings screen's link button and the settings file's time address.
#include <string>
#include <gtest/gtest.h>
#include "engine/core/MainThread.h"
#include "engine/net/Http.h"
#include "engine/net/WebLink.h"
#include "framework/config/SettingsTable.h"
#include "game/ui/settings/LinkOpening.h"
#include "sdk/link/LinkOpener.h"

namespace {

struct LinkCase {
    const char* name;
    std::string url;
    bool valid;
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class WebLinkRule : public testing::TestWithParam<LinkCase> {};

TEST_P(WebLinkRule, EveryDoorAgrees) {
    const LinkCase& c = GetParam();
    EXPECT_EQ(engine::WebLink::IsValid(c.url), c.valid) << engine::WebLink::Problem(c.url);
    EXPECT_EQ(engine::WebLink::Problem(c.url).empty(), c.valid);
    EXPECT_EQ(sdk::link::LinkOpener::IsAllowed(c.url), c.valid);
    EXPECT_EQ(UITemplate::Scripts::Setting::IsOpenableLink(c.url), c.valid);
    // Empty is the time address's own "no service", so that row is left out for it.
    const TQUL::Config::SettingRule* timeUrl = TQUL::Config::SettingsTable::Find("time_url");
    ASSERT_NE(timeUrl, nullptr);
    if (!c.url.empty())
        EXPECT_EQ(!timeUrl->Refusal(nlohmann::json(c.url)).has_value(), c.valid) << "the settings file's time address";
    if (!c.valid) {
        // Refused before any connection is tried: no network is needed to see it.
        auto req = engine::Http::Get(c.url, {}, {});
        engine::MainThread::Drain();
        ASSERT_TRUE(req->IsDone());
        EXPECT_FALSE(req->Result().ok);
        EXPECT_NE(req->Result().error.find("URL"), std::string::npos) << req->Result().error;
    }
}

// The rows marked "was:" are where the doors disagreed before they shared the rule: H the HTTP
// client, O the sdk's opener, B the settings button, S the settings file.
INSTANTIATE_TEST_SUITE_P(
    Table, WebLinkRule,
    testing::Values(
        LinkCase{"https", "https://example.com/privacy", true},
        LinkCase{"http", "http://example.com", true},
        LinkCase{"capital_scheme", "HTTPS://EXAMPLE.COM/a?b=c#d", true},
        LinkCase{"mixed_case_scheme", "hTtP://example.com", true},
        LinkCase{"port_and_query", "https://example.com:8443/p?q=1&r=%20", true},
        LinkCase{"query_right_after_host", "https://example.com?x=1", true},
        LinkCase{"user_and_host", "https://user@example.com/", true},
        LinkCase{"one_letter_host", "http://x", true},
        LinkCase{"ftp", "ftp://example.com", false},
        LinkCase{"file", "file:///etc/passwd", false},
        LinkCase{"javascript", "javascript:alert(1)", false},
        LinkCase{"scheme_lookalike", "httpsx://example.com", false},
        LinkCase{"scheme_relative", "//example.com", false},
        LinkCase{"no_scheme", "example.com", false},
        LinkCase{"empty", "", false},
        LinkCase{"scheme_only", "https://", false},
        // was: H took these (it looked at the scheme only)
        LinkCase{"no_host", "http:///path", false},
        LinkCase{"user_but_no_host", "https://user@/x", false},   // and S
        LinkCase{"port_but_no_host", "https://:8080", false},    // and S
        LinkCase{"space_inside", "https://example.com/a b", false},
        LinkCase{"newline", "https://example.com/\n--option", false},
        LinkCase{"tab", "https://example.com/\t", false},
        LinkCase{"nul", std::string("https://example.com/\0x", 21), false},
        LinkCase{"delete_char", "https://example.com/\x7f", false},
        // was: H, B and S took these; O refused them
        LinkCase{"non_ascii", "https://ex\xc3\xa4mple.com", false},
        LinkCase{"quote", "https://example.com/\"", false},
        LinkCase{"backtick", "https://example.com/`id`", false},
        LinkCase{"brace", "https://example.com/{x}", false},
        LinkCase{"too_long", "https://example.com/" + std::string(3000, 'a'), false},
        LinkCase{"longest_allowed", "https://example.com/" + std::string(engine::WebLink::kMaxLength - 20, 'a'), true}),
    testing::PrintToStringParamName());

} // namespace
