/*
 * Keeps one shared manager reference, filled by Awake or by the first Inst call that has to
 * search. Show reads the template name and parent at call time, so changing either affects only
 * later messages.
 */
#include "framework/ui/TQSystemMessageManager.h"

#include <stdexcept>
#include "engine/core/Debug.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"

namespace TQUL::Utils {

TQSystemMessageManager* TQSystemMessageManager::Inst() {
    if (TQSystemMessageManager* cached = _inst.Get()) return cached;
    TQSystemMessageManager* found = engine::World::FindObjectOfType<TQSystemMessageManager>();
    if (!found) throw std::runtime_error("TQSystemMessageManager is not exists!!");
    _inst = found;
    return found;
}

void TQSystemMessageManager::Awake() {
    // The first instance keeps the slot; one that wakes later does not replace it.
    if (!_inst) _inst = this;
    _initialized = true;
}

void TQSystemMessageManager::OnDestroy() {
    // A duplicate being destroyed must not clear the reference to the manager in use.
    if (_inst.Get() == this) _inst.Reset();
}

engine::GameObject* TQSystemMessageManager::Show(const std::string& message) {
    engine::GameObject* copy = engine::Prefab::Instantiate(_template, _parent.Get(), false);
    if (!copy) return nullptr;
    if (auto* label = copy->GetComponentInChildren<engine::Text>(true)) label->SetText(message);
    else engine::Debug::LogWarning("TQSystemMessageManager: template \"" + _template + "\" has no label");
    return copy;
}

} // namespace TQUL::Utils
