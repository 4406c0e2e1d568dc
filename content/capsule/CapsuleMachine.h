#pragma once
#include <string>

namespace engine {
class GameObject;
class Scene;
class Transform;
}
class GachaPon;

namespace content {

// Sizes of the machine, in the machine's own units (the root is scaled to the world by
// kMachineScale, so 100 units are 2 m and the capsules start within 1 m of the drum's centre).
namespace capsule {
inline constexpr float kMachineScale = 0.02f;
inline constexpr float kDrumRadius = 150.0f; // inner face of the globe's wall
inline constexpr float kWall = 14.0f;
inline constexpr float kPonRadius = 26.0f;
inline constexpr int kPonCount = 10;
inline constexpr float kOutletY = -320.0f;  // the chute in the base
inline constexpr float kOpeningY = -460.0f; // in front of the base's foot, where a capsule bursts open
} // namespace capsule

// A capsule machine under `parent` (its root placed by the caller): a turning globe with ribs,
// kPonCount coloured capsules tumbling in it, a red base with a knob and a chute, the outlet
// trigger at the bottom of the globe, and the outlet and opening points. Returns the machine.
GachaPon* BuildCapsuleMachine(engine::Transform* parent);

// The room a machine stands in: an orthographic camera, the floor, the machine, a screen canvas
// with `heading` at the top, and an effect layer whose origin sits on the opening point.
struct CapsuleRoom {
    GachaPon* machine = nullptr;
    engine::Transform* canvas = nullptr;
};
CapsuleRoom BuildCapsuleRoom(const std::string& heading);

// "Capsule": the machine in front of an orthographic camera, with a TURN button that takes a
// capsule out, the toast, and an effect layer whose origin sits on the opening point.
void BuildCapsuleScene(engine::Scene& scene);
void RegisterCapsuleScene();

} // namespace content
