/*
 * Fills one table of function pointers per library and hands out its address, or null with a
 * reason. In the native build, Mixer and Image each keep a static library handle and give Load a
 * lambda that looks up every listed name. Under Emscripten the tables simply take the addresses of
 * linked functions, so the error string stays untouched.
 */
#include "platform/sdl/SdlLate.h"

#include <mutex>
#include "engine/core/SharedLibrary.h"

namespace platform {

template <class Api, class Fill>
const Api* Load(engine::SharedLibrary& lib, const char* package, std::string& error, Fill fill) {
    // These statics exist per instantiation, so the mixer and the image library keep separate
    // results.
    static std::once_flag once;
    static Api api;
    static bool ok = false;
    static std::string why;
    std::call_once(once, [&] {
        ok = fill(api);
        if (!ok) {
            why = lib.Error() + " (Debian: " + package + ")";
            // Drops the pointers found before the missing one.
            api = Api{};
        }
    });
    // A failure is remembered, not retried: later callers get the same reason.
    if (!ok) error = why;
    return ok ? &api : nullptr;
}

#ifdef __EMSCRIPTEN__
// A browser page loads no libraries at run time: both are linked in, and the tables point at them.
const MixerApi* Mixer(std::string&) {
    static const MixerApi api = [] {
        MixerApi a;
#define CS_TAKE(name) a.name = &Mix_##name;
        CS_MIXER_FUNCTIONS(CS_TAKE)
#undef CS_TAKE
        return a;
    }();
    return &api;
}

const ImageApi* Image(std::string&) {
    static const ImageApi api = [] {
        ImageApi a;
#define CS_TAKE(name) a.name = &IMG_##name;
        CS_IMAGE_FUNCTIONS(CS_TAKE)
#undef CS_TAKE
        return a;
    }();
    return &api;
}
#else
const MixerApi* Mixer(std::string& error) {
    static engine::SharedLibrary lib{"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"};
    return Load<MixerApi>(lib, "libsdl2-mixer-2.0-0", error, [](MixerApi& api) {
// Each name becomes one lookup joined by &&, so the first missing function ends the chain; the
// closing true completes it.
#define CS_FIND(name) lib.Find("Mix_" #name, api.name) &&
        return CS_MIXER_FUNCTIONS(CS_FIND) true;
#undef CS_FIND
    });
}

const ImageApi* Image(std::string& error) {
    static engine::SharedLibrary lib{"libSDL2_image-2.0.so.0", "libSDL2_image.so"};
    return Load<ImageApi>(lib, "libsdl2-image-2.0-0", error, [](ImageApi& api) {
#define CS_FIND(name) lib.Find("IMG_" #name, api.name) &&
        return CS_IMAGE_FUNCTIONS(CS_FIND) true;
#undef CS_FIND
    });
}

#endif

} // namespace platform
