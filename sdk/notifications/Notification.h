#pragma once
#include <optional>
#include <string>
#include <glm/glm.hpp>
#include "engine/core/Clock.h"

namespace sdk::notifications {

// One notification as the game hands it over.
struct Notification {
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    // When it fires, as a local date and time (the zone in effect when it is sent).
    engine::CivilTime fireTime;
    std::optional<glm::vec4> color;
    // The badge count shown with it.
    int number = 0;
};

} // namespace sdk::notifications
