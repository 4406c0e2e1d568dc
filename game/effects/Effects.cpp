/*
 * Behaviours for text, markers, gauges and models shown in the game world. FlyText3D and
 * ShiftItHere hand their motion to tween sequences, whereas Billboard recomputes rotation and
 * scale from the main camera on each Update. SpriteGauge and ModelData do nothing by themselves
 * and change only when called. For FlyText3D, Init sets the words and hides the root, and Play
 * then shows and raises it.
 */
#include <algorithm>
#include <cmath>
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/render/Camera.h"
#include "engine/render/WorldText.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Text.h"
#include "game/effects/Billboard.h"
#include "game/effects/FlyText3D.h"
#include "game/effects/ModelData.h"
#include "game/effects/ShiftItHere.h"
#include "game/effects/SpriteGauge.h"
#include "game/stage/GameParams.h"

// ---------------------------------------------------------------- FlyText3D

void FlyText3D::Init(const std::string& text, bool deleteWhenDone) {
    if (auto* t = _text.Get()) t->SetText(text);
    if (auto* root = _flyRoot.Get()) root->GetGameObject()->SetActive(false);
    _delete = deleteWhenDone;
}

void FlyText3D::Play() {
    engine::Transform* root = _flyRoot.Get();
    if (!root) return;
    // Back to the origin first, so that a repeated Play rises from the bottom again.
    root->SetLocalPosition(glm::vec3(0.0f));
    root->GetGameObject()->SetActive(true);
    engine::Ref<engine::Transform> rootRef(root);
    engine::Ref<engine::GameObject> self(GetGameObject());
    // Copied now, so a later Init does not change how a flight already under way ends.
    const bool del = _delete;
    auto seq = engine::Sequence::Create();
    seq->Append(engine::DOLocalMoveY(root, _height, _duration));
    // The hold is what remains of the lifetime after the rise: a lifetime of 2 with a duration of
    // 0.5 waits 1.5. A lifetime shorter than the rise gives no hold, and the rise still completes.
    seq->AppendInterval(std::max(0.0f, _lifetime - _duration));
    seq->AppendCallback([rootRef, self, del] {
        if (auto* r = rootRef.Get()) r->GetGameObject()->SetActive(false);
        if (del)
            if (auto* go = self.Get()) engine::Object::Destroy(go);
    });
    seq->SetLink(GetGameObject());
}

// ---------------------------------------------------------------- ShiftItHere

void ShiftItHere::Start() {
    engine::Transform* t = GetTransform();
    // Both tweens use this one starting height, so each one-second cycle ends exactly where it
    // began and the marker does not drift.
    const float y = t->LocalPosition().y;
    _loop = engine::Sequence::Create();
    _loop->Append(engine::DOLocalMoveY(t, y + 1.0f, 0.5f)->SetEase(engine::Ease::OutQuad));
    _loop->Append(engine::DOLocalMoveY(t, y, 0.5f)->SetEase(engine::Ease::InQuad));
    _loop->SetLoops(-1);
    _loop->SetLink(GetGameObject());
}

void ShiftItHere::Update() {
    if (GameParams::State::Inst->Phase == GameParams::Phase::RESULT && GetGameObject()->ActiveSelf())
        GetGameObject()->SetActive(false);
}

// ---------------------------------------------------------------- Billboard

void Billboard::Start() { _defaultScale = GetTransform()->LocalScale(); }

glm::vec3 Billboard::ScaleAt(float d) const {
    // Needs _minDistance <= _maxDistance, as std::clamp requires. With the default fields, d = 5.5
    // gives t = 4.5 / 9 = 0.5 and a scale of 5.5 on each axis.
    d = std::clamp(d, _minDistance, _maxDistance);
    const float span = _maxDistance - _minDistance;
    const float t = span > 0.0f ? std::clamp((d - _minDistance) / span, 0.0f, 1.0f) : 0.0f;
    return _defaultScale + (_maxScale - _defaultScale) * t;
}

void Billboard::Update() {
    engine::Camera* c = engine::Camera::Main();
    if (!c) return;
    engine::Transform* t = GetTransform();
    const glm::vec3 camPos = c->GetTransform()->Position();
    if (_mode == Mode::LookAtCameraPosition) {
        // Points from the camera to the object, so the object's local +z ends up facing away from
        // the camera.
        glm::vec3 v = t->Position() - camPos;
        // Clearing y keeps the facing level, without tilt; clearing x confines it to the yz plane.
        if (_freezeAxisX) v.y = 0.0f;
        if (_freezeAxisY) v.x = 0.0f;
        if (glm::length(v) > 0.0f) {
            const glm::vec3 f = glm::normalize(v);
            glm::vec3 up{0.0f, 1.0f, 0.0f};
            // Within about 2.6 degrees of vertical the cross product with y nears zero and could
            // not be normalised reliably, so z stands in as the up vector.
            if (std::abs(glm::dot(f, up)) > 0.999f) up = {0.0f, 0.0f, 1.0f};
            const glm::vec3 r = glm::normalize(glm::cross(up, f));
            const glm::vec3 u = glm::cross(f, r);
            t->SetRotation(glm::quat_cast(glm::mat3(r, u, f)));
        } else {
            // No direction is left when the object sits at the camera or the frozen axes removed
            // the whole offset; the identity rotation avoids normalising a zero vector.
            t->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        }
    } else if (_mode == Mode::EqualCameraRotation) {
        t->SetRotation(c->GetTransform()->Rotation());
    }
    // Applies in every mode, and uses the full distance even when axes are frozen.
    if (_scaling) t->SetLocalScale(ScaleAt(glm::distance(t->Position(), camPos)));
}

// ---------------------------------------------------------------- SpriteGauge, ModelData

void SpriteGauge::UpdateGauge(float ratio) {
    const float r = std::clamp(ratio, 0.0f, 1.0f);
    // Rounded down, so 0.999 still reads 99% and 100% appears only when the gauge is full.
    if (auto* text = _gaugeText.Get()) text->SetText(std::to_string(static_cast<int>(std::floor(r * 100.0f))) + "%");
    if (auto* g = GaugeT.Get()) g->SetLocalScale({r, 1.0f, 1.0f});
}

void ModelData::Init(const std::string& templ) {
    engine::GameObject* go = engine::Prefab::Instantiate(templ, GetTransform());
    Root = engine::Ref<engine::GameObject>(go);
    Animator = engine::Ref<engine::Animator>(go ? go->GetComponentInChildren<engine::Animator>(true) : nullptr);
}

