#include "support/ResetHooks.h"

#include "engine/core/Statics.h"

namespace cstest {

// Every class with process-wide state registers its ResetStatics with the engine; one call
// forgets them all.
void RunResetHooks() { engine::Statics::ResetStatics(); }

} // namespace cstest
