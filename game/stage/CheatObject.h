#pragma once
#include <vector>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"
#include "framework/shell/TQBehaviour.h"

namespace engine {
class Animator;
class WorldText;
}
class ColliderInfo;

// One object on the player's desk. Pulling it moves it from where the stage placed it towards a
// lift point of the stage and scrubs its opening animation; releasing it slides it back.
class CheatObject : public TQBehaviour {
public:
    int _liftPosIndex = 0;   // into the stage's lift points
    glm::vec3 DefaultPos{0.0f};
    glm::quat DefaultRot{1.0f, 0.0f, 0.0f, 0.0f};
    engine::SequencePtr _sequence; // the running put-back, if any
    engine::Ref<ColliderInfo> Info;
    engine::Ref<engine::Animator> _animator;  // may be absent
    engine::Ref<engine::WorldText> _txtAnswer;
    float _currentAnimTime = 0.0f; // normalised time the opening animation is held at
    int _hash = 0;                 // the scrubbed state
    // Index 0 is the answer look; 1 to 4 the decoys (three faces, poop).
    std::vector<engine::Ref<engine::GameObject>> _marks;

    // Tags the collider with slot `id`; the slot that carries the answer writes it in black,
    // the others keep their own text in bold. Shows mark `mark`.
    void Initialize(int id, int mark);
    // Stops a running put-back where it is.
    void StartPull();
    // Slides back to where the stage put it and closes the animation, over 0.2 s.
    void Release();
    // e = 0 is the resting place, 1 the lift point (clamped). Raises std::out_of_range when the
    // stage has no lift point at _liftPosIndex.
    void SetPositionAndRotation(float evaluate);
    void SetAnimFrame(float normalizedTime) { _currentAnimTime = normalizedTime; }

    void Start() override;
    void LateUpdate() override;
};
