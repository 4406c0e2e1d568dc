#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
}

// The loading icon's spinner: a radially filled arc that drains and refills while its start
// angle steps on, the whole icon turning backwards. Runs on unscaled time.
class TQLoadingAnimationController : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> ImageObj;
    float _elapsedTime = 0.0f;
    float _boundTime = 1.0f;
    float _startRatio = 0.05f;
    float _remainRatio = 0.95f;

    void Start() override;
    void Update() override;
    // One step of the spinner with `dt` seconds (Update calls it with the unscaled frame time).
    void Advance(float dt);

private:
    engine::Ref<engine::Image> _image;
    engine::Ref<engine::RectTransform> _imageRT;
    engine::Ref<engine::RectTransform> _RT;
};
