// The log's switch mutes chatter, never a warning or an error.
#include <gtest/gtest.h>
#include <vector>
#include "engine/core/Debug.h"

namespace {

using engine::Debug;
using engine::LogLevel;

// Swaps the log's sink for one that appends each message to `seen`, keeping the sink SetSink hands
// back so TearDown can restore it. The lambda captures `this`, so it must not stay installed once
// the fixture is gone.
class DebugLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous = Debug::SetSink([this](LogLevel level, const std::string& msg) { seen.push_back({level, msg}); });
    }
    void TearDown() override {
        // Both tests end with the switch off, the table because its last rows are the disabled
        // ones, so it is turned back on for whatever runs next.
        Debug::SetEnabled(true);
        Debug::SetSink(std::move(previous));
    }
    struct Line {
        LogLevel level;
        std::string text;
    };
    std::vector<Line> seen;
    Debug::Sink previous;
};

TEST_F(DebugLogTest, SwitchedOffOnlyInfoIsDropped) {
    struct Case {
        bool enabled;
        LogLevel level;
        bool written;
    };
    const Case cases[] = {
        {true, LogLevel::Info, true},     {true, LogLevel::Warning, true},  {true, LogLevel::Error, true},
        {false, LogLevel::Info, false},   {false, LogLevel::Warning, true}, {false, LogLevel::Error, true},
    };
    for (const auto& c : cases) {
        // Each count covers one write; a leftover line would make a dropped Info look written.
        seen.clear();
        Debug::SetEnabled(c.enabled);
        Debug::Write(c.level, "line");
        EXPECT_EQ(seen.size(), c.written ? 1u : 0u) << "enabled " << c.enabled << ", level " << int(c.level);
    }
}

TEST_F(DebugLogTest, AnExceptionIsAnErrorAndSoAlwaysWritten) {
    Debug::SetEnabled(false);
    Debug::LogException(std::make_exception_ptr(std::runtime_error("disk full")), "saving");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].level, LogLevel::Error);
    EXPECT_EQ(seen[0].text, "saving: disk full");
}

} // namespace
