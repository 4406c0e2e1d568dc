#include "framework/data/SaveLoadManager.h"

#include <algorithm>
#include "engine/routine/Wait.h"
#include "framework/shell/TimeManager.h"
#include "engine/core/Statics.h"

namespace {
// Forgotten with the rest of the process-wide state (between tests).
[[maybe_unused]] const bool kResetRegistered = (engine::Statics::Register(&TQUL::Manager::SaveLoadManager::ResetStatics), true);
} // namespace

namespace TQUL::Manager {

std::vector<SaveLoadManager::IGameData*>& SaveLoadManager::Queue() {
    static std::vector<IGameData*> queue;
    return queue;
}

const std::vector<SaveLoadManager::IGameData*>& SaveLoadManager::SaveQueue() { return Queue(); }

void SaveLoadManager::AddSaveData(IGameData* item) {
    if (item) Queue().push_back(item);
}

bool SaveLoadManager::Release(IGameData* item) {
    auto& q = Queue();
    auto it = std::find(q.begin(), q.end(), item);
    if (it == q.end()) return false;
    q.erase(it);
    return true;
}

void SaveLoadManager::ReleaseAll(IGameData* item) { std::erase(Queue(), item); }

void SaveLoadManager::SetSaveDataAll() {
    auto& q = Queue();
    if (q.empty()) return;
    const std::vector<IGameData*> pass = q;
    for (IGameData* item : pass)
        if (std::find(q.begin(), q.end(), item) != q.end()) item->Save();
    // Only now, so a Save that raises leaves the whole queue for the next frame.
    for (IGameData* item : pass) Release(item);
}

engine::Routine SaveLoadManager::InitWaitAsync() {
    // A named awaiter, as in TimeManager::InitWaitAsync (GCC 12 and co_await temporaries).
    auto ready = engine::Wait::Until([] { return Inst != nullptr && Inst->Initialized; });
    co_await ready;
}

void SaveLoadManager::ResetStatics() { Queue().clear(); }

void SaveLoadManager::Start() {
    // Nothing is saved before the clock is set: the queue waits for the first time fetch.
    SetEnabled(false);
    StartCoroutine(WaitForTime());
}

engine::Routine SaveLoadManager::WaitForTime() {
    co_await TimeManager::InitWaitAsync();
    Initialized = true;
    SetEnabled(true);
}

void SaveLoadManager::LateUpdate() { SetSaveDataAll(); }

} // namespace TQUL::Manager
