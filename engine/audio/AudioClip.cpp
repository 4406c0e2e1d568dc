/*
 * Builds shared clips from raw samples or from a backend's own decoded handle, which is stored
 * with the owner pointer later needed to get it back.
 */
#include "engine/audio/AudioClip.h"

namespace engine {

std::shared_ptr<AudioClip> AudioClip::FromPcm(std::string name, int channels, int frequency,
                                              std::vector<int16_t> samples) {
    int64_t frames = channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0;
    auto clip = std::make_shared<AudioClip>(std::move(name), channels, frequency, frames);
    // Drops a trailing partial frame: 7 samples in 2 channels make 3 frames, so 6 samples stay.
    samples.resize(static_cast<size_t>(frames * channels));
    clip->_pcm = std::move(samples);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromBackend(std::string name, int channels, int frequency, int64_t frames,
                                                  std::shared_ptr<void> handle, const void* owner) {
    auto clip = std::make_shared<AudioClip>(std::move(name), channels, frequency, frames);
    clip->SetBackendHandle(owner, std::move(handle));
    return clip;
}

} // namespace engine
