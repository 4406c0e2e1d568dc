#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>
#include "engine/audio/AudioClip.h"

namespace engine {

// RIFF/WAVE PCM: 8-bit unsigned or 16-bit signed, mono or stereo (WAVE_FORMAT_EXTENSIBLE with
// a PCM sub-format too). 8-bit data is widened to 16-bit.
class Wav {
public:
    // nullptr and a message naming the problem in `error` for anything else.
    static std::shared_ptr<AudioClip> Decode(const std::string& name, std::span<const uint8_t> bytes,
                                             std::string* error);
    // A 16-bit PCM file of the clip's samples (for backends that only take files).
    static std::vector<uint8_t> Encode16(const AudioClip& clip);
    static bool LooksLikeWav(std::span<const uint8_t> bytes);
};

} // namespace engine
