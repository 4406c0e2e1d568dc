// Every parser of a packaged or stored JSON document, over the inputs none may choke on: each
// refuses them with a message carrying the reason and keeps its documented fallback.
#include <functional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>
#include <gtest/gtest.h>
#include "content/classroom/ClassroomTuning.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Debug.h"
#include "framework/analytics/EventLog/SentLogData.h"
#include "framework/vibrate/VibrateDatabase.h"
#include "game/stage/StageDatabase.h"
#include "game/stage/StageLayout.h"
#include "game/ui/reward/UIRewardParameters.h"
#include "support/HostileData.h"

namespace {

// The message a reader gave for text, empty when it took the text. Readers that fall back
// rather than fail say so through the log; their fallback is checked here too.
struct Reader {
    // Doubles as the first half of the generated test names, so it has to be unique in the table
    // and hold nothing but letters, digits and underscores.
    const char* name;
    std::function<std::string(const std::string&)> read;
};

// Swaps the global log sink for one that gathers messages of every level, one per line, while run
// executes. The collecting sink refers to the local `lines`, so the previous sink has to go back
// before this returns.
std::string Logged(const std::function<void()>& run) {
    std::string lines;
    auto previous = engine::Debug::SetSink([&](engine::LogLevel, const std::string& msg) { lines += msg + "\n"; });
    run();
    engine::Debug::SetSink(std::move(previous));
    return lines;
}

// Brings three ways of refusing text to one shape: a null result with the reason in an
// out-parameter, a thrown std::invalid_argument, and a default value with the reason in the log. A
// new parser joins the tests by getting an entry here.
std::vector<Reader> Readers() {
    return {
        {"AnimationClip", [](const std::string& text) {
             std::string error;
             return engine::AnimationClip::Parse(text, &error) ? std::string() : error;
         }},
        {"AnimatorController", [](const std::string& text) {
             std::string error;
             return engine::AnimatorController::Parse(text, &error) ? std::string() : error;
         }},
        {"VibrateDatabase", [](const std::string& text) {
             std::string error;
             return Utility::Vibrate::VibrateDatabase::Parse(text, &error) ? std::string() : error;
         }},
        {"StageDatabase", [](const std::string& text) {
             std::string error;
             return Assets::MainGame::InGame::Stages::StageDatabase::Parse(text, &error) ? std::string() : error;
         }},
        {"StageLayoutDataBase", [](const std::string& text) {
             std::string error;
             return StageLayoutDataBase::Parse(text, &error) ? std::string() : error;
         }},
        {"CheatObjDataBase", [](const std::string& text) {
             std::string error;
             return CheatObjDataBase::Parse(text, &error) ? std::string() : error;
         }},
        {"SentLogData", [](const std::string& text) {
             // Refusal is expected as std::invalid_argument. Another exception type passes this
             // catch and fails the test.
             try {
                 (void)TQUL::Scripts::Log::EventLog::SentLogData::FromJson(text);
                 // Reached when nothing was thrown, meaning the text was accepted.
                 return std::string();
             } catch (const std::invalid_argument& e) {
                 return std::string(e.what());
             }
         }},
        {"UIRewardParameters", [](const std::string& text) {
             UITemplate::Scripts::Reward::UIRewardParameters p;
             const std::string log = Logged([&] { p = UITemplate::Scripts::Reward::UIRewardParameters::FromJson(text); });
             // Compared with a freshly built object rather than a literal, so the check still
             // holds when the default ratio is changed.
             EXPECT_EQ(p.RouletteSpeedRatio(), UITemplate::Scripts::Reward::UIRewardParameters{}.RouletteSpeedRatio());
             return log;
         }},
        {"ClassroomTuning", [](const std::string& text) {
             content::ClassroomTuning t;
             const std::string log = Logged([&] { t = content::ClassroomTuning::Parse(text); });
             // One field stands for the whole fallback: backTime has to equal that of a
             // default-built tuning.
             EXPECT_EQ(t.backTime, content::ClassroomTuning{}.backTime);
             return log;
         }},
    };
}

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the bytes of
// the struct.
void PrintTo(const Reader& r, std::ostream* os) { *os << r.name; }

using Case = std::tuple<Reader, cstest::HostileInput>;

// One reader paired with one hostile input.
class DataReaders : public ::testing::TestWithParam<Case> {};

TEST_P(DataReaders, RefuseHostileTextWithItsReason) {
    const auto& [reader, input] = GetParam();
    const std::string message = reader.read(input.text);
    // A substring search, so a reader may word the rest of its message freely. Text that was
    // wrongly accepted fails here too, since a non-empty reason is not found in an empty message.
    EXPECT_NE(message.find(input.reason), std::string::npos) << "message: " << message;
}

// Combine forms the full product: nine readers, each run over every input from HostileJson.
INSTANTIATE_TEST_SUITE_P(Json, DataReaders, ::testing::Combine(::testing::ValuesIn(Readers()), ::testing::ValuesIn(cstest::HostileJson())),
                         [](const auto& info) {
                             // Joins both names, giving for instance "SentLogData_" followed by
                             // the input's name, so a failure tells which parser met which text.
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

} // namespace
