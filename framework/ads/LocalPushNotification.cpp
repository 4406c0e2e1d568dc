/*
 * Copies plain values into the notification library's structures and hands them over, keeping no
 * state of its own. AddSchedule refers to a channel by the id that was given to RegisterChannel.
 */
#include "framework/ads/LocalPushNotification.h"

#include "engine/core/Clock.h"
#include "sdk/notifications/NotificationCenter.h"

namespace TQUL::Utils {

using sdk::notifications::NotificationCenter;

void LocalPushNotification::RegisterChannel(const std::string& cannelId, const std::string& title,
                                            const std::string& description) {
    sdk::notifications::NotificationChannel channel;
    channel.id = cannelId;
    channel.name = title;
    channel.description = description;
    channel.importance = sdk::notifications::NotificationChannel::Importance::High;
    NotificationCenter::RegisterChannel(channel);
}

void LocalPushNotification::AllClear() {
    // Scheduled ones go first: one that fires just before this call is then displayed, and the
    // second call still removes it.
    NotificationCenter::CancelAllScheduledNotifications();
    NotificationCenter::CancelAllDisplayedNotifications();
}

void LocalPushNotification::AddSchedule(const std::string& title, const std::string& message, int badgeCount,
                                        int elapsedTime, const std::string& cannelId) {
    sdk::notifications::Notification n;
    n.title = title;
    n.text = message;
    n.smallIcon = SMALL_ICON;
    n.largeIcon = LARGE_ICON;
    // The delay is added in seconds before the split into date and time, so it carries over
    // midnight: 23:59:30 plus 60 gives 00:00:30 on the next day.
    n.fireTime = engine::Clock::ToCivil(engine::Clock::NowLocalSeconds() + elapsedTime);
    n.color = glm::vec4(ACCENT_R, ACCENT_G, ACCENT_B, 1.0f);
    n.number = badgeCount;
    NotificationCenter::SendNotification(n, cannelId);
}

} // namespace TQUL::Utils
