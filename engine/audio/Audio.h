#pragma once
#include <memory>
#include <span>
#include <string>
#include "engine/audio/AudioBackend.h"

namespace engine {

// The installed audio backend. Until the platform installs one, a silent built-in backend
// keeps voice time exactly like the headless null device (and reads WAV and Ogg Vorbis), so sources
// behave the same with or without a device. The engine cannot reach the platform's classes
// (it links below them), hence its own fallback.
class Audio {
public:
    // Opens and installs `backend` (nullptr: back to the built-in one); returns whether it
    // opened (a backend that did not stays installed, silent). The previous backend's voices
    // are gone; sources start silent and make new voices when next played.
    static bool SetBackend(std::unique_ptr<AudioBackend> backend);
    static AudioBackend& Backend();
    // Changes whenever the voices of the backend become invalid (new backend, reset).
    static int Generation();
    // Stops and forgets every voice of the current backend (world reset).
    static void ResetVoices();

    static std::shared_ptr<AudioClip> LoadClip(const std::string& name, std::span<const uint8_t> bytes,
                                               std::string* error);
    // Reads a file; the clip is named after the file without folder and extension.
    static std::shared_ptr<AudioClip> LoadClipFile(const std::string& path, std::string* error);
};

} // namespace engine
