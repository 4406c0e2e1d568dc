/*
 * Runs the capsule machine: Start indexes the capsules by instance id, the outlet trigger records
 * those that touch it, and Emit chooses one and takes it out of the physics. Emit then returns at
 * once, while a FuncAnimator slides the capsule along two legs; the end of the second leg calls
 * OpenCapsule, which plays the opening on a second, shared animator. The animations hold weak
 * references and look their objects up again on each call, since capsule or machine may be gone by
 * then.
 */
#include "game/ui/capsule/GachaPon.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/routine/Wait.h"
#include "framework/ui/SystemMessage.h"
#include "game/effects/EffectManager.h"

namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

void SetLocalZRotation(engine::Transform* t, float degrees) {
    glm::vec3 e = t->LocalEulerAngles();
    t->SetLocalEulerAngles({e.x, e.y, degrees});
}

// A point's position in the space of `pon`'s parent.
glm::vec3 InPonSpace(const engine::GameObject* pon, const engine::Transform* point, glm::vec3 fallback) {
    // A missing point yields the fallback. A capsule without a parent has its local space equal to
    // world space, so the position is used as it is.
    if (!point) return fallback;
    const engine::Transform* parent = pon->GetTransform()->Parent();
    return parent ? parent->InverseTransformPoint(point->Position()) : point->Position();
}

} // namespace

// ---------------------------------------------------------------- FuncAnimator

GachaPon::FuncAnimator& GachaPon::FuncAnimator::Add(float AnimationTime, std::function<void(float)> anim) {
    // The two lists run in parallel: one index selects both a callback and its duration.
    _animList.push_back(std::move(anim));
    _animTimeList.push_back(AnimationTime);
    return *this;
}

void GachaPon::FuncAnimator::PlayAnim() {
    engine::Behaviour* host = _host.Get();
    if (!host || _cnt >= Count()) return;
    // The cursor moves before the routine starts, so another call during this animation takes the
    // next one instead of repeating it.
    int index = _cnt++;
    // The routine holds the animator, so a caller may let go of it once it has started.
    host->StartCoroutine(Run(shared_from_this(), index));
}

engine::Routine GachaPon::FuncAnimator::Run(std::shared_ptr<FuncAnimator> self, int index) {
    // Callback and duration are passed by value, so an Add that reallocates the lists meanwhile
    // does not disturb the running animation.
    co_await PlayFuncAnimationRoutine(self->_animList[static_cast<size_t>(index)],
                                      self->_animTimeList[static_cast<size_t>(index)]);
    self->PlayAnim();
}

engine::Routine GachaPon::PlayFuncAnimationRoutine(std::function<void(float)> anim, float AnimationTime) {
    // For a duration of 0.2 s and frames of 0.1 s, the callback receives 0, 0.5 and 1. Reaching
    // the duration gives exactly 1, which the callbacks rely on to do their final step.
    float t = 0.0f;
    for (;;) {
        // t / 0 at t = 0 is not a number: a zero duration is over at once.
        float r = t >= AnimationTime ? 1.0f : Clamp01(t / AnimationTime);
        if (anim) anim(r);
        if (r >= 1.0f) co_return;
        auto next = engine::Wait::NextFrame();
        co_await next;
        t += engine::Time::DeltaTime();
    }
}

// ---------------------------------------------------------------- the machine

void GachaPon::Start() {
    if (ColliderDelegator* outlet = emitCollider.Get()) {
        outlet->EventTriggerEnter2D =
            engine::WhileAlive(this, [](GachaPon& machine, engine::Collider2D* c) { machine.EmitterTriggerEnter2D(c); });
    }
    for (size_t i = 0; i < PonList.size(); ++i) {
        Pon* pon = PonList[i].Get();
        if (!pon) continue;
        engine::Transform* t = pon->GetTransform();
        float u1 = engine::Random::Value(), u2 = engine::Random::Value(), u3 = engine::Random::Value();
        // Each coordinate falls within 50 units of the parent's origin: a draw of 0.25 gives -25.
        t->SetLocalPosition({(u1 - 0.5f) * 100.0f, (u2 - 0.5f) * 100.0f, 0.0f});
        SetLocalZRotation(t, u3 - 0.5f);
        // Empty entries are skipped but still counted, so the stored number stays the position in
        // PonList.
        PonIdDic[pon->GetGameObject()->GetInstanceID()] = static_cast<int>(i);
    }
    if (!PonList.empty() && PonList[0])
        _lastTouchCollider = engine::Ref<engine::Collider2D>(PonList[0]->GetGameObject()->GetComponent<engine::Collider2D>());
}

void GachaPon::Update() {
    // The drum turns 60 degrees a second. The remainder keeps the angle below 360: 359 plus 3
    // becomes 2.
    _time = std::fmod(_time + engine::Time::DeltaTime() * 360.0f / TURN_SECONDS, 360.0f);
    if (engine::GameObject* drum = Gacha.Get()) SetLocalZRotation(drum->GetTransform(), _time);
}

void GachaPon::EmitterTriggerEnter2D(engine::Collider2D* collider) {
    if (!collider || !collider->GetGameObject()->GetComponent<Pon>()) return;
    _touchList.emplace_back(collider);
    // With A, B and C stored, the entry of D drops A. A capsule that enters twice is listed twice;
    // Emit passes over the copy left after it is taken.
    if (_touchList.size() > TOUCH_LIST_MAX)
        _touchList.erase(_touchList.begin(), _touchList.end() - static_cast<std::ptrdiff_t>(TOUCH_LIST_MAX));
}

engine::Collider2D* GachaPon::GetLastTouchCollider() {
    while (!_touchList.empty()) {
        engine::Ref<engine::Collider2D> last = _touchList.back();
        _touchList.pop_back();
        // The reference still resolves for a collider whose destruction is pending, hence the
        // second test.
        if (engine::Collider2D* c = last.Get(); c && !c->IsMarkedForDestroy()) return c;
    }
    return nullptr;
}

bool GachaPon::CanEmit(const engine::GameObject* pon) const {
    // This is also true for an object that is not a capsule, so Emit checks PonIndex as well.
    return pon && !EmitPonDic.contains(pon->GetInstanceID());
}

int GachaPon::PonIndex(const engine::GameObject* pon) const {
    if (!pon) return -1;
    auto it = PonIdDic.find(pon->GetInstanceID());
    return it == PonIdDic.end() ? -1 : it->second;
}

bool GachaPon::Emit(std::function<void()> endAction) {
    engine::GameObject* candidate = nullptr;
    // A capsule taken out earlier this frame still has its collider until the frame ends, and
    // something that is not one of this machine's capsules has no index: neither is taken.
    while (engine::Collider2D* c = GetLastTouchCollider()) {
        engine::GameObject* go = c->GetGameObject();
        if (PonIndex(go) >= 0 && CanEmit(go)) {
            candidate = go;
            break;
        }
    }
    // Nothing usable touched the outlet, so the capsule with the smallest local y is taken.
    if (!candidate) {
        float lowest = 10000.0f;
        for (const auto& ref : PonList) {
            Pon* pon = ref.Get();
            if (!pon || !CanEmit(pon->GetGameObject())) continue;
            float y = pon->GetTransform()->LocalPosition().y;
            if (y < lowest) {
                lowest = y;
                candidate = pon->GetGameObject();
            }
        }
    }
    if (!candidate) return false;

    // Marked before the animation starts, so a second Emit during the slide picks another capsule.
    EmitPonDic.try_emplace(candidate->GetInstanceID(), true);
    if (!_openAnimator) _openAnimator = std::make_shared<FuncAnimator>(this);
    const int index = PonIndex(candidate);

    // Out of the physics: from here on the capsule is moved by hand.
    if (auto* body = candidate->GetComponent<engine::Rigidbody2D>()) {
        // Destroy takes effect only later; switching off the simulation stops the body from moving
        // the capsule right now.
        body->SetSimulated(false);
        engine::Object::Destroy(body);
    }
    if (auto* collider = candidate->GetComponent<engine::Collider2D>()) {
        collider->SetEnabled(false);
        engine::Object::Destroy(collider);
    }

    engine::Ref<engine::GameObject> pon(candidate);
    const glm::vec3 s = candidate->GetTransform()->LocalPosition();
    // The points are read once, here. A missing outlet leaves the capsule where it is for the
    // first leg, and a missing opening point leaves it at the outlet for the second.
    const glm::vec3 outlet = InPonSpace(candidate, emitPosList.size() > 0 ? emitPosList[0].Get() : nullptr, s);
    const glm::vec3 opening = InPonSpace(candidate, emitPosList.size() > 1 ? emitPosList[1].Get() : nullptr, outlet);
    engine::Ref<GachaPon> self(this);
    auto slide = std::make_shared<FuncAnimator>(this);
    slide->Add(0.2f, [pon, s, outlet](float r) {
        if (engine::GameObject* go = pon.Get()) go->GetTransform()->SetLocalPosition(s + (outlet - s) * Clamp01(r));
    });
    slide->Add(0.4f, [self, pon, outlet, opening, index, endAction](float r) {
        engine::GameObject* go = pon.Get();
        if (go) go->GetTransform()->SetLocalPosition(outlet + (opening - outlet) * Clamp01(r));
        if (r < 1.0f) return;
        // If the capsule was destroyed on the way, go is null and the opening still runs, so
        // endAction is still called. It is lost only if the machine itself is gone.
        if (GachaPon* machine = self.Get()) machine->OpenCapsule(go, index, endAction);
    });
    slide->Start();
    return true;
}

// Needs _openAnimator, which Emit creates before the slide begins.
void GachaPon::OpenCapsule(engine::GameObject* pon, int index, std::function<void()> endAction) {
    if (EffectManager* effects = EffectManager::Inst()) effects->SetEffect2D(effects->EffOpenPon, glm::vec3(0.0f), 3.0f);
    engine::Ref<engine::GameObject> capsule(pon);
    // The callback runs every frame, but the message must appear once. The shared flag is seen by
    // every copy of the callback.
    auto shown = std::make_shared<bool>(false);
    _openAnimator->Add(1.0f, [capsule, index, endAction, shown](float r) {
        if (!*shown) {
            *shown = true;
            TQUL::Utils::SystemMessage::Start("Pon(" + std::to_string(index) + ") open !", 1.0f, 0.5f, 0.5f);
        }
        if (r < 1.0f) return;
        // endAction runs while the capsule is still active; the reference is resolved afterwards
        // in case endAction destroyed it.
        if (endAction) endAction();
        if (engine::GameObject* go = capsule.Get()) go->SetActive(false);
    });
    // The animation just added starts at once, even if an earlier capsule is still opening.
    _openAnimator->PlayAnim();
}
