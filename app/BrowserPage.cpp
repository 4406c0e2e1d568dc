#include "app/BrowserPage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#endif

namespace BrowserPage {

#ifdef __EMSCRIPTEN__
void Install() {
    engine::SceneManager::AddSceneLoaded([](engine::Scene& scene, engine::LoadSceneMode) {
        EM_ASM({ Module.cribsheetScene = UTF8ToString($0); }, scene.Name().c_str());
    });
}

void FrameDone() {
    EM_ASM({ Module.cribsheetFrames = (Module.cribsheetFrames || 0) + 1; });
}
#else
void Install() {}
void FrameDone() {}
#endif

} // namespace BrowserPage
