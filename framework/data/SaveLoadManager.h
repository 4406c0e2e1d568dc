#pragma once
#include <string>
#include <vector>
#include "engine/routine/Routine.h"
#include "framework/data/Prefs.h"
#include "framework/shell/SingletonBehaviour.h"

namespace TQUL::Manager {

// The deferred-save queue. Saved-data objects queue themselves (GameData::Enqueue); once the
// time manager has its start time, the manager saves everything queued after every frame's
// updates, in queue order, and empties the queue. It writes to the preference store only: the
// flush comes from whoever flushes next.
//
// The queue is process-wide and outlives scene changes. It holds objects by address; a GameData
// takes itself out when it is destroyed.
class SaveLoadManager : public TQUL::Behaviour::SingletonBehaviour<SaveLoadManager> {
public:
    class IGameData {
    public:
        virtual ~IGameData() = default;
        virtual void Save() = 0;
        // True while the object waits in the queue.
        virtual bool IsInput() const = 0;
    };

    bool Initialized = false;

    // Appends item; the same item may go in twice (GameData guards against that itself).
    static void AddSaveData(IGameData* item);
    // Removes the first occurrence; true if there was one.
    static bool Release(IGameData* item);
    // Removes every occurrence (an object going away).
    static void ReleaseAll(IGameData* item);
    static const std::vector<IGameData*>& SaveQueue();

    // Saves every queued item in order, then takes them out of the queue. If a Save raises, the
    // error propagates and the queue keeps all its items for the next try. Items queued by a
    // Save during the pass stay queued for the next one; items taken out during the pass are
    // not saved.
    static void SetSaveDataAll();

    template <class TOut, class Collection>
    static TOut Load(const std::string& name, Collection& collection) {
        return TQUL::Utils::Prefs::Load(name, collection);
    }

    // Finishes once a SaveLoadManager exists and is initialised (checked at once, then once per
    // frame).
    static engine::Routine InitWaitAsync();

    // Empties the queue (tests, fresh start).
    static void ResetStatics();

    void Start() override;
    void LateUpdate() override;

private:
    engine::Routine WaitForTime();
    static std::vector<IGameData*>& Queue();
};

} // namespace TQUL::Manager
