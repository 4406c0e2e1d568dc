#pragma once
#include <functional>
#include <string>

namespace engine {

class GameObject;

// Process-wide setters for clip channels the Animator does not know itself (a UI layer
// registers "Image.color.a" and the like once at start-up). A channel registered on one
// Animator with Animator::RegisterChannel wins over these. Registrations are configuration:
// they survive World::Reset.
class AnimationChannels {
public:
    using Setter = std::function<void(GameObject& target, float value)>;
    static void Register(const std::string& property, Setter setter);
    static void Unregister(const std::string& property);
    static const Setter* Find(const std::string& property);
};

} // namespace engine
