/*
 * Moves a desk object between its resting pose and a stage lift point, and holds its animation at
 * a chosen time. Start records the resting pose that both SetPositionAndRotation and Release work
 * from, so it must run before them. Pulling and releasing only change _currentAnimTime; LateUpdate
 * applies it to the animator, using the state hash that Initialize captured. StartPull belongs
 * before a new pull, so that a running put-back does not fight it.
 */
#include "game/stage/CheatObject.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/render/WorldText.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "game/stage/ColliderInfo.h"
#include "game/stage/GameParams.h"
#include "game/stage/StageHooks.h"

namespace {
// Shared by the three release tweens, so position, rotation and animation finish together.
constexpr float kReleaseTime = 0.2f;
}

void CheatObject::Start() {
    // Taken here rather than on creation: instantiation helpers may parent the object into its
    // slot only after it has woken up.
    DefaultPos = GetTransform()->Position();
    DefaultRot = GetTransform()->Rotation();
}

void CheatObject::LateUpdate() {
    // After the player's pull and the put-back tween of this frame, so the pose drawn matches.
    // Before Initialize there is no state to hold.
    if (auto* a = _animator.Get(); a && _hash != 0) a->Play(_hash, 0, _currentAnimTime);
}

void CheatObject::Initialize(int id, int mark) {
    if (auto* info = Info.Get()) info->InnerID = id;
    // The game state must exist before Initialize is called.
    const auto& state = *GameParams::State::Inst;
    if (auto* text = _txtAnswer.Get()) {
        if (id == state.CorrectObject) {
            text->SetText(state.CurrentAnswer);
            text->SetColor({0.0f, 0.0f, 0.0f, 1.0f});
        } else {
            text->SetBold(true);
        }
    }
    // A bad index is logged but not fatal: no i equals it in the loop below, so every mark is
    // hidden.
    if (mark < 0 || mark >= static_cast<int>(_marks.size()))
        engine::Debug::LogError("cheat object '" + GetGameObject()->Name() + "' has no mark " + std::to_string(mark));
    for (int i = 0; i < static_cast<int>(_marks.size()); ++i)
        if (auto* m = _marks[static_cast<size_t>(i)].Get()) m->SetActive(i == mark);
    if (auto* a = _animator.Get()) {
        _hash = a->GetCurrentAnimatorStateInfo(0).shortNameHash;
        _currentAnimTime = 0.0f;
        a->Play(_hash, 0, 0.0f);
    }
}

void CheatObject::StartPull() {
    if (_sequence && _sequence->IsActive()) _sequence->Kill(false);
    _sequence = nullptr;
}

void CheatObject::Release() {
    StartPull();
    engine::Transform* t = GetTransform();
    engine::Ref<CheatObject> self(this);
    auto animTime = engine::Tween::To([self] { return self ? self->_currentAnimTime : 0.0f; },
                                      [self](float v) {
                                          if (self) self->_currentAnimTime = v;
                                      },
                                      0.0f, kReleaseTime);
    animTime->SetTarget(this);
    _sequence = engine::Sequence::Create();
    _sequence->Append(engine::DOMove(t, DefaultPos, kReleaseTime))
        ->Join(engine::DORotateQuaternion(t, DefaultRot, kReleaseTime))
        ->Join(animTime)
        ->SetLink(GetGameObject());
}

void CheatObject::SetPositionAndRotation(float evaluate) {
    engine::Transform* lift = StageHooks::LiftPos(_liftPosIndex);
    if (!lift)
        throw std::out_of_range("cheat object '" + GetGameObject()->Name() + "': the stage has no lift point " +
                                std::to_string(_liftPosIndex));
    const float e = std::clamp(evaluate, 0.0f, 1.0f);
    engine::Transform* t = GetTransform();
    // With a resting x of 2, a lift x of 6 and e = 0.25, x becomes 2 + 0.25 * 4 = 3.
    t->SetPosition(DefaultPos + e * (lift->Position() - DefaultPos));
    glm::quat to = lift->Rotation();
    // The short way round: q and -q are the same orientation.
    if (glm::dot(DefaultRot, to) < 0.0f) to = -to;
    // Blending the components shortens the quaternion: halfway between two unit ones at right
    // angles its length is about 0.71, so it is normalised back to a rotation. The sign flip above
    // keeps the two from cancelling out to zero.
    t->SetRotation(glm::normalize(glm::quat(DefaultRot.w + (to.w - DefaultRot.w) * e,
                                            DefaultRot.x + (to.x - DefaultRot.x) * e,
                                            DefaultRot.y + (to.y - DefaultRot.y) * e,
                                            DefaultRot.z + (to.z - DefaultRot.z) * e)));
}
