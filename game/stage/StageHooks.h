#pragma once
#include <functional>

namespace engine { class Transform; }

// What the player, the cheat objects and the watcher need from the scene controller and the
// current stage, as hooks the controller binds when it sets a stage up. An unbound hook reads as
// "nothing there": no layout in progress, no lift point, and finishing or closing does nothing.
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

    static StageHooks& Current();
    // Unbinds every hook.
    static void Reset();

    // Hook calls that tolerate an unbound hook.
    static void GameFinish(bool win);
    static bool IsSetting();
    static engine::Transform* LiftPos(int index);
    static void CloseQuestion();
    static void LogHoldObject();
};
