#pragma once
#include <string>
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>

namespace platform {

// SDL_mixer and SDL_image are loaded when first needed, not linked: a headless run never
// plays a sound, and only a screenshot or an image file needs the decoders (with the dozens of
// codec libraries they pull in). Each table is filled once; null, with `error` saying what is
// missing, when the library cannot be loaded.
#define CS_MIXER_FUNCTIONS(X)                                                                           \
    X(Init) X(Quit) X(OpenAudio) X(CloseAudio) X(QuerySpec) X(AllocateChannels) X(LoadWAV_RW)           \
    X(QuickLoad_RAW) X(FreeChunk) X(PlayChannel) X(HaltChannel) X(Volume) X(Pause) X(Resume) X(Playing)
#define CS_IMAGE_FUNCTIONS(X) X(Init) X(Load_RW) X(SavePNG)

struct MixerApi {
#define CS_DECLARE(name) decltype(&Mix_##name) name = nullptr;
    CS_MIXER_FUNCTIONS(CS_DECLARE)
#undef CS_DECLARE
};
struct ImageApi {
#define CS_DECLARE(name) decltype(&IMG_##name) name = nullptr;
    CS_IMAGE_FUNCTIONS(CS_DECLARE)
#undef CS_DECLARE
};

const MixerApi* Mixer(std::string& error);
const ImageApi* Image(std::string& error);

} // namespace platform
