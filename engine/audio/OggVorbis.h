#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include "engine/audio/AudioClip.h"

namespace engine {

// Ogg Vorbis through libvorbisfile. The devices that keep time without playing (the built-in
// silent backend, the headless one) only need a clip's format and length, which come from the
// stream's headers and last granule position without decoding the audio; the samples are
// decoded only when asked for (16-bit, interleaved).
class OggVorbis {
public:
    enum class Read { LengthOnly, Samples };
    // nullptr and a message naming the problem in `error` for anything that is not a readable
    // Ogg Vorbis stream of known length.
    static std::shared_ptr<AudioClip> Decode(const std::string& name, std::span<const uint8_t> bytes,
                                             std::string* error, Read read = Read::LengthOnly);
    static bool LooksLikeOgg(std::span<const uint8_t> bytes);
};

} // namespace engine
