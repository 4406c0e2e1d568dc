#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include <glm/glm.hpp>
#include "engine/core/Behaviour.h"
#include "engine/physics/RaycastHit.h"
#include "engine/routine/Routine.h"
#include "engine/ui/RaycastResult.h"
#include "engine/ui/EventHandlers.h"
#include "utils/statemachine/UtilStateMachine.h"

namespace engine {
class Button;
class Camera;
class EventTrigger;
class GameObject;
class MeshRenderer;
class Transform;
struct Material;
} // namespace engine

// Static helpers of the game. Timing and animation: routines that call back with a progress
// value, a timeout list, chained frame animations, tweeners, easing curves, wall-clock
// performance timers, a coloured debug log and time formatting. Lists, geometry and UI: wrapped
// indexing and list walks (Util::List, UtilList.h), nearest/farthest trackers, lock sets, 2D
// turns and angles, UI placement in canvas space, tap ray casts, event-trigger wiring, material
// copies and colours.
//
// Placed in a scene, the behaviour advances the timeout list once per frame (Update). The
// routines here are hosted by whichever behaviour starts them and stop with it.
class Util : public engine::Behaviour {
public:
    // The value-keyed state tracker (utils/statemachine/UtilStateMachine.h).
    template <class T>
    using StateMachine = UtilStateMachine<T>;
    using UpdateFunc = std::function<void(float ratio)>;
    // An easing curve: progress 0..1 in, eased progress out.
    using Curve = std::function<float(float)>;

    struct Timeout {
        float timeoutManagerID = 0.0f;
        float timeoutTime = 0.0f;
        std::function<void()> callback;
        float elapsedTime = 0.0f;
        // Counts real time: the scaled frame time is divided by the time scale.
        bool isTimeScale = false;
    };

    class SingleRoutineManager;
    class FuncAnimatorManager;
    class ValueAnimator;
    class MoveAnimator;
    class Easing;
    class LockData;
    class UnlockData;
    class List;
    class CulcMinDistance;

    // A UI element's placement accumulated up to its canvas.
    struct CanvasTransform {
        glm::vec3 position{0.0f};
        glm::vec3 scale{1.0f};
    };

    struct RayCastResult {
        engine::RaycastHit Hit;
        bool isHit = false;
    };

    using EventCallback = std::function<void(engine::PointerEventData&)>;

    static inline float TimeoutIDCounter = 0.0f;
    static inline std::vector<Timeout> TimeoutList;
    static inline std::map<std::string, std::chrono::steady_clock::time_point> stopwatches;

    void Update() override;

    // ---- timeouts
    static void setTimeout(std::function<void()> callback, float time, bool isTimeScale);
    // Adds d to every timeout (d = dt, or real time for isTimeScale ones) and fires those whose
    // elapsed time has passed theirs, in list order; then drops the fired ones. Timeouts added by
    // a callback are visited in the same pass.
    static void timeoutUpdate(float dt);

    // ---- routines
    // func(0) first, then once per frame (at the end of the frame) with the elapsed share of
    // AnimationTime in scaled game time, ending with func(1). AnimationTime <= 0: one call of func(1).
    static engine::Routine PlayFuncAnimationRoutine(std::function<void(float)> func, float AnimationTime);
    // update(ratio) once per frame with ratio = min(1, elapsed / endTime), elapsed counted from
    // the first frame's time on (so the first ratio is one frame's worth); ends after ratio 1.
    static engine::Routine ElapsedTimeRoutine(float endTime, UpdateFunc update);
    // callback at 0, interval, 2 x interval, ... while the sum of intervals is below time: that is
    // ceiling(time / interval) calls, waiting in scaled game time. A non-positive interval calls
    // once per frame until time has passed.
    static engine::Routine TickRoutine(float time, float interval, std::function<void()> callback);
    // Waits AnimationTime seconds of scaled game time, then calls the callback once.
    static engine::Routine SetTimeoutRoutine(std::function<void()> callback, float AnimationTime);
    // Calls the callback, then waits interval seconds (at least one frame), for ever.
    static engine::Routine SetIntervalRoutine(float interval, std::function<void()> callback);

    // ---- performance timers (wall clock, for debugging)
    // Starts a stopwatch under the key; a key already running keeps its first start.
    static void performanceTime(const std::string& key);
    // Logs key + " : " + whole milliseconds + "ms" and forgets the key; nothing for an unknown key.
    static void performanceTimeEnd(const std::string& key);

    // ---- text
    // Debug line wrapped in a rich-text colour tag.
    static void Log(const std::string& log, const std::string& Color);
    static std::string GetFormattedTimeHMS(float seconds); // "hh:mm:ss"
    static std::string GetFormattedTimeMS(float seconds);  // "mm:ss"; 100 minutes or more lose digits
    // Exactly `digits` characters (at least 1): zeros in front, or only the last characters kept.
    static std::string zerofillText(const std::string& text, int digits);
    static std::string zerofillText(float value, int digits);
    // The shortest text that reads back as the same float ("7", "0.3", "1e+07").
    static std::string FormatGeneral(float value);

    // ---- lists
    // id wrapped into 0 .. length - 1 (so -1 is the last); id itself when length is 0 or less.
    static int GetLoopID(int id, int length);
    template <class T, class U> static bool isIncludeList(const std::vector<T>& list, const U& element) {
        for (const T& e : list)
            if (e == element) return true;
        return false;
    }

    // ---- 2D turns and angles (degrees)
    // A clockwise turn: (x cos a + y sin a, y cos a - x sin a).
    static glm::vec2 RotateVector2(glm::vec2 v, float angle);
    // The same turn in the x-z plane (x plays x, z plays y); y is kept.
    static glm::vec3 RotateVector2XZ(glm::vec3 v, float angle);
    // Signed angle from base to dir, positive clockwise, in -180 .. 180.
    static float Convert2Vec2Angle(glm::vec2 dir, glm::vec2 base);
    // Against up: up 0, right 90, left -90, down 180.
    static float ConvertDir2Angle(glm::vec2 dir);
    // PrevAngle moved by a whole turn when that makes the way to AfterAngle the short one, so a
    // tween from the result to AfterAngle does not spin the long way round.
    static float ModRotAngle(float PrevAngle, float AfterAngle);
    static glm::vec3 ModRotVec(glm::vec3 prevRot, glm::vec3 afterRot);

    // ---- placement
    // The local scale a child of obj needs to appear at unit size: 1 / lossy scale per axis
    // (1 where that is 0).
    static glm::vec3 GetDefaultScale(const engine::GameObject& obj);
    // tr's nesting folded into canvas space, level by level up to (not including) the object
    // that carries the canvas: each level turns by its local z rotation, scales and moves the
    // accumulated position, and multiplies the accumulated scale. Starts from ctr (its position
    // is then a point in tr's local space), or from the origin at unit scale.
    static CanvasTransform LocalToCanvas(const engine::Transform* tr);
    static CanvasTransform LocalToCanvas(const engine::Transform* tr, CanvasTransform ctr);
    // A point in TR's local space, in canvas space (x, y; z is 0).
    static glm::vec3 GetCanvasPos(const engine::Transform* TR, glm::vec3 Pos);

    // ---- ray casts
    // The nearest collider under a screen point (pixels, bottom-left origin) seen from the camera.
    static RayCastResult TapRaycast(const engine::Camera& camera, glm::vec2 screenPoint);
    // Every UI element under the screen point, top-most first; none while no UI event system
    // is installed.
    static std::vector<engine::RaycastResult> RaycastUI(glm::vec2 screenPosition);
    // The vertical field of view (degrees) that shows `ratio` degrees horizontally on the
    // camera's aspect.
    static float GetVerticalFovFromHorizontal(float ratio, const engine::Camera& camera);

    // ---- event triggers
    // Adds a new entry of that type with the callback as its one listener.
    static void SetEventTrigger(engine::EventTrigger& trigger, EventCallback callback, engine::UiEventType type);
    // The same on the event trigger of the button's object, added when there is none.
    static void ForceSetEventTrigger(engine::Button& button, EventCallback callback, engine::UiEventType type);

    // ---- materials and colours
    // A copy with the same shader and properties; null for null.
    static std::shared_ptr<engine::Material> CloneMaterial(const std::shared_ptr<engine::Material>& material);
    // Gives the renderer a private copy of its material, so changing it leaves other objects
    // that shared it alone.
    static void VariantizationMaterial(engine::MeshRenderer& renderer);
    // The same for every material of the renderer (ours hold one).
    static void VariantizationMaterials(engine::MeshRenderer& renderer);
    // 0..255 components to a 0..1 colour.
    static glm::vec4 CreateRGB255(float r, float g, float b, float a = 255.0f);

    // Empties the timeout list and stopwatches (between tests).
    static void ResetStatics();

private:
    // Several Util behaviours in a scene still advance the shared list only once a frame.
    static inline int64_t _lastAdvancedFrame = -1;
};

// Tracks the nearest and the farthest of a series of distances. Both read -1 until a value
// has been recorded.
class Util::CulcMinDistance {
public:
    // True (and recorded) for the first distance and for any strictly below min.
    bool CheckMinDistance(float distance);
    bool CheckMinDistance(glm::vec3 a, glm::vec3 b);
    // True (and recorded) for the first distance and for any strictly above max.
    bool CheckMaxDistance(float distance);
    bool CheckMaxDistance(glm::vec3 a, glm::vec3 b);

    // A negative value means none recorded yet.
    float min = -1.0f;
    float max = -1.0f;
};

// Ids that are locked; everything else is open.
class Util::LockData {
public:
    LockData() = default;
    // Takes the list over (moved in, not copied).
    explicit LockData(std::vector<int> lockList) : LockList(std::move(lockList)) {}

    bool IsLock(int id) const;

    std::vector<int> LockList;
};

// Ids that are unlocked; everything else is locked.
class Util::UnlockData {
public:
    bool IsLock(int id) const;
    // Adds the id unless it is already there.
    void Unlock(int id);

    std::vector<int> UnlockList;
};
