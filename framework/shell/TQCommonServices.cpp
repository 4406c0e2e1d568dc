/*
 * Sets up local notifications and install attribution, each behind its own static flag. Either
 * initialiser also registers ResetStatics with the engine's statics, which sets both flags back to
 * false. Scheduling the reminders checks no flag, while a reconnect goes through only after
 * attribution was initialised.
 */
#include "framework/shell/TQCommonServices.h"

#include "engine/core/Behaviour.h"
#include "engine/routine/Wait.h"
#include "framework/ads/LocalPushNotification.h"
#include "framework/config/Settings.h"
#include "sdk/attribution/AttributionClient.h"
#include "engine/core/Statics.h"

namespace {
// Forgotten with the rest of the process-wide state (between tests).
[[maybe_unused]] const bool kResetRegistered = (engine::Statics::Register(&TQCommonServices::ResetStatics), true);
} // namespace

namespace {

void RegisterReset() {
    // The function-local static makes the registration run on the first call only, however often
    // the initialisers are entered.
    static const bool registered = (engine::Statics::Register(&TQCommonServices::ResetStatics), true);
    (void)registered;
}

sdk::attribution::AttributionClient* Client() {
    return sdk::attribution::AttributionClient::GetInstance(
        TQUL::Config::Settings::GetString(TQCommonServices::ATTRIBUTION_KEY_SETTING));
}

} // namespace

void TQCommonServices::InitializeLocalNotification(engine::Behaviour* host) {
    RegisterReset();
    if (_isInitNotification) return;
    TQUL::Utils::LocalPushNotification::RegisterChannel(CHANNEL_ID, CHANNEL_NAME, CHANNEL_DESCRIPTION);
    // A null host skips only the routine: the channel is registered and the flag set all the same.
    if (host) host->StartCoroutine(RequestAuthorization());
    _isInitNotification = true;
}

engine::Routine TQCommonServices::RequestAuthorization() {
    auto next = engine::Wait::NextFrame();
    co_await next;
}

void TQCommonServices::ReRegisterLocalNotification() {
    TQUL::Utils::LocalPushNotification::AllClear();
    // Runs after AllClear, so repeated calls do not pile up reminders. k = 1 fires after 42600 s
    // and k = 7 after 42600 + 6 x 43200 = 301800 s.
    for (int k = 1; k <= REMINDER_COUNT; ++k)
        TQUL::Utils::LocalPushNotification::AddSchedule(REMINDER_TITLE, REMINDER_TEXT, k,
                                                        REMINDER_FIRST_SECONDS + (k - 1) * REMINDER_INTERVAL_SECONDS,
                                                        CHANNEL_ID);
}

void TQCommonServices::InitializeAttribution(const std::function<void()>& callback) {
    RegisterReset();
    if (_isInitAttribution) {
        if (callback) callback();
        return;
    }
    Client()->Connect();
    // Called as soon as Connect returns, without looking at any result. The test is needed because
    // calling an empty std::function throws.
    if (callback) callback();
    _isInitAttribution = true;
}

void TQCommonServices::AttributionConnect() {
    if (_isInitAttribution) Client()->Connect();
}

void TQCommonServices::ResetStatics() {
    _isInitNotification = false;
    _isInitAttribution = false;
}
