#pragma once

namespace engine {

// In a browser page the save folder lives in memory and is copied to the page's IndexedDB store.
// Persist() starts that copy (one at a time; a call while one runs queues exactly one more), so a
// flush of the save store reaches the browser's disk. Elsewhere files are already on disk and it
// does nothing.
struct BrowserStorage {
#ifdef __EMSCRIPTEN__
    static void Persist();
#else
    static void Persist() {}
#endif
};

} // namespace engine
