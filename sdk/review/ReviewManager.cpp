/*
 * Issues one-use tokens for review requests; a launch must spend one, and shows the rating prompt
 * unless something blocks it. State and g_generation are shared by all managers, while the quota
 * length belongs to the manager that launches. Outcomes known at once go through Later, so the
 * caller gets the operation before it finishes; a shown prompt finishes its operation from the
 * dismissal callback. The time of the last showing is kept on disk, so the quota outlasts a
 * restart.
 */
#include "sdk/review/ReviewManager.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <nlohmann/json.hpp>
#include "engine/core/Application.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/MainThread.h"
#include "engine/core/Ref.h"
#include "engine/data/DataLimits.h"
#include "sdk/review/ReviewPrompt.h"
#include "engine/core/Statics.h"

namespace {
// Forgotten with the rest of the process-wide state (between tests).
[[maybe_unused]] const bool kResetRegistered = (engine::Statics::Register(&sdk::review::ReviewManager::ResetStatics), true);
} // namespace

namespace sdk::review {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct State {
    ReviewErrorCode simulatedError = ReviewErrorCode::NoError;
    int lastToken = 0;
    std::set<int> issued; // tokens handed out and not launched yet
    engine::Ref<ReviewPrompt> prompt;
};

State& S() {
    static State s;
    return s;
}

// Bumped by ResetStatics so completions posted before it are dropped.
uint64_t g_generation = 0;

// Takes the generation at posting time and compares it when the task runs. The task shares
// ownership of the operation, so it can complete even if the caller has let go of it.
void Later(std::shared_ptr<ReviewOperation> op, ReviewErrorCode error, ReviewInfo info = {}) {
    const uint64_t generation = g_generation;
    engine::MainThread::Post([op = std::move(op), error, info, generation] {
        if (generation == g_generation) op->Complete(error, info);
    });
}

// An absent, unreadable or non-object file gives an empty object, so callers can index the result
// directly; their next WriteMemory then replaces a broken file.
json ReadMemory() {
    const std::string path = ReviewManager::FilePath();
    if (path.empty()) return json::object();
    std::string text, error;
    const auto status = engine::DataLimits::ReadFile(path, text, error);
    if (status == engine::DataLimits::ReadStatus::Missing) return json::object();
    std::optional<json> j;
    if (status == engine::DataLimits::ReadStatus::Read) j = engine::DataLimits::ParseJson<json>(text, error);
    if (j && !j->is_object()) error = "is not a JSON object";
    if (!j || !j->is_object()) {
        engine::Debug::LogWarning("review: " + path + " " + error + "; it is treated as absent");
        return json::object();
    }
    return std::move(*j);
}

void WriteMemory(const json& j) { engine::AtomicFile::WriteOrWarn(ReviewManager::FilePath(), j.dump(2) + "\n"); }

} // namespace

std::string ReviewManager::FilePath() {
    const std::string& dir = engine::Application::PersistentDataPath();
    return dir.empty() ? std::string() : (fs::path(dir) / FileName).string();
}

std::shared_ptr<ReviewOperation> ReviewManager::RequestReviewFlow() {
    auto op = std::make_shared<ReviewOperation>();
    State& s = S();
    if (s.simulatedError != ReviewErrorCode::NoError) {
        Later(op, s.simulatedError);
    } else if (FilePath().empty()) {
        Later(op, ReviewErrorCode::ErrorRequestingFlow);
    } else {
        // Counts up from 1, because 0 is what a default ReviewInfo holds and Valid rejects it.
        const ReviewInfo info{++s.lastToken};
        s.issued.insert(info.token);
        Later(op, ReviewErrorCode::NoError, info);
    }
    return op;
}

std::shared_ptr<ReviewOperation> ReviewManager::LaunchReviewFlow(const ReviewInfo& info) {
    auto op = std::make_shared<ReviewOperation>();
    State& s = S();
    // erase returns 0 for a token that was not issued or is already spent. It runs ahead of the
    // checks below, so a launch they block uses up its token too.
    if (!s.issued.erase(info.token)) {
        Later(op, ReviewErrorCode::InvalidRequest);
        return op;
    }
    // Stores finish a flow they will not show without saying why; so does this one.
    if (s.prompt || FilePath().empty()) {
        Later(op, ReviewErrorCode::NoError);
        return op;
    }
    json memory = ReadMemory();
    const double now = engine::Clock::NowUnix();
    if (_quotaDays > 0 && memory.contains("last_shown_unix") && memory["last_shown_unix"].is_number()) {
        const double last = memory["last_shown_unix"].get<double>();
        // With 30 days the limit is 2,592,000 seconds: a launch 29 days after the last showing is
        // blocked, one exactly 30 days after is not.
        if (now - last < static_cast<double>(_quotaDays) * 86400.0) {
            Later(op, ReviewErrorCode::NoError);
            return op;
        }
    }
    // Remembered as soon as it shows: quitting with the prompt up still uses the quota.
    memory["last_shown_unix"] = static_cast<int64_t>(now);
    // value() would throw for a count that is not a number; a hand-edited file must not end the flow.
    const json& shown = memory["shown_count"];
    // Indexing a missing key has just inserted a null, which counts as 0 here.
    const int64_t before = shown.is_number_integer() ? shown.get<int64_t>() : 0;
    // Stays at the maximum once there, since adding one would overflow.
    memory["shown_count"] = before < std::numeric_limits<int64_t>::max() ? before + 1 : before;
    WriteMemory(memory);

    const uint64_t generation = g_generation;
    s.prompt = ReviewPrompt::Create([op, generation](int rating) {
        if (generation != g_generation) return;
        if (rating > 0) {
            // Read again rather than captured, so the rating joins the showing time and count
            // stored at launch.
            json m = ReadMemory();
            m["rating"] = rating;
            m["rated_unix"] = static_cast<int64_t>(engine::Clock::NowUnix());
            WriteMemory(m);
        }
        // Cleared before completing, so a callback that launches again does not find this prompt
        // still up.
        S().prompt = nullptr;
        op->Complete(ReviewErrorCode::NoError);
    });
    return op;
}

void ReviewManager::SimulateRequestError(ReviewErrorCode error) { S().simulatedError = error; }

ReviewPrompt* ReviewManager::CurrentPrompt() { return S().prompt.Get(); }

void ReviewManager::ResetStatics() {
    S() = State{};
    // Posted completions and prompt callbacks from before the reset now see a different generation
    // and do nothing; their operations stay unfinished.
    ++g_generation;
}

} // namespace sdk::review
