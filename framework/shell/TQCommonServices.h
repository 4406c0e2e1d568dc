#pragma once
#include <functional>
#include "engine/routine/Routine.h"

namespace engine { class Behaviour; }

// The notification, permission and install-attribution operations of TQCommon, with the two
// run-long flags they keep. TQCommon forwards to these; each bridge initialises once per run and
// the flags are never cleared (except between tests).
class TQCommonServices {
public:
    // The game's notification channel.
    static constexpr const char* CHANNEL_ID = "1";
    static constexpr const char* CHANNEL_NAME = "アプリ名（チャンネル名)";
    static constexpr const char* CHANNEL_DESCRIPTION = "テスト";
    // The reminder schedule: REMINDER_COUNT notifications, the k-th (from 1) with badge k,
    // firing REMINDER_FIRST_SECONDS + (k - 1) x REMINDER_INTERVAL_SECONDS after scheduling.
    static constexpr const char* REMINDER_TITLE = "Money is overflowing from the factory!";
    static constexpr const char* REMINDER_TEXT = "Let's collect it!";
    static constexpr int REMINDER_COUNT = 7;
    static constexpr int REMINDER_FIRST_SECONDS = 42600;
    static constexpr int REMINDER_INTERVAL_SECONDS = 43200;
    static constexpr const char* ATTRIBUTION_KEY_SETTING = "attribution_api_key";

    static inline bool _isInitNotification = false;
    static inline bool _isInitAttribution = false;

    // Registers the channel and starts RequestAuthorization on host (when given), once per run.
    static void InitializeLocalNotification(engine::Behaviour* host);
    // Waits one frame: this platform asks for no permission.
    static engine::Routine RequestAuthorization();
    // Replaces whatever was scheduled with the seven reminders.
    static void ReRegisterLocalNotification();
    // The first call connects the attribution client for the API key (setting
    // "attribution_api_key"); every call then invokes the callback.
    static void InitializeAttribution(const std::function<void()>& callback);
    // Connects again once InitializeAttribution has run; otherwise nothing.
    static void AttributionConnect();

    static void ResetStatics();
};
