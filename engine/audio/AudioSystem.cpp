#include "engine/audio/AudioSystem.h"

#include <vector>
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"

namespace engine {

void AudioSystem::PostLateUpdate(float dt, float unscaledDt) {
    Audio::Backend().Advance(unscaledDt);
    for (AudioSource* s : std::vector<AudioSource*>(AudioSource::All())) s->ReleaseFinishedOneShots();
}

// The installed backend is platform configuration and stays; its voices go.
void AudioSystem::Reset() { Audio::ResetVoices(); }

} // namespace engine
