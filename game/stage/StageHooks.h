#pragma once
#include <cstdint>
#include <functional>
#include "engine/routine/Routine.h"

namespace engine {
class Camera;
class Transform;
}
namespace TQUL::Scripts::Log::EventLog { class EventLogger; }
class CheatObjDataBase;
class StageLayoutDataBase;

// What the player, the cheat objects, the watcher and the stage object need from the scene
// controller and the current stage, as hooks the controller binds when it sets a stage up; none
// of them includes the controller. An unbound hook reads as "nothing there": no layout in
// progress, no lift point, no data, logger or camera, no break due, and finishing, closing or
// vibrating does nothing.
// The hooks are process-wide and outlive scenes: capture scene objects through engine::Ref.
struct StageHooks {
    // Ends the stage (a catch passes false); started without waiting.
    std::function<void(bool win)> gameFinish;
    // The stage is laying out a question: new pulls are refused.
    std::function<bool()> isSetting;
    // The stage's lift point `index`, or null when the stage has none there.
    std::function<engine::Transform*(int index)> liftPos;
    // Closes the question screen (on a catch).
    std::function<void()> closeQuestion;
    // Sends the "object held" analytics event for the current stage.
    std::function<void()> logHoldObject;
    // The scene's question layouts and cheat-object templates.
    std::function<const StageLayoutDataBase*()> stageLayouts;
    std::function<const CheatObjDataBase*()> cheatObjects;
    // The scene's analytics logger and the camera the watcher is seen through.
    std::function<TQUL::Scripts::Log::EventLog::EventLogger*()> eventLogger;
    std::function<engine::Camera*()> mainCamera;
    // One vibration, when the player has vibration on.
    std::function<void(int64_t milliseconds, int iosSoundID)> vibrate;
    // The periodic interstitial is due, and the break between two questions that shows it.
    std::function<bool()> questionBreakDue;
    std::function<engine::Routine()> questionBreak;

    static StageHooks& Current();
    // Unbinds every hook.
    static void ResetStatics();

    // Hook calls that tolerate an unbound hook.
    static void GameFinish(bool win);
    static bool IsSetting();
    static engine::Transform* LiftPos(int index);
    static void CloseQuestion();
    static void LogHoldObject();
    static const StageLayoutDataBase* StageLayouts();
    static const CheatObjDataBase* CheatObjects();
    static TQUL::Scripts::Log::EventLog::EventLogger* EventLogger();
    static engine::Camera* MainCamera();
    static void Vibrate(int64_t milliseconds, int iosSoundID);
    static bool QuestionBreakDue();
    // Call only when QuestionBreakDue() (a bound break to await).
    static engine::Routine QuestionBreak();
};
