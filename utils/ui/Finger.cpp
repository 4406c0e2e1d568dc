/*
 * Animates a pointing hand with endless coroutine loops, one at a time. Both Start methods go
 * through InitFinger, which stops the running loop and zeroes the clock, then store their settings
 * and start a loop that reads them again each frame. The loops work out the pose from the elapsed
 * time alone, so no phase has to be stored.
 */
#include "utils/ui/Finger.h"

#include <algorithm>
#include <cmath>
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/routine/Wait.h"

void Finger::SetHandActive(bool active) {
    if (engine::Transform* hand = _finger.Get()) hand->GetGameObject()->SetActive(active);
}

void Finger::InitFinger() {
    _elapsedTime = 0.0f;
    GetGameObject()->SetActive(true);
    SetHandActive(true);
    // Without this stop an earlier loop would go on moving the same transforms beside the new one.
    StopCoroutine(_routine);
    _routine = {};
}

void Finger::FingerActive(bool isActive) { SetHandActive(isActive); }

void Finger::InActiveFinger() {
    StopCoroutine(_routine);
    _routine = {};
    if (engine::Transform* wrist = _wrist.Get()) wrist->SetLocalPosition(WRIST_REST_POS);
    SetHandActive(false);
    GetGameObject()->SetActive(false);
}

void Finger::StartTap(float tapInterval, glm::vec3 tapWorldPos, glm::vec3 canvasOffset) {
    InitFinger();
    _interval = tapInterval;
    if (engine::Transform* hand = _finger.Get()) {
        hand->SetLocalPosition(tapWorldPos);
        hand->SetLocalPosition(hand->LocalPosition() + canvasOffset);
    }
    if (engine::Transform* wrist = _wrist.Get()) wrist->SetLocalPosition(WRIST_TAP_POS);
    _routine = StartCoroutine(TapFinger());
}

void Finger::StartSlideFinger(float slideTime, float StopTime, float elaseTime, glm::vec3 startPos, glm::vec3 endPos) {
    InitFinger();
    _slideTime = slideTime;
    _stopTime = StopTime;
    _startPos = startPos;
    _endPos = endPos;
    // For a slide the interval is the whole cycle; for a tap it is half of one.
    _interval = slideTime + StopTime + elaseTime;
    _routine = StartCoroutine(SlideFinger());
}

void Finger::UpdateFingerPos(glm::vec3 worldPos, glm::vec3 canvasOffset) {
    engine::Transform* hand = _finger.Get();
    if (!hand) return;
    hand->SetPosition(worldPos);
    hand->SetLocalPosition(hand->LocalPosition() + canvasOffset);
}

engine::Routine Finger::TapFinger() {
    while (true) {
        // With an interval of 0.5 a cycle lasts 1 second: at 1.3 the remainder is 0.3 and the
        // wrist is bent, at 1.7 it is 0.7 and the wrist is straight.
        const float a = std::fmod(_elapsedTime, 2.0f * _interval);
        if (engine::Transform* wrist = _wrist.Get()) {
            const bool pressed = a <= _interval;
            wrist->SetLocalEulerAngles({0.0f, 0.0f, pressed ? TAP_BEND_DEGREES : 0.0f});
        }
        _elapsedTime += engine::Time::UnscaledDeltaTime();
        co_await engine::Wait::EndOfFrame();
    }
}

engine::Routine Finger::SlideFinger() {
    while (true) {
        const float a = std::fmod(_elapsedTime, _interval);
        engine::Transform* hand = _finger.Get();
        // For a slide of 1, a stop of 0.5 and a cycle of 2, a remainder of 1.2 rests at the end
        // and 1.7 hides the hand.
        if (a > _slideTime + _stopTime) {
            SetHandActive(false);
        } else if (a > _slideTime) {
            if (hand) hand->SetLocalPosition(_endPos);
        } else {
            // The last cycle may have ended hidden. This runs on every sliding frame, so a
            // FingerActive(false) made meanwhile does not last.
            SetHandActive(true);
            // A zero slide time jumps straight to the end rather than dividing by zero.
            const float r = _slideTime > 0.0f ? std::clamp(a / _slideTime, 0.0f, 1.0f) : 1.0f;
            if (hand) hand->SetLocalPosition(_startPos + (_endPos - _startPos) * r);
        }
        _elapsedTime += engine::Time::UnscaledDeltaTime();
        co_await engine::Wait::EndOfFrame();
    }
}
