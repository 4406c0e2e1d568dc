#pragma once
#include <glm/glm.hpp>
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/routine/Coroutine.h"
#include "engine/routine/Routine.h"

// An on-screen pointing hand for tutorials: it taps in place (the wrist bends and straightens)
// or slides from one local point to another, holds, hides, and repeats. Both loops count
// unscaled time, so a hint keeps moving while the game is frozen by a zero time scale.
//
// Set _finger (the hand) and _wrist (a child of the hand that bends) when building the object.
class Finger : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> _finger;
    engine::Ref<engine::Transform> _wrist;

    engine::Transform* FingerRoot() const { return _finger.Get(); }

    float _elapsedTime = 0.0f;
    float _interval = 0.0f;
    float _slideTime = 0.0f;
    float _stopTime = 0.0f;
    glm::vec3 _startPos{0.0f};
    glm::vec3 _endPos{0.0f};

    // Taps at a local position of the hand (plus canvasOffset): pressed for tapInterval,
    // lifted for tapInterval, and again.
    void StartTap(float tapInterval, glm::vec3 tapWorldPos, glm::vec3 canvasOffset);
    // Slides the hand from startPos to endPos (local) in slideTime, rests at the end for
    // StopTime, hides for elaseTime, and again.
    void StartSlideFinger(float slideTime, float StopTime, float elaseTime, glm::vec3 startPos, glm::vec3 endPos);
    // Puts the hand at a world position, then shifts it by canvasOffset in its local space.
    void UpdateFingerPos(glm::vec3 worldPos, glm::vec3 canvasOffset);
    // Stops the loop, rests the wrist and hides the hand and this object.
    void InActiveFinger();
    void FingerActive(bool isActive);
    // Restarts the clock, shows this object and the hand, and stops the running loop.
    void InitFinger();

    // The loops, once per frame after rendering, until stopped.
    engine::Routine TapFinger();
    engine::Routine SlideFinger();

    // The wrist's resting and tapping local positions.
    static constexpr glm::vec3 WRIST_REST_POS{92.6f, -107.1f, 0.0f};
    static constexpr glm::vec3 WRIST_TAP_POS{117.5f, -65.0f, 0.0f};
    // How far the wrist bends while pressed, about the view axis.
    static constexpr float TAP_BEND_DEGREES = 20.0f;

private:
    void SetHandActive(bool active);

    engine::Coroutine _routine;
};
