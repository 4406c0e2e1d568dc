#pragma once
#include <string>

namespace TQUL::Utils {

// The game's bridge to the local-notification service.
class LocalPushNotification {
public:
    // Every notification the game sends carries these.
    static constexpr const char* SMALL_ICON = "icon_small";
    static constexpr const char* LARGE_ICON = "icon_large";
    static constexpr float ACCENT_R = 0.9450980f; // RGB (241, 71, 53)
    static constexpr float ACCENT_G = 0.2784314f;
    static constexpr float ACCENT_B = 0.2078431f;

    // A channel with that id, name and description, high importance, other options at defaults.
    static void RegisterChannel(const std::string& cannelId, const std::string& title, const std::string& description);
    // Cancels every scheduled notification, then removes every displayed one.
    static void AllClear();
    // One notification firing elapsedTime seconds from now (local time), with badge badgeCount.
    static void AddSchedule(const std::string& title, const std::string& message, int badgeCount, int elapsedTime,
                            const std::string& cannelId);
};

} // namespace TQUL::Utils
