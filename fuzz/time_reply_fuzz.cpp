// The network time endpoint's reply body over arbitrary bytes: a reply is believed only when it
// is a plain number in the accepted window, and a believed time converts to a date and back.
#include <cstdint>
#include <string>
#include <string_view>
#include "framework/shell/NTP.h"
#include "fuzz/FuzzCheck.h"

namespace {

using TQUL::Utils::NTP;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The digits ParseReply must have read: the trimmed text before the first '.', leading zeros off.
std::string ExpectedDigits(std::string_view body) {
    std::string_view s = body.substr(0, body.find('.'));
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    while (s.size() > 1 && s.front() == '0') s.remove_prefix(1);
    return std::string(s);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    csfuzz::QuietLog();
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const std::optional<int64_t> parsed = NTP::ParseReply(body);
    if (parsed) {
        FUZZ_CHECK(*parsed >= 0);
        FUZZ_CHECK(std::to_string(*parsed) == ExpectedDigits(body));
    }
    // A device clock at its factory date, one in the present, and one far ahead.
    for (int64_t device : {int64_t{0}, int64_t{1798156800}, int64_t{32503680000}}) {
        std::string why;
        const std::optional<int64_t> accepted = NTP::AcceptReply(body, device, why);
        if (!accepted) {
            FUZZ_CHECK(!why.empty());
            continue;
        }
        FUZZ_CHECK(parsed && *accepted == *parsed);
        FUZZ_CHECK(*accepted >= 1577836800 && *accepted <= device + 10 * 366 * 86400);
        FUZZ_CHECK(NTP::ToUnixTime(NTP::GetDateTimeFromUnixTime(*accepted)) == *accepted);
        FUZZ_CHECK(NTP::ToUnixTime(NTP::FromUnixTime(*accepted)) == *accepted);
    }
    return 0;
}
