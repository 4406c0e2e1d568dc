#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include "engine/tween/RotateMode.h"
#include "engine/tween/Tween.h"

namespace engine {

class Transform;

// Tweens of a Transform's placement. Each one targets the transform: Tween::Kill(transform) or
// Tween::Kill(its GameObject) finds it, and it dies, without completing, with the object.
// A null transform gives a tween that is already dead (a warning is logged), so chained
// settings stay harmless.

// ---- position (world / local); the X/Y/Z forms move one axis and leave the others free
TweenPtr DOMove(Transform* t, glm::vec3 target, float duration);
TweenPtr DOMoveX(Transform* t, float x, float duration);
TweenPtr DOMoveY(Transform* t, float y, float duration);
TweenPtr DOMoveZ(Transform* t, float z, float duration);
TweenPtr DOLocalMove(Transform* t, glm::vec3 target, float duration);
TweenPtr DOLocalMoveX(Transform* t, float x, float duration);
TweenPtr DOLocalMoveY(Transform* t, float y, float duration);
TweenPtr DOLocalMoveZ(Transform* t, float z, float duration);

// ---- rotation: euler degrees (see RotateMode) or a quaternion (always the short way)
TweenPtr DORotate(Transform* t, glm::vec3 eulerDegrees, float duration, RotateMode mode = RotateMode::Fast);
TweenPtr DOLocalRotate(Transform* t, glm::vec3 eulerDegrees, float duration, RotateMode mode = RotateMode::Fast);
TweenPtr DORotateQuaternion(Transform* t, glm::quat target, float duration);
TweenPtr DOLocalRotateQuaternion(Transform* t, glm::quat target, float duration);

// ---- local scale
TweenPtr DOScale(Transform* t, glm::vec3 target, float duration);
TweenPtr DOScale(Transform* t, float uniform, float duration);
TweenPtr DOScaleX(Transform* t, float x, float duration);
TweenPtr DOScaleY(Transform* t, float y, float duration);
TweenPtr DOScaleZ(Transform* t, float z, float duration);

// ---- effects (Linear unless an ease is set); both end exactly where they began
// Springs the local scale out by `punch` and back: `vibrato` oscillations that die away;
// elasticity 0..1 is how far it swings past the start on the way back.
TweenPtr DOPunchScale(Transform* t, glm::vec3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
// Jitters the local position within +-strength per axis, `vibrato` new offsets per second,
// fading out (uses engine::Random, so a seeded run repeats).
TweenPtr DOShakePosition(Transform* t, float duration, glm::vec3 strength, int vibrato = 10);
TweenPtr DOShakePosition(Transform* t, float duration, float strength, int vibrato = 10);

} // namespace engine
