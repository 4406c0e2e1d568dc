/*
 * Keeps the state of audio playback without making a sound. Each voice holds a clip, a volume and
 * a clock; the control calls set the clock, and Advance moves all clocks by the elapsed time, so
 * positions change only as fast as the caller advances them. Every call on a voice looks its
 * handle up first, and an unknown handle is ignored or answered with a neutral value.
 */
#include "platform/headless/NullAudio.h"

#include <algorithm>
#include "engine/audio/OggVorbis.h"
#include "engine/audio/Wav.h"

namespace platform {

bool NullAudio::Open() {
    _open = true;
    return true;
}

void NullAudio::Close() {
    _voices.clear();
    _open = false;
}

NullAudio::VoiceState* NullAudio::Find(Voice v) {
    auto it = _voices.find(v);
    return it == _voices.end() ? nullptr : &it->second;
}

const NullAudio::VoiceState* NullAudio::Find(Voice v) const {
    auto it = _voices.find(v);
    return it == _voices.end() ? nullptr : &it->second;
}

NullAudio::Voice NullAudio::CreateVoice() {
    // Handles count upwards and _next is not wound back by DestroyVoice, Reset or Close, so an old
    // handle finds nothing instead of reaching a newer voice.
    _voices[_next] = VoiceState{};
    return _next++;
}

void NullAudio::DestroyVoice(Voice v) { _voices.erase(v); }

void NullAudio::SetClip(Voice v, std::shared_ptr<engine::AudioClip> clip) {
    if (auto* s = Find(v)) {
        // The length is read before the move below empties `clip`; with no clip the clock gets
        // length 0.
        s->clock.SetLength(clip ? clip->Length() : 0.0f);
        s->clip = std::move(clip);
    }
}

void NullAudio::SetVolume(Voice v, float volume) {
    // Out-of-range volumes are stored clamped, so 1.5 reads back from Inspect as 1.
    if (auto* s = Find(v)) s->volume = std::clamp(volume, 0.0f, 1.0f);
}

void NullAudio::SetPitch(Voice v, float pitch) {
    if (auto* s = Find(v)) s->clock.SetPitch(pitch);
}

void NullAudio::SetLoop(Voice v, bool loop) {
    if (auto* s = Find(v)) s->clock.SetLoop(loop);
}

void NullAudio::Play(Voice v, float fromSeconds) {
    if (auto* s = Find(v)) s->clock.Play(fromSeconds);
}

void NullAudio::Pause(Voice v) {
    if (auto* s = Find(v)) s->clock.Pause();
}

void NullAudio::Resume(Voice v) {
    if (auto* s = Find(v)) s->clock.Resume();
}

void NullAudio::Stop(Voice v) {
    if (auto* s = Find(v)) s->clock.Stop();
}

void NullAudio::SetPosition(Voice v, float seconds) {
    if (auto* s = Find(v)) s->clock.SetPosition(seconds);
}

float NullAudio::Position(Voice v) const {
    const auto* s = Find(v);
    return s ? s->clock.Position() : 0.0f;
}

bool NullAudio::IsPlaying(Voice v) const {
    const auto* s = Find(v);
    return s && s->clock.IsPlaying();
}

void NullAudio::Advance(float unscaledDt) {
    // Zero, negative and NaN steps are all dropped here, so the total never runs backwards.
    if (!(unscaledDt > 0.0f)) return;
    _advanced += unscaledDt;
    for (auto& [id, s] : _voices) s.clock.Advance(unscaledDt);
}

std::shared_ptr<engine::AudioClip> NullAudio::Decode(const std::string& name, std::span<const uint8_t> bytes,
                                                     std::string* error) {
    // Ogg Vorbis is read for its format and length only: nothing here plays the samples.
    if (engine::OggVorbis::LooksLikeOgg(bytes)) return engine::OggVorbis::Decode(name, bytes, error);
    // Whatever does not look like Ogg is tried as WAV, so for an unknown format the caller gets
    // the WAV decoder's result and error.
    return engine::Wav::Decode(name, bytes, error);
}

void NullAudio::Reset() {
    // Whether the output is open stays as it was, unlike in Close, which in turn keeps the
    // advanced time.
    _voices.clear();
    _advanced = 0.0;
}

std::optional<NullAudio::VoiceInfo> NullAudio::Inspect(Voice v) const {
    const auto* s = Find(v);
    // An empty result tells a missing voice from one standing at 0, which Position() cannot.
    if (!s) return std::nullopt;
    VoiceInfo info;
    info.clip = s->clip;
    info.volume = s->volume;
    info.pitch = s->clock.Pitch();
    info.loop = s->clock.Loop();
    info.playing = s->clock.IsPlaying();
    info.paused = s->clock.IsPaused();
    info.position = s->clock.Position();
    return info;
}

} // namespace platform
