// The command line refuses what it cannot use, saying which option and why, before anything runs.
#include <filesystem>
#include <string>
#include <gtest/gtest.h>
#include "support/Binary.h"
#include "support/TempDir.h"

namespace {

using cstest::ExitCode;
using cstest::RunCribsheet;

// Each case is one run with a command line that must be refused. All runs face the same checks:
// the exit status, the reason, the error prefix and no sign of a scene loading.
TEST(CommandLine, BadValuesAreNamedWithTheReason) {
    struct Case {
        const char* args;
        const char* says;
    };
    // Some values are malformed, some are well formed but out of range (99999999999 is all digits,
    // yet above 2147483647, the largest 32-bit int), and some are wrong only in company, such as
    // --stages 3 without --autoplay.
    const Case cases[] = {
        {"--frames abc", "\"abc\" is not a whole number"},
        {"--frames 0", "\"0\" is less than 1"},
        {"--frames 1.5", "\"1.5\" is not a whole number"},
        {"--frames 99999999999", "\"99999999999\" is too large"},
        {"--at-frame -3", "\"-3\" is less than 1"},
        {"--seed -1", "\"-1\" is less than 0"},
        {"--stages x --autoplay", "\"x\" is not a whole number"},
        {"--bot-risk much", "\"much\" is not a number"},
        {"--bot-risk 2", "\"2\" is not from 0 to 1"},
        {"--stages 3", "--stages counts the bot's stages; it needs --autoplay"},
        {"--autoplay --bot-style sloppy", "--bot-style"},
        {"--bot-style reactive", "--bot-style chooses how the bot plays; it needs --autoplay"},
        {"--autoplay --bot-reaction 0.3", "--bot-reaction is the reactive bot's; it needs --bot-style reactive"},
        {"--autoplay --bot-style reactive --bot-reaction -1", "\"-1\" is not from 0 to 10"},
        {"--autoplay --bot-style reactive --bot-risk 0.5", "--bot-risk is the careful bot's"},
        {"--no-such-option", "--no-such-option"},
        {"--window 0x960", "--window \"0x960\""},
        {"--scene Nowhere", "there is no scene named \"Nowhere\""},
    };
    // One folder serves all the cases, as a refused run should stop before the game starts.
    const auto dir = cstest::TempDir("command_line");
    ASSERT_FALSE(dir.empty());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        int status = 0;
        const std::string out =
            RunCribsheet(std::string("--headless --time-url '' --data-dir ") + dir.string() + " " + c.args, status, true);
        // EXPECT rather than ASSERT, so a failing case does not hide the ones after it.
        EXPECT_EQ(ExitCode(status), 2) << "every refusal ends with the same status";
        EXPECT_NE(out.find(c.says), std::string::npos) << out;
        EXPECT_NE(out.find("[error] cribsheet: "), std::string::npos) << "named through the log: " << out;
        EXPECT_EQ(out.find("Load Common-Scene"), std::string::npos) << "refused before the game starts: " << out;
    }
    // The overload with an error code does not throw when the folder cannot be removed, so
    // clean-up cannot fail the test.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

} // namespace
