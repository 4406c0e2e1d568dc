/*
 * Turns play, pause and setting calls into operations on backend voices: one main voice kept for
 * reuse, plus one for each one-shot. Volume, pitch and loop are stored in the source first and
 * passed on only while its saved generation matches Audio's. MainVoice drops stale ids, makes the
 * voice when needed and applies the stored settings. Sources join a shared registry on
 * construction and leave it on destruction, and one pause flag covers the main voice and the
 * one-shots.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include "engine/audio/Audio.h"

namespace engine {

namespace {
// Allocated once and never freed, so a source destroyed during static teardown can still remove
// itself.
std::vector<AudioSource*>& Registry() {
    static auto* sources = new std::vector<AudioSource*>();
    return *sources;
}
} // namespace

AudioSource::AudioSource() { Registry().push_back(this); }

AudioSource::~AudioSource() {
    ReleaseVoices();
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

const std::vector<AudioSource*>& AudioSource::All() { return Registry(); }

bool AudioSource::Current() const { return _generation == Audio::Generation(); }

AudioBackend::Voice AudioSource::MainVoice() {
    if (!Current()) {
        // The backend changed under us: its voices are gone, and so is playback.
        _voice = 0;
        // Forgotten without DestroyVoice, since the new backend may have given the same numbers to
        // other voices.
        _oneShots.clear();
        _paused = false;
        _generation = Audio::Generation();
    }
    if (_voice == 0) {
        AudioBackend& b = Audio::Backend();
        _voice = b.CreateVoice();
        b.SetClip(_voice, _clip);
        b.SetVolume(_voice, EffectiveVolume(1.0f));
        b.SetPitch(_voice, _pitch);
        b.SetLoop(_voice, _loop);
        // Carries over a time set before the voice existed; Play reads it back through Position.
        b.SetPosition(_voice, _pendingTime);
    }
    return _voice;
}

void AudioSource::ReleaseVoices() {
    // Ids from an earlier generation must not be destroyed: they may now belong to another source.
    if (Current()) {
        AudioBackend& b = Audio::Backend();
        if (_voice) b.DestroyVoice(_voice);
        for (auto& o : _oneShots) b.DestroyVoice(o.voice);
    }
    _voice = 0;
    _oneShots.clear();
    _paused = false;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == _clip) return;
    Stop();
    _clip = std::move(clip);
    _pendingTime = 0.0f;
    if (_voice && Current()) Audio::Backend().SetClip(_voice, _clip);
}

void AudioSource::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    if (!Current()) return;
    AudioBackend& b = Audio::Backend();
    if (_voice) b.SetVolume(_voice, EffectiveVolume(1.0f));
    // Each one-shot keeps its own scale: volume 0.5 with scale 0.5 gives 0.25, or 0 when muted.
    for (auto& o : _oneShots) b.SetVolume(o.voice, EffectiveVolume(o.scale));
}

void AudioSource::SetMute(bool mute) {
    _mute = mute;
    // Passes the unchanged volume through again so EffectiveVolume picks up the mute; _volume
    // survives for unmuting.
    SetVolume(_volume);
}

void AudioSource::SetPitch(float pitch) {
    _pitch = std::clamp(pitch, 0.0f, 3.0f);
    if (!Current()) return;
    AudioBackend& b = Audio::Backend();
    if (_voice) b.SetPitch(_voice, _pitch);
    for (auto& o : _oneShots) b.SetPitch(o.voice, _pitch);
}

void AudioSource::SetLoop(bool loop) {
    _loop = loop;
    if (_voice && Current()) Audio::Backend().SetLoop(_voice, loop);
}

float AudioSource::Time() const {
    if (_voice && Current()) return Audio::Backend().Position(_voice);
    return _pendingTime;
}

void AudioSource::SetTime(float seconds) {
    float len = _clip ? _clip->Length() : 0.0f;
    _pendingTime = std::clamp(seconds, 0.0f, len);
    if (_voice && Current()) Audio::Backend().SetPosition(_voice, seconds);
}

void AudioSource::Play() {
    if (!_clip) return;
    AudioBackend::Voice v = MainVoice();
    AudioBackend& b = Audio::Backend();
    // A stopped voice goes on from its position, such as 2 s after SetTime(2) on a longer clip.
    // IsPlaying is false while paused, so the flag is needed to restart a paused voice from 0.
    float from = (b.IsPlaying(v) || _paused) ? 0.0f : b.Position(v);
    if (_paused)
        for (auto& o : _oneShots) b.Resume(o.voice);
    _paused = false;
    b.Play(v, from);
    _pendingTime = 0.0f;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip) return;
    MainVoice(); // brings the source up to date with the backend
    AudioBackend& b = Audio::Backend();
    AudioBackend::Voice v = b.CreateVoice();
    b.SetClip(v, std::move(clip));
    float scale = std::max(0.0f, volumeScale);
    b.SetVolume(v, EffectiveVolume(scale));
    b.SetPitch(v, _pitch);
    b.SetLoop(v, false);
    b.Play(v, 0.0f);
    _oneShots.push_back({v, scale});
}

void AudioSource::Pause() {
    if (!_voice || !Current() || !IsPlaying()) return;
    AudioBackend& b = Audio::Backend();
    b.Pause(_voice);
    for (auto& o : _oneShots) b.Pause(o.voice);
    _paused = true;
}

void AudioSource::UnPause() {
    if (!_paused || !Current()) return;
    AudioBackend& b = Audio::Backend();
    b.Resume(_voice);
    for (auto& o : _oneShots) b.Resume(o.voice);
    _paused = false;
}

void AudioSource::Stop() {
    _paused = false;
    _pendingTime = 0.0f;
    if (!Current()) return;
    AudioBackend& b = Audio::Backend();
    if (_voice) b.Stop(_voice);
    // One-shots are destroyed, while the main voice is kept for the next Play.
    for (auto& o : _oneShots) b.DestroyVoice(o.voice);
    _oneShots.clear();
}

bool AudioSource::IsPlaying() const {
    if (!Current()) return false;
    const AudioBackend& b = Audio::Backend();
    if (_voice && b.IsPlaying(_voice)) return true;
    return std::any_of(_oneShots.begin(), _oneShots.end(), [&](const OneShot& o) { return b.IsPlaying(o.voice); });
}

void AudioSource::ReleaseFinishedOneShots() {
    // Paused voices report that they are not playing, so without the pause check they would be
    // destroyed as finished.
    if (_paused || !Current() || _oneShots.empty()) return;
    AudioBackend& b = Audio::Backend();
    std::erase_if(_oneShots, [&](const OneShot& o) {
        if (b.IsPlaying(o.voice)) return false;
        b.DestroyVoice(o.voice);
        return true;
    });
}

void AudioSource::OnActiveChanged(bool activeInHierarchy) {
    if (!activeInHierarchy) Stop();
    else if (_playOnAwake && _clip) Play();
}

// The destructor releases again, which then finds no voices unless some were made since.
void AudioSource::OnComponentDestroy() { ReleaseVoices(); }

} // namespace engine
