#ifdef __EMSCRIPTEN__
#include "engine/core/BrowserStorage.h"

#include <emscripten/emscripten.h>

namespace engine {

void BrowserStorage::Persist() {
    // The page mounts the folder (index.html); without a mount there is nothing to copy.
    EM_ASM({
        if (typeof Module.cribsheetPersist === 'function') Module.cribsheetPersist();
    });
}

} // namespace engine
#endif
