/*
 * Checks the attribution, local notification and store review services end to end, mostly through
 * the files they leave in a data folder made for each test. The fixture resets the static state of
 * these services, pins the clock and points the application at a temporary folder; a test then
 * calls a service, steps frames where the answer comes later, and reads attribution.log,
 * notifications.json or review.json back. Static state must be reset before the clock, path and
 * settings are put in place. Parameterised fixtures rerun the same checks over quota periods and
 * over damaged JSON files.
 */
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "framework/ads/AppReview.h"
#include "framework/config/Settings.h"
#include "framework/shell/TQCommonServices.h"
#include "sdk/attribution/AttributionClient.h"
#include "sdk/notifications/NotificationCenter.h"
#include "sdk/review/ReviewManager.h"
#include "sdk/review/ReviewPrompt.h"
#include "support/EngineTest.h"
#include "support/FileSizeLimit.h"
#include "support/HostileData.h"
#include "engine/core/Statics.h"
#include "support/TempDir.h"

using sdk::notifications::NotificationCenter;
using sdk::review::ReviewManager;
using TQUL::Utils::AppReview;
namespace fs = std::filesystem;

namespace {

constexpr double kT0 = 1714555800.0; // 2024-05-01 09:30:00 UTC
// Besides being the key the client accepts, this is the text the tests search for in
// attribution.log, where it must not appear.
constexpr const char* kAttributionKey = "CRIBSHEET0TEST0KEY00000000000042";

class ServicesTest : public cstest::EngineTest {
protected:
    // The clock is fixed, so timestamps can be compared exactly. The nine-hour offset makes local
    // and UTC time differ visibly: 09:30 UTC is 18:30 local, so a time written in the wrong zone
    // fails the comparison.
    void SetUp() override {
        EngineTest::SetUp();
        engine::Statics::ResetStatics();
        TQCommonServices::ResetStatics();
        sdk::attribution::AttributionClient::ResetStatics();
        ReviewManager::ResetStatics();
        engine::Clock::SetFixed(kT0);
        engine::Clock::SetUtcOffset(9 * 3600);
        dir = cstest::TempDir("services").string();
        ASSERT_FALSE(dir.empty());
        engine::Application::SetPersistentDataPath(dir);
        TQUL::Config::Settings::Set("attribution_api_key", kAttributionKey);
        TQUL::Config::Settings::Set("review_quota_days", 30);
    }
    // The folder is removed last. The error_code overload of remove_all reports a failed deletion
    // through ec, which is ignored, so a leftover folder does not fail a test.
    void TearDown() override {
        TQCommonServices::ResetStatics();
        sdk::attribution::AttributionClient::ResetStatics();
        ReviewManager::ResetStatics();
        EngineTest::TearDown();
        engine::Statics::ResetStatics();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // A missing file gives an empty vector, because the stream fails to open and getline ends the
    // loop at once. The test with the bad key relies on this.
    std::vector<std::string> AttributionLines() const {
        std::vector<std::string> out;
        std::ifstream in(fs::path(dir) / "attribution.log");
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }
    // Unlike AttributionLines, this needs the file to exist: parsing an empty or damaged stream
    // throws, which fails the calling test.
    nlohmann::json NotificationsFile() const {
        std::ifstream in(fs::path(dir) / "notifications.json");
        return nlohmann::json::parse(in);
    }

    // The name matters when a second AppReview starts, since the duplicate message quotes it.
    AppReview* MakeReview(const std::string& name = "AppReview") {
        return engine::GameObject::Create(name)->AddComponent<AppReview>();
    }

    std::string dir;
};

// ---------------------------------------------------------------- attribution

TEST_F(ServicesTest, InitializeAttributionConnectsOnceAndCallsBackEveryTimeInOrder) {
    // The callbacks capture this vector by reference. No frame is stepped before the comparison,
    // so both must have run inside the InitializeAttribution calls, the second one even though no
    // new connection is made.
    std::vector<int> calls;
    TQCommonServices::InitializeAttribution([&] { calls.push_back(1); });
    TQCommonServices::InitializeAttribution([&] { calls.push_back(2); });
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    const auto lines = AttributionLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "2024-05-01T09:30:00Z connect 1");
    EXPECT_TRUE(TQCommonServices::_isInitAttribution);
}

TEST_F(ServicesTest, AttributionConnectOnlyAfterInitialisationRecordsEachResume) {
    // Before initialisation a connect must do nothing at all, not even create an empty log file.
    TQCommonServices::AttributionConnect();
    EXPECT_FALSE(fs::exists(fs::path(dir) / "attribution.log"));

    // Initialisation must also accept an empty callback.
    TQCommonServices::InitializeAttribution({});
    // One hour moves the second record from 09:30 to 10:30 UTC, and the number after "connect"
    // rises from 1 to 2.
    engine::Clock::Advance(3600.0);
    TQCommonServices::AttributionConnect();
    EXPECT_EQ(AttributionLines(),
              (std::vector<std::string>{"2024-05-01T09:30:00Z connect 1", "2024-05-01T10:30:00Z connect 2"}));
    for (const auto& line : AttributionLines()) EXPECT_EQ(line.find(kAttributionKey), std::string::npos);
}

TEST_F(ServicesTest, ABadAttributionKeyDisablesItWithOneMessageButStillCallsBack) {
    const std::string bad = "cribsheet0test0key00000000000042"; // right length, lower case
    TQUL::Config::Settings::Set("attribution_api_key", bad);
    int calls = 0;
    // A rejected key must not hold up the caller, so the callback still runs once. The two
    // connects that follow must neither write to the log nor repeat the complaint.
    TQCommonServices::InitializeAttribution([&] { ++calls; });
    TQCommonServices::AttributionConnect();
    TQCommonServices::AttributionConnect();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(AttributionLines().empty());
    // Counts the lines that name the setting. The message may name the setting but must not show
    // the rejected value, so that is checked on every line.
    int mentions = 0;
    for (const auto& line : logs) {
        if (line.find("attribution_api_key") != std::string::npos) ++mentions;
        EXPECT_EQ(line.find(bad), std::string::npos) << line;
    }
    EXPECT_EQ(mentions, 1);
}

// ---------------------------------------------------------------- notifications

TEST_F(ServicesTest, InitializeLocalNotificationRegistersTheChannelOnceAndWaitsAFrame) {
    // The host is only needed to run coroutines; the channel itself is registered before
    // InitializeLocalNotification returns, as the checks right after it show.
    auto* host = engine::GameObject::Create("Common")->AddComponent<TQUL::Behaviour::BehaviourBase>();
    TQCommonServices::InitializeLocalNotification(host);
    EXPECT_TRUE(TQCommonServices::_isInitNotification);
    auto channels = NotificationCenter::Channels();
    ASSERT_EQ(channels.size(), 1u);
    EXPECT_EQ(channels[0].id, "1");
    EXPECT_EQ(channels[0].name, "アプリ名（チャンネル名)");
    EXPECT_EQ(channels[0].description, "テスト");
    EXPECT_EQ(channels[0].importance, sdk::notifications::NotificationChannel::Importance::High);

    // A second call registers nothing: a channel deleted meanwhile stays deleted.
    fs::remove(fs::path(dir) / "notifications.json");
    TQCommonServices::InitializeLocalNotification(host);
    EXPECT_TRUE(NotificationCenter::Channels().empty());

    // Starting the coroutine runs it up to its first wait, so it is still running here and
    // finishes in the next frame.
    auto c = host->StartCoroutine(TQCommonServices::RequestAuthorization());
    EXPECT_TRUE(c.IsRunning());
    Step();
    EXPECT_TRUE(c.IsDone());
}

TEST_F(ServicesTest, ReRegisteringSchedulesExactlyTheSevenReminders) {
    // Registering twice must replace the first set, not add to it: seven entries remain, not
    // fourteen. The minute between the calls shows whose times were kept.
    TQCommonServices::ReRegisterLocalNotification();
    engine::Clock::Advance(60.0);
    TQCommonServices::ReRegisterLocalNotification();

    const auto file = NotificationsFile();
    ASSERT_EQ(file["scheduled"].size(), 7u);
    EXPECT_TRUE(file["displayed"].empty());
    // Fire times count from the second call. The first reminder comes 42600 s (11 h 50 min) later
    // and the others follow at 43200 s (12 h) steps, so the seventh is at 42600 + 6 * 43200 =
    // 301800 s.
    const double scheduledAt = kT0 + 60.0;
    for (int k = 1; k <= 7; ++k) {
        // The array is in firing order, and the number field counts from 1, so entry k - 1 carries
        // number k.
        const auto& n = file["scheduled"][static_cast<size_t>(k - 1)];
        SCOPED_TRACE(k);
        EXPECT_EQ(n["title"], "Money is overflowing from the factory!");
        EXPECT_EQ(n["text"], "Let's collect it!");
        EXPECT_EQ(n["channel"], "1");
        EXPECT_EQ(n["number"], k);
        EXPECT_EQ(n["small_icon"], "icon_small");
        EXPECT_EQ(n["large_icon"], "icon_large");
        EXPECT_DOUBLE_EQ(n["fire_unix"].get<double>(), scheduledAt + 42600.0 + (k - 1) * 43200.0);
        // Four components are stored. The first three are byte values divided by 255, and the
        // tolerance leaves room for single-precision rounding.
        ASSERT_EQ(n["color"].size(), 4u);
        EXPECT_NEAR(n["color"][0].get<double>(), 241.0 / 255.0, 1e-6);
        EXPECT_NEAR(n["color"][1].get<double>(), 71.0 / 255.0, 1e-6);
        EXPECT_NEAR(n["color"][2].get<double>(), 53.0 / 255.0, 1e-6);
    }
    // Local time (UTC+9): 18:31 + 11 h 50 min = 06:21 the next day; the seventh 83 h 50 min on.
    EXPECT_EQ(file["scheduled"][0]["fire_time"], "2024-05-02T06:21:00");
    EXPECT_EQ(file["scheduled"][6]["fire_time"], "2024-05-05T06:21:00");
}

// ---------------------------------------------------------------- review prompt

TEST_F(ServicesTest, ASecondAppReviewSaysSoOnceAndDestroysItsObject) {
    AppReview* first = MakeReview("Review");
    AppReview* second = MakeReview("Review2");
    EXPECT_EQ(AppReview::Inst(), first);
    int duplicates = 0;
    for (const auto& l : logs)
        if (l == "error: AppReviewが重複起動されました。（in Review2）") ++duplicates;
    EXPECT_EQ(duplicates, 1);
    // The object is fetched before the frame is stepped, because destruction is deferred to that
    // frame and the component cannot be used after it. The Ref then tests false once the object is
    // gone.
    engine::GameObject* secondObject = second->GetGameObject();
    engine::Ref<engine::GameObject> ref(secondObject);
    Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(AppReview::Inst(), first);
}

TEST_F(ServicesTest, ARequestShowsThePromptInALaterFrameUntilThePlayerDismissesIt) {
    AppReview* review = MakeReview();
    review->Request();
    EXPECT_EQ(ReviewManager::CurrentPrompt(), nullptr) << "the store answers in a later frame";
    ASSERT_TRUE(StepUntil([] { return ReviewManager::CurrentPrompt() != nullptr; }, 5));
    sdk::review::ReviewPrompt* prompt = ReviewManager::CurrentPrompt();
    // Submit without a star must leave the same prompt open, so the pointer is compared and not
    // just checked for null.
    prompt->SubmitButton()->Press();
    EXPECT_EQ(ReviewManager::CurrentPrompt(), prompt) << "nothing to submit before a star is chosen";
    // Star buttons count from 0, so button 3 gives four stars, the value later found as the rating
    // in review.json.
    prompt->StarButton(3)->Press();
    EXPECT_EQ(prompt->Stars(), 4);
    prompt->SubmitButton()->Press();
    Step();
    EXPECT_EQ(ReviewManager::CurrentPrompt(), nullptr);

    std::ifstream in(fs::path(dir) / "review.json");
    const auto memory = nlohmann::json::parse(in);
    EXPECT_EQ(memory["rating"], 4);
    EXPECT_EQ(memory["last_shown_unix"], static_cast<int64_t>(kT0));
    EXPECT_EQ(memory["shown_count"], 1);
}

// One quota check: how long after the first prompt the second request comes, and whether it may
// show a prompt again.
struct QuotaCase {
    const char* name;
    double daysLater;
    bool shownAgain;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name in failure messages
// in place of the raw bytes.
void PrintTo(const QuotaCase& c, std::ostream* os) { *os << c.name; }

// Joins the fixture with a parameter source, which TEST_P needs; the tests keep the SetUp and
// TearDown of ServicesTest.
class ReviewQuota : public ServicesTest, public ::testing::WithParamInterface<QuotaCase> {};

TEST_P(ReviewQuota, ThePromptShowsAtMostOncePerQuotaPeriod) {
    AppReview* review = MakeReview();
    review->Request();
    ASSERT_TRUE(StepUntil([] { return ReviewManager::CurrentPrompt() != nullptr; }, 5));
    // The first prompt must be closed before the second request, otherwise the later wait would
    // find it still open and report a prompt that was not shown again.
    ReviewManager::CurrentPrompt()->NotNowButton()->Press();
    Step();

    // The setting is 30 days and the limit is inclusive: 29.99 days still blocks, while exactly
    // 30.0 days, 2592000 s, lets the prompt through.
    engine::Clock::Advance(GetParam().daysLater * 86400.0);
    review->Request();
    // StepUntil gives false when the frames run out, so a blocked prompt shows up here as shown ==
    // false.
    const bool shown = StepUntil([] { return ReviewManager::CurrentPrompt() != nullptr; }, 10);
    EXPECT_EQ(shown, GetParam().shownAgain);
}

// The last argument turns each case's name into the test's suffix, so names must be unique and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Review, ReviewQuota,
                         ::testing::Values(QuotaCase{"SameDay", 0.0, false}, QuotaCase{"JustInside", 29.99, false},
                                           QuotaCase{"AfterThePeriod", 30.0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The quota is remembered as the prompt shows; a disk that is full at that moment must not cost
// the player the old memory (an empty review.json would forget when it last showed).
TEST_F(ServicesTest, AReviewMemoryThatCannotBeWrittenKeepsTheOldFile) {
    // The recorded prompt is 40 days old, past the 30-day quota, so the request goes through and
    // the service tries to write.
    const std::string old = R"({"last_shown_unix": )" + std::to_string(static_cast<int64_t>(kT0 - 40 * 86400.0)) +
                            R"(, "shown_count": 1})";
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the service can read it.
    std::ofstream(fs::path(dir) / "review.json") << old;
    AppReview* review = MakeReview();
    {
        // The old record is 49 characters long and a new one needs more than 16 bytes as well, so
        // the write cannot complete. The block keeps the limit to the request alone.
        cstest::FileSizeLimit disk(16);
        ASSERT_TRUE(disk.Ok());
        review->Request();
        ASSERT_TRUE(StepUntil([] { return ReviewManager::CurrentPrompt() != nullptr; }, 5));
    }
    std::ifstream in(fs::path(dir) / "review.json");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), old);
    // The player still sees the prompt, but the failed write must be logged with the path of the
    // file.
    EXPECT_TRUE(HasLog((fs::path(dir) / "review.json").string()));
}

TEST_F(ServicesTest, ABlockedOrFailedReviewFlowStillEndsQuietly) {
    AppReview* review = MakeReview();
    // A prompt shown one hour ago is well inside the quota. This record has no shown_count, so the
    // time alone must be enough to block.
    std::ofstream(fs::path(dir) / "review.json") << R"({"last_shown_unix": )" << static_cast<int64_t>(kT0 - 3600) << "}";
    review->Request();
    Step(10);
    EXPECT_EQ(ReviewManager::CurrentPrompt(), nullptr);

    ReviewManager::SimulateRequestError(sdk::review::ReviewErrorCode::ErrorRequestingFlow);
    // A year later the quota no longer blocks, so only the simulated error can keep the prompt
    // away.
    engine::Clock::Advance(365.0 * 86400.0);
    const size_t logsBefore = logs.size();
    review->Request();
    Step(10);
    EXPECT_EQ(ReviewManager::CurrentPrompt(), nullptr);
    EXPECT_EQ(logs.size(), logsBefore) << "a failed request is dropped without a message";
}

// ---------------------------------------------------------------- damaged data-folder files

class HostileServiceFile : public ServicesTest, public ::testing::WithParamInterface<cstest::HostileInput> {
protected:
    // Writes the damaged text of the current case and returns the path for Warned. Binary mode
    // keeps the bytes exactly as the case gives them.
    std::string Write(const char* name) {
        const fs::path path = fs::path(dir) / name;
        std::ofstream(path, std::ios::binary) << GetParam().text;
        return path.string();
    }
    // The warning naming the file, with the reason.
    bool Warned(const std::string& path) const {
        // Prefix, path and reason must stand in the same line; rfind with position 0 is a
        // starts-with test. Spread over several messages they do not count.
        for (const std::string& line : logs)
            if (line.rfind("warning: ", 0) == 0 && line.find(path) != std::string::npos &&
                line.find(GetParam().reason) != std::string::npos)
                return true;
        return false;
    }
};

// A review quota file that cannot be read counts as absent: the prompt shows and a fresh quota
// is written. (One nested 100,000 deep used to end the process after stage 2.)
TEST_P(HostileServiceFile, AReviewQuotaFileIsTreatedAsAbsent) {
    const std::string path = Write("review.json");
    MakeReview()->Request();
    ASSERT_TRUE(StepUntil([] { return ReviewManager::CurrentPrompt() != nullptr; }, 5));
    EXPECT_TRUE(Warned(path)) << ::testing::PrintToString(logs);
    std::ifstream in(path);
    EXPECT_EQ(nlohmann::json::parse(in)["shown_count"], 1);
}

TEST_P(HostileServiceFile, ANotificationsFileIsReplaced) {
    const std::string path = Write("notifications.json");
    // The damaged file is met on this first read, which must yield no channels and log the
    // warning. Registering a channel afterwards must leave a file that parses and holds just that
    // one.
    EXPECT_TRUE(NotificationCenter::Channels().empty());
    EXPECT_TRUE(Warned(path)) << ::testing::PrintToString(logs);
    sdk::notifications::NotificationChannel channel;
    channel.id = "1";
    NotificationCenter::RegisterChannel(channel);
    EXPECT_EQ(NotificationsFile()["channels"].size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(DataFolder, HostileServiceFile, ::testing::ValuesIn(cstest::HostileJson()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ServicesTest, AReviewCountThatIsNotANumberStartsAgain) {
    // The file is valid JSON with a wrongly typed count and no time of the last prompt. Nothing
    // blocks the request, and the count restarts from nothing, so one prompt makes it 1.
    std::ofstream(fs::path(dir) / "review.json") << R"({"shown_count": "many"})";
    MakeReview()->Request();
    ASSERT_TRUE(StepUntil([] { return ReviewManager::CurrentPrompt() != nullptr; }, 5));
    std::ifstream in(fs::path(dir) / "review.json");
    EXPECT_EQ(nlohmann::json::parse(in)["shown_count"], 1);
}

} // namespace
