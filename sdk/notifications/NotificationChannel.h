#pragma once
#include <string>

namespace sdk::notifications {

// A category of notifications the player can tune in the system settings.
struct NotificationChannel {
    enum class Importance { None, Low, Default, High };

    std::string id;
    std::string name;
    std::string description;
    Importance importance = Importance::Default;
    bool canShowBadge = true;
    bool enableVibration = true;
    bool enableLights = false;
};

} // namespace sdk::notifications
