/*
 * Runs frame animations on a host behaviour, one routine at a time, and builds chained steps,
 * float tweens and position moves on top of that. Restart is where a routine is started: it stops
 * the last one and stores the new handle in the slot. StartOn wraps a callback so that progress 1
 * leads to StartNext, which takes the next queue entry back through StartOn. MoveValue and Move
 * feed their own callbacks into the same path. Slot, queues and tween values sit behind shared
 * pointers, to which the wrapped callbacks keep weak links.
 */
#include "utils/util/UtilAnimators.h"

#include <algorithm>
#include <cmath>
#include "engine/core/Debug.h"
#include "engine/core/Transform.h"

// ---- SingleRoutineManager

Util::SingleRoutineManager::SingleRoutineManager(engine::Behaviour* host) : _slot(std::make_shared<Slot>()) {
    _slot->host = host;
}

void Util::SingleRoutineManager::Restart(Slot& slot, engine::Routine routine) {
    // Stopping the running routine from inside its own pass is safe: the scheduler only marks
    // it and lets the pass finish.
    if (slot.last) slot.last.Stop();
    // Cleared before the host check, so a host that is gone leaves an empty handle and not the
    // stopped routine's.
    slot.last = {};
    if (auto* host = slot.host.Get()) slot.last = host->StartCoroutine(std::move(routine));
}

Util::SingleRoutineManager& Util::SingleRoutineManager::Start(engine::Routine routine) {
    Restart(*_slot, std::move(routine));
    return *this;
}

// The queue of a derived manager is untouched, so a later Start() without arguments goes on with
// the next entry.
void Util::SingleRoutineManager::Stop() {
    if (_slot->last) _slot->last.Stop();
    _slot->last = {};
}

bool Util::SingleRoutineManager::IsRunning() const { return _slot->last.IsRunning(); }

// ---- FuncAnimatorManager

Util::FuncAnimatorManager::ObjectInfo::ObjectInfo(const engine::GameObject* obj) {
    // A null object leaves all six vectors at zero, scales included.
    if (!obj) return;
    const engine::Transform* t = obj->GetTransform();
    position = t->Position();
    localPosition = t->LocalPosition();
    eulerAngles = t->EulerAngles();
    localEulerAngles = t->LocalEulerAngles();
    lossyScale = t->LossyScale();
    localScale = t->LocalScale();
}

Util::FuncAnimatorManager::FuncAnimatorManager(engine::Behaviour* host)
    : SingleRoutineManager(host), _queues(std::make_shared<Queues>()) {}

Util::FuncAnimatorManager::FuncAnimatorManager(engine::Behaviour* host, const engine::GameObject* obj)
    : FuncAnimatorManager(host) {
    SaveDefaultInfo(obj);
}

void Util::FuncAnimatorManager::StartOn(const std::shared_ptr<Slot>& slot, const std::shared_ptr<Queues>& queues,
                                        std::function<void(float)> func, float time) {
    // With strong links, a running routine would keep the slot and queue alive after the last
    // manager copy is gone.
    std::weak_ptr<Slot> weakSlot = slot;
    std::weak_ptr<Queues> weakQueues = queues;
    auto step = [func = std::move(func), weakSlot, weakQueues](float r) {
        // The callback gets the final progress before the chain moves on.
        func(r);
        if (r < 1.0f) return;
        auto s = weakSlot.lock();
        auto q = weakQueues.lock();
        // Once every manager copy is gone the locks fail, and the chain ends with this step.
        if (s && q) StartNext(s, q);
    };
    Restart(*slot, PlayFuncAnimationRoutine(std::move(step), time));
}

void Util::FuncAnimatorManager::StartNext(const std::shared_ptr<Slot>& slot, const std::shared_ptr<Queues>& queues) {
    if (queues->_funcQueue.empty()) return;
    auto func = std::move(queues->_funcQueue.front());
    const float time = queues->_timeQueue.front();
    // Both queues are popped before the start, so they stay paired and an entry is not played
    // twice.
    queues->_funcQueue.pop_front();
    queues->_timeQueue.pop_front();
    StartOn(slot, queues, std::move(func), time);
}

Util::FuncAnimatorManager& Util::FuncAnimatorManager::Start(std::function<void(float)> func, float time) {
    StartOn(_slot, _queues, std::move(func), time);
    return *this;
}

Util::FuncAnimatorManager& Util::FuncAnimatorManager::Start() {
    StartNext(_slot, _queues);
    return *this;
}

Util::FuncAnimatorManager& Util::FuncAnimatorManager::Queue(float time, std::function<void(float)> func) {
    _queues->_funcQueue.push_back(std::move(func));
    _queues->_timeQueue.push_back(time);
    return *this;
}

Util::FuncAnimatorManager& Util::FuncAnimatorManager::Delay(float Time) {
    return Queue(Time, [](float) {});
}

// Info is held by value, so a snapshot belongs to this copy alone, unlike the queue.
void Util::FuncAnimatorManager::SaveDefaultInfo(const engine::GameObject* obj) { Info = ObjectInfo(obj); }

size_t Util::FuncAnimatorManager::QueuedCount() const { return _queues->_funcQueue.size(); }

// ---- ValueAnimator

Util::ValueAnimator::ValueAnimator(engine::Behaviour* host, float initValue)
    : _funcAnimatorManager(host), _values(std::make_shared<Values>()) {
    _values->Initvalue = _values->_startValue = _values->_animValue = _values->_endValue = initValue;
}

void Util::ValueAnimator::MoveValue(float endValue, float time, std::function<void(float)> animFunc, Curve easing) {
    Values& v = *_values;
    if (endValue == v._endValue) return;
    // With a target of 1.0, a request for 1.03 only records 1.03; a tween in progress still runs
    // to the target it captured.
    if (std::abs(v._endValue - endValue) < 0.05f) {
        v._endValue = endValue;
        return;
    }
    Curve curve = easing ? std::move(easing) : Curve([](float x) { return x; });
    // Starting from the last produced value avoids a jump on interruption: a tween from 0 to 10
    // cut off at 4 and sent to 20 runs from 4 to 20.
    v._startValue = v._animValue;
    v._endValue = endValue;
    engine::Debug::Log("movevalue : " + FormatGeneral(v._startValue) + " => " + FormatGeneral(v._endValue));
    std::weak_ptr<Values> weak = _values;
    const float start = v._startValue, target = v._endValue;
    _funcAnimatorManager.Start(
        [weak, start, target, curve = std::move(curve), animFunc = std::move(animFunc)](float r) {
            auto values = weak.lock();
            if (!values) return;
            values->_animValue = start + curve(r) * (target - start);
            if (animFunc) animFunc(values->_animValue);
        },
        time);
}

void Util::ValueAnimator::Stop() { _funcAnimatorManager.Stop(); }

// ---- MoveAnimator

Util::MoveAnimator::MoveAnimator(engine::GameObject* gameObj, engine::Behaviour* host)
    : _funcAnimatorManager(host), _gameObj(gameObj) {}

void Util::MoveAnimator::MovePos(glm::vec3 pos, float time, Curve easing) { Move(pos, time, std::move(easing), false); }

void Util::MoveAnimator::MoveLocalPos(glm::vec3 pos, float time, Curve easing) {
    Move(pos, time, std::move(easing), true);
}

void Util::MoveAnimator::Move(glm::vec3 pos, float time, Curve easing, bool local) {
    if (pos == _endPos) return;
    engine::GameObject* go = _gameObj.Get();
    if (!go) return;
    Curve curve = easing ? std::move(easing) : Curve([](float x) { return x; });
    _startPos = local ? go->GetTransform()->LocalPosition() : go->GetTransform()->Position();
    _endPos = pos;
    const glm::vec3 start = _startPos, target = _endPos;
    // The routine captures this reference and not the animator, so it can outlive the animator;
    // the object is looked up again on each call.
    engine::Ref<engine::GameObject> obj = _gameObj;
    _funcAnimatorManager.Start(
        [obj, start, target, local, curve = std::move(curve)](float r) {
            engine::GameObject* g = obj.Get();
            if (!g) return;
            // The clamp keeps the object between start and target: a curve value of 1.1 still
            // gives the target. MoveValue has no such limit.
            const glm::vec3 p = start + (target - start) * std::clamp(curve(r), 0.0f, 1.0f);
            if (local) g->GetTransform()->SetLocalPosition(p);
            else g->GetTransform()->SetPosition(p);
        },
        time);
}

void Util::MoveAnimator::Stop() { _funcAnimatorManager.Stop(); }
