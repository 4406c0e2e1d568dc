#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "utils/statemachine/GameProcessManager.h"

namespace Vantor::VTUL::Utils {

// Drives the game processes of a scene: creates the process manager on creation (so it must
// come before the scene's processes), starts StartProcess before its first frame, forwards each
// frame and every (ProcUpdateInterval + 1)-th physics step to the running process, and releases
// the manager when destroyed.
class GameProcessStarter : public engine::Behaviour {
public:
    // The process to start with (required).
    engine::Ref<GameProcessManager::BaseGameProcessBehaviour> StartProcess;

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

protected:
    // Physics steps left before the next fixed update of the process.
    int _intervalProgress = 0;

private:
    // Only the starter that made the manager lets it go.
    bool _createdManager = false;
};

} // namespace Vantor::VTUL::Utils
