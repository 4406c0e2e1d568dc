/*
 * Tests how AnalyticsManager sends events and how it starts up. Sending is static and works
 * without a manager: a name is checked for length, then the event reaches the service's file.
 * Start-up belongs to the component and takes several frames: it asks for the dependency status,
 * and only an Available answer leads to a new user id, user properties and the Initialized state.
 * Tests therefore step frames before looking at that state.
 */
#include <regex>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "AnalyticsFixture.h"
#include "engine/core/GameObject.h"
#include "framework/analytics/AnalyticsManager.h"
#include "sdk/analytics/AnalyticsService.h"

using sdk::analytics::AnalyticsService;
using sdk::analytics::DependencyStatus;
using sdk::analytics::Parameter;
using TQUL::Manager::AnalyticsManager;

namespace {

// Both texts are compared with whole log lines, so the prefix and punctuation are part of what is
// checked.
const char* const kEmptyMessage = "error: SendLogEvent: eventName is null or empty.";
const char* const kLengthMessage = "error: SendLogEvent: eventName length error. Must be 40 characters or less.";
// The form of a random (version 4) UUID in lower case: the third group starts with 4 and the
// fourth with 8, 9, a or b.
const std::regex kGuid("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");

class AnalyticsManagerTest : public analyticstest::AnalyticsFixture {
protected:
    AnalyticsManager* AddManager() { return engine::GameObject::Create("Common")->AddComponent<AnalyticsManager>(); }
};

struct NameCase {
    std::string name;
    bool sent;
    const char* message; // the refusal line, or nullptr
};

TEST_F(AnalyticsManagerTest, NameRulesOfBothSendOperations) {
    const std::vector<NameCase> cases = {
        {std::string(40, 'a'), true, nullptr},
        {std::string(41, 'b'), false, kLengthMessage},
        {"", false, kEmptyMessage},
        // Characters, not bytes: forty two-byte characters are still forty.
        {[] { std::string s; for (int i = 0; i < 40; ++i) s += "\xC3\xA9"; return s; }(), true, nullptr},
    };
    const std::vector<Parameter> two{{"a", 1}, {"b", "x"}};
    // Each name goes through both send operations, which must apply the same rules and log the
    // same message. Forty characters is the last accepted length; 41 is refused.
    for (const auto& c : cases) {
        for (bool many : {false, true}) {
            SCOPED_TRACE(c.name.size());
            SCOPED_TRACE(many);
            // Cleared in each round, so that exactly one line can be demanded for a refusal and
            // none for a success.
            logs.clear();
            const size_t before = Lines().size();
            if (many)
                AnalyticsManager::SendLogEvents(c.name, two);
            else
                AnalyticsManager::SendLogEvent(c.name);
            EXPECT_EQ(Lines().size(), before + (c.sent ? 1 : 0));
            if (c.message) {
                ASSERT_EQ(logs.size(), 1u);
                EXPECT_EQ(logs[0], c.message);
            } else {
                EXPECT_TRUE(logs.empty());
            }
        }
    }
}

TEST_F(AnalyticsManagerTest, SendsOneParameterOrNone) {
    AnalyticsManager::SendLogEvent("test", Parameter("score", 12345));
    AnalyticsManager::SendLogEvent("bare");
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    // The nested braces build the object {"score": 12345}. An event without parameters must carry
    // an empty object, not null.
    EXPECT_EQ(lines[0]["params"], nlohmann::json({{"score", 12345}}));
    EXPECT_EQ(lines[1]["params"], nlohmann::json::object());
}

TEST_F(AnalyticsManagerTest, StartUpInitialisesOnlyAfterTheReadinessReportArrives) {
    AnalyticsManager* m = AddManager();
    AnalyticsManager::SendLogEvent("before_start"); // does not wait for Initialized
    // The component exists, but its Start has not run yet. Until an answer arrives the status
    // reads UnavailableOther.
    EXPECT_FALSE(m->Initialized());
    EXPECT_EQ(m->GetDependencyStatus(), DependencyStatus::UnavailableOther);
    Step(); // Start asks; the answer comes back in a later frame
    EXPECT_FALSE(m->Initialized());
    ASSERT_TRUE(StepUntil([&] { return m->Initialized(); }, 3));
    EXPECT_EQ(m->GetDependencyStatus(), DependencyStatus::Available);

    EXPECT_TRUE(HasLog("info: Enabling data collection."));
    EXPECT_TRUE(HasLog("info: Set user properties."));
    std::string guid;
    // The prefix "info: guid: " is 12 characters long, so substr(12) leaves only the id.
    for (const auto& l : logs)
        if (l.rfind("info: guid: ", 0) == 0) guid = l.substr(12);
    EXPECT_TRUE(std::regex_match(guid, kGuid)) << guid;
    EXPECT_EQ(AnalyticsService::UserId(), guid);
    EXPECT_EQ(AnalyticsService::GetUserProperty(AnalyticsService::UserPropertySignUpMethod), "Google");
    // Thirty minutes in milliseconds, 1800000.
    EXPECT_EQ(AnalyticsService::SessionTimeoutDuration(), 30 * 60 * 1000);
    EXPECT_TRUE(AnalyticsService::AnalyticsCollectionEnabled());

    AnalyticsManager::SendLogEvent("after_start");
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    // A line records the user state at the moment of sending. The event sent before start-up keeps
    // a null user id, and only the later one carries the new id.
    EXPECT_TRUE(lines[0]["user_id"].is_null());
    EXPECT_EQ(lines[1]["user_id"], guid);
    EXPECT_EQ(lines[1]["user_properties"]["sign_up_method"], "Google");
}

TEST_F(AnalyticsManagerTest, UnavailableServiceLeavesTheManagerUninitialised) {
    // Must be set before the manager's first frame, because that is when it asks.
    AnalyticsService::SimulateDependencyStatus(DependencyStatus::UnavailableMissing);
    AnalyticsManager* m = AddManager();
    Step(5);
    EXPECT_FALSE(m->Initialized());
    EXPECT_EQ(m->GetDependencyStatus(), DependencyStatus::UnavailableMissing);
    // One error line in all, although several frames pass: the manager does not ask again or
    // repeat the message. No user id is made either.
    EXPECT_EQ(CountLogs("error: "), 1);
    EXPECT_TRUE(HasLog("UnavailableMissing"));
    EXPECT_FALSE(HasLog("Enabling data collection."));
    EXPECT_TRUE(AnalyticsService::UserId().empty());
}

TEST_F(AnalyticsManagerTest, DuplicateManagerDoesNotAskAgain) {
    AnalyticsManager* first = AddManager();
    AnalyticsManager* second = AddManager();
    // The first manager keeps the Inst slot. A single "guid: " line shows that only one of the two
    // went through start-up.
    EXPECT_EQ(AnalyticsManager::Inst, first);
    Step(3);
    EXPECT_TRUE(first->Initialized());
    EXPECT_EQ(CountLogs("guid: "), 1);
    (void)second;
}

TEST_F(AnalyticsManagerTest, EveryLaunchMakesANewUserId) {
    AddManager();
    Step(3);
    // Copied into a string before the reset below clears the service's own state.
    const std::string firstId = AnalyticsService::UserId();
    // A second launch: fresh process state, same device.
    cstest::ResetAllStatics();
    engine::Statics::ResetStatics();
    AnalyticsService::ResetStatics();
    AnalyticsManager* m = AddManager();
    Step(3);
    // Without this check an uninitialised manager would leave an empty id, which also differs from
    // firstId.
    ASSERT_TRUE(m->Initialized());
    EXPECT_TRUE(std::regex_match(AnalyticsService::UserId(), kGuid));
    EXPECT_NE(AnalyticsService::UserId(), firstId);
}

} // namespace
