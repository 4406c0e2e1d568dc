#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <glm/glm.hpp>
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/routine/Coroutine.h"
#include "engine/routine/Routine.h"
#include "utils/util/Util.h"

// Frame animations hosted by a behaviour. These are plain objects; copies share one state (the
// running routine, the queue, the values), so a copy steers the same animation. A routine in
// progress holds only weak links to that state: dropping every copy stops nothing, and the
// routine runs on harmlessly until its host stops it.

// Runs one routine at a time on its host: starting another stops the last one.
class Util::SingleRoutineManager {
public:
    explicit SingleRoutineManager(engine::Behaviour* host);

    // Stops the routine it last started, starts this one on the host (unless the host is gone)
    // and remembers it.
    SingleRoutineManager& Start(engine::Routine routine);
    void Stop();
    bool IsRunning() const;

protected:
    struct Slot {
        engine::Ref<engine::Behaviour> host;
        engine::Coroutine last;
    };
    static void Restart(Slot& slot, engine::Routine routine);
    std::shared_ptr<Slot> _slot;
};

// Chained progress animations: Queue(0.3, a).Delay(0.5).Queue(0.2, b).Start() plays a for
// 0.3 s, waits 0.5 s, then plays b for 0.2 s. Each step is a PlayFuncAnimationRoutine.
class Util::FuncAnimatorManager : public Util::SingleRoutineManager {
public:
    // Placement of an object at one moment.
    struct ObjectInfo {
        glm::vec3 position{0.0f}, localPosition{0.0f}, eulerAngles{0.0f}, localEulerAngles{0.0f},
            lossyScale{0.0f}, localScale{0.0f};
        ObjectInfo() = default;
        explicit ObjectInfo(const engine::GameObject* obj);
    };

    explicit FuncAnimatorManager(engine::Behaviour* host);
    FuncAnimatorManager(engine::Behaviour* host, const engine::GameObject* obj);

    // Plays func over time now (stopping the current animation, keeping the queue); when it
    // reaches 1 the next queued animation starts.
    FuncAnimatorManager& Start(std::function<void(float)> func, float time);
    // Starts the first queued animation; nothing when the queue is empty.
    FuncAnimatorManager& Start();
    FuncAnimatorManager& Queue(float time, std::function<void(float)> func);
    // Queues a pause: an animation that does nothing.
    FuncAnimatorManager& Delay(float Time);
    void SaveDefaultInfo(const engine::GameObject* obj);

    size_t QueuedCount() const;

    ObjectInfo Info;

private:
    struct Queues {
        std::deque<std::function<void(float)>> _funcQueue;
        std::deque<float> _timeQueue;
    };
    static void StartOn(const std::shared_ptr<Slot>& slot, const std::shared_ptr<Queues>& queues,
                        std::function<void(float)> func, float time);
    static void StartNext(const std::shared_ptr<Slot>& slot, const std::shared_ptr<Queues>& queues);

    std::shared_ptr<Queues> _queues;
};

// Tweens one float from the value it last produced to a target.
class Util::ValueAnimator {
public:
    ValueAnimator(engine::Behaviour* host, float initValue);

    // Nothing when endValue is the current target. A target change below 0.05 is taken without
    // animating (animFunc is not called). Otherwise animates from the value last produced to
    // endValue over time, restarting any tween in progress, and hands each frame's value to
    // animFunc. No easing means linear.
    void MoveValue(float endValue, float time, std::function<void(float)> animFunc, Curve easing = {});
    // The value stays where it is.
    void Stop();

    float Initvalue() const { return _values->Initvalue; }
    float StartValue() const { return _values->_startValue; }
    float AnimValue() const { return _values->_animValue; }
    float EndValue() const { return _values->_endValue; }

private:
    struct Values {
        float Initvalue = 0.0f, _startValue = 0.0f, _animValue = 0.0f, _endValue = 0.0f;
    };
    FuncAnimatorManager _funcAnimatorManager;
    std::shared_ptr<Values> _values;
};

// Tweens an object's position. A new animator's target is the origin, so a first move to the
// origin does nothing.
class Util::MoveAnimator {
public:
    MoveAnimator(engine::GameObject* gameObj, engine::Behaviour* host);

    void MovePos(glm::vec3 pos, float time, Curve easing = {});
    void MoveLocalPos(glm::vec3 pos, float time, Curve easing = {});
    void Stop();

private:
    void Move(glm::vec3 pos, float time, Curve easing, bool local);

    FuncAnimatorManager _funcAnimatorManager;
    glm::vec3 _startPos{0.0f};
    glm::vec3 _endPos{0.0f};
    engine::Ref<engine::GameObject> _gameObj;
};
