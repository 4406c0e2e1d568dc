/*
 * Turns accumulated time into an arc's fill amount, the arc's angle and the rotation of the whole
 * icon. Start looks up the targets, and each is tested before use, so a missing one is skipped.
 */
#include "framework/shell/TQLoadingAnimationController.h"

#include <cmath>
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

void TQLoadingAnimationController::Start() {
    if (auto* go = ImageObj.Get()) {
        _image = go->GetComponent<engine::Image>();
        _imageRT = dynamic_cast<engine::RectTransform*>(go->GetTransform());
    }
    _RT = dynamic_cast<engine::RectTransform*>(GetTransform());
}

void TQLoadingAnimationController::Update() { Advance(engine::Time::UnscaledDeltaTime()); }

void TQLoadingAnimationController::Advance(float dt) {
    float e = _elapsedTime + dt;
    float phase = std::fmod(e, _boundTime) / _boundTime;
    float a = phase * (_remainRatio - _startRatio);
    float b = std::floor(e / _boundTime);
    float fill;
    float imageAngle;
    if (std::fmod(e, 2.0f * _boundTime) <= _boundTime) {
        // Draining half.
        imageAngle = (b + 1.0f) * _startRatio * 360.0f;
        fill = _remainRatio - a;
    } else {
        // Filling half runs at double speed.
        e += dt;
        fill = a + _startRatio;
        // With a period of 1 s, e = 1.25 gives a = 0.225, fill 0.275 and angle (0.05 - 0.225) x
        // 360 = -63. The angle meets the draining half without a jump because the two ratios add
        // up to 1.
        imageAngle = (b * _startRatio - a) * 360.0f;
    }
    // After 20 periods of 18 degrees the arc is back at its first angle, so the time can wrap
    // unseen.
    if (b >= 1.0f / _startRatio) e = std::fmod(e, 2.0f * _boundTime);
    _elapsedTime = e;
    if (auto* img = _image.Get()) img->SetFillAmount(fill);
    if (auto* rt = _imageRT.Get()) rt->SetLocalEulerAngles({0.0f, 0.0f, imageAngle});
    if (auto* rt = _RT.Get()) rt->SetLocalEulerAngles({0.0f, 0.0f, e * -180.0f});
}
