/*
 * Keeps one process-wide set of the messages already logged, so a repeated text is dropped, and
 * registers the clearing of that set with the engine's statics during static initialization.
 */
#include "framework/loader/DataWarnings.h"

#include <set>
#include "engine/core/Debug.h"
#include "engine/core/Statics.h"

namespace TQUL::Loader {
namespace {

std::set<std::string>& Said() {
    static std::set<std::string> said;
    return said;
}

const bool kRegistered = (engine::Statics::Register(&DataWarnings::ResetStatics), true);

} // namespace

void DataWarnings::Warn(const std::string& message) {
    if (Said().insert(message).second) engine::Debug::LogWarning(message);
}

void DataWarnings::ResetStatics() { Said().clear(); }

} // namespace TQUL::Loader
