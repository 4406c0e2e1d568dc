#include "app/BrowserPage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#include "engine/core/Application.h"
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
    // The page (and its test) can tell when the title takes a tap, not only that its scene loaded.
    static bool interactive = false;
    if (!interactive && engine::Application::Interactive()) {
        interactive = true;
        EM_ASM({ Module.cribsheetInteractive = true; });
    }
}
#else
void Install() {}
void FrameDone() {}
#endif

} // namespace BrowserPage
