/*
 * Loads or saves the listed preference elements as one batch; Save writes every element before a
 * single flush.
 */
#include "framework/data/PrefsCustomizer.h"

#include "engine/core/Debug.h"
#include "engine/prefs/Prefs.h"

namespace TQUL::Utils {

void PrefsCustomizer::Load() {
    for (auto& e : Elements) e.LoadValue();
    engine::Debug::Log("Prefs Loaded");
}

void PrefsCustomizer::Save() {
    for (const auto& e : Elements) e.SetValue();
    engine::Prefs::Save();
    engine::Debug::Log("Prefs Saved.");
}

} // namespace TQUL::Utils
