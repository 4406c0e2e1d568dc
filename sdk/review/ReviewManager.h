#pragma once
#include <memory>
#include <string>
#include "sdk/review/ReviewErrorCode.h"
#include "sdk/review/ReviewInfo.h"
#include "sdk/review/ReviewOperation.h"

namespace sdk::review {

class ReviewPrompt;

// The in-store review service. Requesting a flow yields the information that launching it
// needs; launching shows the in-game "rate this game" prompt (ReviewPrompt) and finishes when the
// player has dismissed it. Like a store, it rations the prompt: at most once per quota period
// (quotaDays days; 0 or less: no limit). A launch the quota blocks still finishes, in a later
// frame, without showing anything, and the game cannot tell the difference.
//
// What it remembers lives in "review.json" in the data folder:
//   {"last_shown_unix": <s>, "shown_count": <n>, "rating": <1..5>, "rated_unix": <s>}
// (rating fields only once the player has rated). The time is engine::Clock's.
class ReviewManager {
public:
    static constexpr const char* FileName = "review.json";
    static constexpr int DefaultQuotaDays = 30;

    explicit ReviewManager(int quotaDays = DefaultQuotaDays) : _quotaDays(quotaDays) {}

    // Finishes next frame with fresh information, or with ErrorRequestingFlow when there is no
    // data folder to keep the quota in.
    std::shared_ptr<ReviewOperation> RequestReviewFlow();
    // Finishes when the prompt is dismissed, or next frame when nothing is shown: the quota
    // blocks it or a prompt is already up (no error), or the information is not one this service
    // issued or was launched before (InvalidRequest).
    std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info);

    int QuotaDays() const { return _quotaDays; }

    // ---- simulation
    // What the following requests end with (NoError: the normal outcome).
    static void SimulateRequestError(ReviewErrorCode error);
    static ReviewPrompt* CurrentPrompt();
    static std::string FilePath();
    static void ResetStatics();

private:
    int _quotaDays;
};

} // namespace sdk::review
