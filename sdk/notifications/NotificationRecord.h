#pragma once
#include <string>
#include "sdk/notifications/Notification.h"

namespace sdk::notifications {

// A notification the service holds: scheduled until its fire time, displayed after it.
struct NotificationRecord {
    int id = 0;
    std::string channelId;
    Notification notification;
    double fireUnix = 0.0; // the fire time in UTC seconds
};

} // namespace sdk::notifications
