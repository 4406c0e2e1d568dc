/*
 * Runs the store's review flow as a coroutine and tracks the one behaviour allowed to be live.
 * Awake claims the shared reference, OnDestroy gives it up, and Request starts the routine. The
 * routine goes through two operations in order, a request and then a launch that uses the
 * request's result, waiting for each to report done.
 */
#include "framework/ads/AppReview.h"

#include <memory>
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/routine/Wait.h"
#include "framework/config/Settings.h"
#include "sdk/review/ReviewManager.h"
#include "engine/core/Statics.h"

namespace {
// Forgotten with the rest of the process-wide state (between tests).
[[maybe_unused]] const bool kResetRegistered = (engine::Statics::Register(&TQUL::Utils::AppReview::ResetStatics), true);
} // namespace

namespace TQUL::Utils {
namespace {
engine::Ref<AppReview> g_inst;
}

AppReview* AppReview::Inst() { return g_inst.Get(); }

void AppReview::ResetStatics() { g_inst.Reset(); }

void AppReview::Awake() {
    static const bool registered = (engine::Statics::Register(&ResetStatics), true);
    (void)registered;
    if (AppReview* live = g_inst.Get(); live && live != this) {
        engine::Debug::LogError(std::string("AppReview") + "が重複起動されました。（in " + GetGameObject()->Name() + "）");
        engine::Object::Destroy(GetGameObject());
        return;
    }
    g_inst = this;
}

void AppReview::OnDestroy() {
    // A duplicate is destroyed too, and it must not clear the reference, which still belongs to
    // the first instance.
    if (g_inst.Get() == this) g_inst.Reset();
}

void AppReview::Request() { StartCoroutine(Review()); }

engine::Routine AppReview::Review() {
    const auto quotaDays = static_cast<int>(TQUL::Config::Settings::GetWhole("review_quota_days"));
    sdk::review::ReviewManager manager(quotaDays);
    std::shared_ptr<sdk::review::ReviewOperation> request = manager.RequestReviewFlow();
    // The predicate captures the shared pointer by value, so it owns a share of the operation for
    // as long as it is polled.
    auto requested = engine::Wait::Until([request] { return request->IsDone(); });
    co_await requested;
    // A failed request is dropped without a word, as the store gives no reason worth showing.
    if (request->Error() != sdk::review::ReviewErrorCode::NoError) co_return;
    // Needs the result of the first operation, so it comes after both the wait and the error
    // check.
    std::shared_ptr<sdk::review::ReviewOperation> launch = manager.LaunchReviewFlow(request->Result());
    auto launched = engine::Wait::Until([launch] { return launch->IsDone(); });
    co_await launched;
}

} // namespace TQUL::Utils
