#pragma once
#include <any>
#include <functional>
#include <map>
#include <typeindex>
#include <typeinfo>
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "utils/bases/SingletonAsset.h"

namespace Vantor::VTUL::Utils {

// Screen-level processes: scene behaviours registered by their concrete type, of which exactly
// one runs at a time. Changing process ends the old one, switches the panels and objects of the
// two by difference (what both use stays as it is), and starts the new one.
//
// The manager is a data asset that a GameProcessStarter creates on creation and releases when it
// is destroyed; the starter drives the running process through OnProcUpdate / OnProcFixedStep.
// Main thread only.
class GameProcessManager : public SingletonAsset<GameProcessManager> {
    friend class SingletonAsset<GameProcessManager>;
    GameProcessManager() = default;

public:
    using OnEventFunc = std::function<void()>;
    using Args = std::vector<std::any>;
    using ObjectList = std::vector<engine::Ref<engine::GameObject>>;
    class BaseGameProcessBehaviour;

    // The running process's fixed step and per-frame update; empty while none runs.
    static inline OnEventFunc OnProcFixedStep;
    static inline OnEventFunc OnProcUpdate;
    // Physics steps the running process skips between its fixed updates; -1: no fixed updates.
    static inline int ProcUpdateInterval = -1;

    // Throws std::invalid_argument when a live process of that type is already registered. An
    // entry whose process has been destroyed is replaced.
    void AddProcess(std::type_index type, BaseGameProcessBehaviour* process);

    // Ends the running process (OnProcEnd), switches panels and objects by difference, and
    // starts the process registered under `type` with `args`.
    // Throws UnsupportedOperationException when called from the running process's OnProcEnd,
    // and std::out_of_range for a type never registered; either way nothing changes.
    void ChangeProcess(std::type_index type, Args args = {});
    template <class P>
    void ChangeProcess(Args args = {}) {
        ChangeProcess(typeid(P), std::move(args));
    }

    // The running process, or null.
    BaseGameProcessBehaviour* ActiveProcess() const { return _activeProcess.Get(); }
    bool HasProcess(std::type_index type) const { return _processList.contains(type); }

    // Switches off what only the "before" side uses and on what only the "after" side uses:
    // the panels when they differ, and the objects in one list but not the other. Off first,
    // then on.
    static void SetActiveAutoByDiff(engine::GameObject* beforePanel, const ObjectList& beforeObjects,
                                    engine::GameObject* afterPanel, const ObjectList& afterObjects);
    // Every present object of the list on or off.
    static void SetActiveAll(const ObjectList& list, bool value);

    // Clears the callbacks and flags (between tests; registered with engine::Statics).
    static void ResetStatics();

protected:
    // Teardown: ends the running process, clears the callbacks, empties the registry.
    void OnDestroy() override;

private:
    // Set while the running process's OnProcEnd runs.
    static inline bool _lockedChangeProcess = false;

    std::map<std::type_index, engine::Ref<BaseGameProcessBehaviour>> _processList;
    engine::Ref<BaseGameProcessBehaviour> _activeProcess;
};

// One process. On creation it registers itself under its concrete type with the manager (which
// must exist by then: put the GameProcessStarter first in the scene) and switches its main panel
// off; when destroyed while running it ends itself. A subclass that overrides Awake or OnDestroy
// calls the base's.
class GameProcessManager::BaseGameProcessBehaviour : public engine::Behaviour {
public:
    static constexpr int InvalidInterval = -1;

    bool IsRunning = false;
    // On while the process runs (optional).
    engine::Ref<engine::GameObject> MainPanel;
    // Also on while the process runs; objects another process shares are left alone.
    ObjectList AutoActiveObjects;

    // Physics steps to skip between fixed updates; InvalidInterval for none.
    virtual int FixedStepInterval() const = 0;
    virtual void OnProcStart(const Args& args) = 0;
    virtual void OnProcFixedStep() = 0;
    virtual void OnProcUpdate() = 0;
    // The process is being left. Changing process from here is refused.
    virtual void OnProcEnd() = 0;

    void Awake() override;
    void OnDestroy() override;
};

} // namespace Vantor::VTUL::Utils
