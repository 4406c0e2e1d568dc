#pragma once
#include <string>
#include <vector>
#include "sdk/notifications/Notification.h"
#include "sdk/notifications/NotificationChannel.h"
#include "sdk/notifications/NotificationRecord.h"

namespace sdk::notifications {

// The device's local-notification service. Everything it holds lives in one JSON file in the
// data folder, "notifications.json":
//
//   {"next_id": N,
//    "channels":  [{"id","name","description","importance","can_show_badge","enable_vibration","enable_lights"}],
//    "scheduled": [{"id","channel","title","text","small_icon","large_icon","fire_time","fire_unix","color","number"}],
//    "displayed": [... same fields ...]}
//
// "fire_time" is the local date and time ("2024-05-01T09:30:00"), "fire_unix" the same moment in
// UTC seconds, "color" [r, g, b, a] or null. A scheduled notification whose fire time has passed
// (engine::Clock) counts as displayed from the next call on. Each change rewrites the file whole
// (through a temporary file), so an interrupted write never leaves half a schedule.
//
// Problems (no data folder, an unwritable or unreadable file) are reported as warning lines; an
// unreadable file is treated as empty and replaced by the next change.
class NotificationCenter {
public:
    static constexpr const char* FileName = "notifications.json";

    // Adds the channel or replaces the one with the same id.
    static void RegisterChannel(const NotificationChannel& channel);
    static void CancelAllScheduledNotifications();
    static void CancelAllDisplayedNotifications();
    // Schedules it on the channel (an unknown channel is accepted, as the platform does). Returns
    // the new notification's id, or -1 when nothing could be stored.
    static int SendNotification(const Notification& notification, const std::string& channelId);

    static std::vector<NotificationChannel> Channels();
    static std::vector<NotificationRecord> Scheduled();
    static std::vector<NotificationRecord> Displayed();

    // Empty while no data folder is set.
    static std::string FilePath();
};

} // namespace sdk::notifications
