/*
 * Plays voices on SDL_mixer channels while a VoiceClock per voice answers for position and playing
 * state. Decode or ChunkFor turns a clip into a chunk in the device format, which the clip owns;
 * SetClip fetches it, and Play starts the clock before StartMixing puts the chunk on the channel.
 * Advance moves the clocks and squares them with what the mixer has finished. The mixer's
 * functions are reached through g_mix, shared by the whole file and filled by Open.
 */
#include "platform/sdl/SdlAudio.h"

#include <algorithm>
#include <cmath>
#include <SDL.h>
#include "engine/audio/OggVorbis.h"
#include "engine/audio/Wav.h"
#include "engine/core/Debug.h"
#include "platform/sdl/SdlLate.h"

namespace platform {

namespace {
// 0.5 becomes 64, as the mixer's maximum is 128. The lower clamp matters because Mix_Volume takes
// a negative value as a query and changes nothing.
int ToMixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
// Set by the first Open that loads SDL_mixer; every other call here happens once a device is open.
const MixerApi* g_mix = nullptr;
// Deleter for chunks that clips hold as backend handles. It can run after Close, which leaves
// g_mix set.
void FreeChunk(void* chunk) { g_mix->FreeChunk(static_cast<Mix_Chunk*>(chunk)); }
} // namespace

SdlAudio::SdlAudio(int frequency, int channels, int chunkSize)
    : _frequency(frequency), _channels(channels), _chunkSize(chunkSize) {}

SdlAudio::~SdlAudio() { Close(); }

// Each failure undoes what this call had started, so Open can be tried again.
bool SdlAudio::Open() {
    if (_open) return true;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            engine::Debug::LogError(std::string("Audio: SDL audio init failed: ") + SDL_GetError());
            return false;
        }
        _ownsSdlAudio = true;
    }
    std::string why;
    if (!(g_mix = Mixer(why))) {
        engine::Debug::LogError("Audio: " + why + "; no sound");
        if (_ownsSdlAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _ownsSdlAudio = false;
        return false;
    }
    // Not a failure: WAV still loads, and Decode falls back to libvorbisfile for Ogg.
    if ((g_mix->Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
        engine::Debug::LogWarning(std::string("Audio: SDL_mixer has no OGG support: ") + Mix_GetError());
    if (g_mix->OpenAudio(_frequency, MIX_DEFAULT_FORMAT, _channels, _chunkSize) != 0) {
        engine::Debug::LogError(std::string("Audio: Mix_OpenAudio failed: ") + Mix_GetError());
        g_mix->Quit();
        if (_ownsSdlAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _ownsSdlAudio = false;
        return false;
    }
    Uint16 format = 0;
    g_mix->QuerySpec(&_deviceFrequency, &format, &_deviceChannels);
    // One frame holds a sample per channel: 16-bit stereo gives 16 / 8 * 2 = 4 bytes, or 176400
    // bytes per second at 44100 Hz.
    _frameBytes = static_cast<uint32_t>(SDL_AUDIO_BITSIZE(format) / 8 * _deviceChannels);
    _bytesPerSecond = static_cast<double>(_deviceFrequency) * _frameBytes;
    _allocatedChannels = g_mix->AllocateChannels(std::max(16, static_cast<int>(_voices.size())));
    _open = true;
    _lastTicks = SDL_GetTicks();
    // Voices made before the device opened get their chunks now.
    for (auto& [id, s] : _voices)
        if (s.clip) s.chunk = ChunkFor(*s.clip);
    return true;
}

void SdlAudio::Close() {
    if (!_open) return;
    // -1 means all channels. They must stop before the tails they may be reading are freed.
    g_mix->HaltChannel(-1);
    for (auto& [id, s] : _voices) {
        if (s.tail) g_mix->FreeChunk(s.tail);
        s.tail = nullptr;
        // Forgotten, not freed: the clip owns it, and the next Open fetches it again from the clip
        // the voice keeps.
        s.chunk = nullptr;
        s.clock.Stop();
    }
    g_mix->CloseAudio();
    g_mix->Quit();
    if (_ownsSdlAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _ownsSdlAudio = false;
    _open = false;
}

// Null for an unknown id, which callers turn into a no-op or a default result. The pointer holds
// until that voice is erased, since std::map does not move its elements.
SdlAudio::VoiceState* SdlAudio::Find(Voice v) {
    auto it = _voices.find(v);
    return it == _voices.end() ? nullptr : &it->second;
}

const SdlAudio::VoiceState* SdlAudio::Find(Voice v) const {
    auto it = _voices.find(v);
    return it == _voices.end() ? nullptr : &it->second;
}

// A handle already stored for this backend is reused, so voices sharing a clip share one chunk. On
// null the voice keeps time without sound.
Mix_Chunk* SdlAudio::ChunkFor(engine::AudioClip& clip) {
    if (!_open) return nullptr;
    if (void* h = clip.BackendHandle(this)) return static_cast<Mix_Chunk*>(h);
    if (!clip.HasPcm()) {
        engine::Debug::LogWarning("Audio: clip '" + clip.Name() + "' has no samples this backend can use");
        return nullptr;
    }
    // PCM made elsewhere (the WAV decoder, generated tones): hand the mixer a WAV so it
    // converts to the device format itself.
    std::vector<uint8_t> wav = engine::Wav::Encode16(clip);
    // The mixer converts into memory of its own, so wav may go when this returns; the 1 makes it
    // close the stream.
    Mix_Chunk* chunk = g_mix->LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    if (!chunk) {
        engine::Debug::LogError("Audio: cannot load clip '" + clip.Name() + "': " + Mix_GetError());
        return nullptr;
    }
    clip.SetBackendHandle(this, std::shared_ptr<void>(chunk, FreeChunk));
    return chunk;
}

SdlAudio::Voice SdlAudio::CreateVoice() {
    VoiceState s;
    if (!_freeChannels.empty()) {
        s.channel = _freeChannels.back();
        _freeChannels.pop_back();
    } else {
        // With no freed channel left, the living voices hold exactly channels 0 to size - 1, so
        // size is the next unused one. The 17th voice gets channel 16 and grows 16 allocated
        // channels to 32.
        s.channel = static_cast<int>(_voices.size());
        if (_open && s.channel >= _allocatedChannels)
            _allocatedChannels = g_mix->AllocateChannels(std::max(s.channel + 1, _allocatedChannels * 2));
    }
    // A reused channel would otherwise keep its last voice's volume.
    if (_open) g_mix->Volume(s.channel, MIX_MAX_VOLUME);
    _voices[_next] = std::move(s);
    return _next++;
}

// The channel must stop before its tail is freed. The clock is left alone, so callers stop or
// restart it themselves.
void SdlAudio::Halt(VoiceState& s) {
    if (_open) g_mix->HaltChannel(s.channel);
    if (s.tail) g_mix->FreeChunk(s.tail);
    s.tail = nullptr;
    s.loopAfterTail = false;
}

void SdlAudio::DestroyVoice(Voice v) {
    auto it = _voices.find(v);
    if (it == _voices.end()) return;
    Halt(it->second);
    _freeChannels.push_back(it->second.channel);
    _voices.erase(it);
}

void SdlAudio::SetClip(Voice v, std::shared_ptr<engine::AudioClip> clip) {
    auto* s = Find(v);
    if (!s) return;
    // Comes before the old clip is let go, since that may free the chunk being played.
    Halt(*s);
    s->clip = std::move(clip);
    s->chunk = s->clip ? ChunkFor(*s->clip) : nullptr;
    s->clock.SetLength(s->clip ? s->clip->Length() : 0.0f);
}

void SdlAudio::SetVolume(Voice v, float volume) {
    auto* s = Find(v);
    if (!s) return;
    s->volume = volume;
    if (_open) g_mix->Volume(s->channel, ToMixVolume(volume));
}

void SdlAudio::SetPitch(Voice v, float pitch) {
    if (auto* s = Find(v)) s->pitch = pitch;
}

void SdlAudio::SetLoop(Voice v, bool loop) {
    auto* s = Find(v);
    if (!s || s->clock.Loop() == loop) return;
    // The clock changes first because StartMixing reads the flag from it. The mixer takes its loop
    // count when a channel starts, hence the restart, after which a pause has to be restored.
    s->clock.SetLoop(loop);
    if (s->clock.IsPlaying() || s->clock.IsPaused()) {
        bool paused = s->clock.IsPaused();
        float at = s->clock.Position();
        Play(v, at);
        if (paused) Pause(v);
    }
}

void SdlAudio::StartMixing(VoiceState& s, float fromSeconds) {
    Halt(s);
    if (!_open || !s.chunk || _frameBytes == 0) return;
    // Rounds down to a whole frame so that playback starts on the first channel's sample: at
    // 176400 bytes per second and 4-byte frames, 0.0001 s gives 17 bytes, then 16.
    auto offset = static_cast<uint32_t>(fromSeconds * _bytesPerSecond) / _frameBytes * _frameBytes;
    g_mix->Volume(s.channel, ToMixVolume(s.volume));
    if (offset > 0 && offset < s.chunk->alen) {
        // Copies no samples: the tail points into the chunk's buffer, so the chunk must outlive
        // it.
        s.tail = g_mix->QuickLoad_RAW(s.chunk->abuf + offset, s.chunk->alen - offset);
        if (s.tail) {
            g_mix->PlayChannel(s.channel, s.tail, 0);
            s.loopAfterTail = s.clock.Loop();
            return;
        }
    }
    // Reached for a start at zero, an offset at or past the end, or a tail that could not be made.
    // -1 loops without end, 0 plays once.
    if (g_mix->PlayChannel(s.channel, s.chunk, s.clock.Loop() ? -1 : 0) < 0)
        engine::Debug::LogWarning(std::string("Audio: Mix_PlayChannel failed: ") + Mix_GetError());
}

void SdlAudio::Play(Voice v, float fromSeconds) {
    auto* s = Find(v);
    if (!s) return;
    s->clock.Play(fromSeconds);
    // The clock decides whether playback starts and from where. If it does not start, the
    // channel's earlier sound must still end.
    if (!s->clock.IsPlaying()) {
        Halt(*s);
        return;
    }
    StartMixing(*s, s->clock.Position());
}

void SdlAudio::Pause(Voice v) {
    auto* s = Find(v);
    if (!s || !s->clock.IsPlaying()) return;
    if (_open) g_mix->Pause(s->channel);
    s->clock.Pause();
}

void SdlAudio::Resume(Voice v) {
    auto* s = Find(v);
    if (!s || !s->clock.IsPaused()) return;
    if (_open) g_mix->Resume(s->channel);
    s->clock.Resume();
}

void SdlAudio::Stop(Voice v) {
    auto* s = Find(v);
    if (!s) return;
    Halt(*s);
    s->clock.Stop();
}

void SdlAudio::SetPosition(Voice v, float seconds) {
    auto* s = Find(v);
    if (!s) return;
    // An idle voice just has its clock moved; otherwise the channel needs a restart from the new
    // offset.
    if (!s->clock.IsPlaying() && !s->clock.IsPaused()) {
        s->clock.SetPosition(seconds);
        return;
    }
    bool paused = s->clock.IsPaused();
    Play(v, seconds);
    if (paused) Pause(v);
}

float SdlAudio::Position(Voice v) const {
    const auto* s = Find(v);
    return s ? s->clock.Position() : 0.0f;
}

bool SdlAudio::IsPlaying(Voice v) const {
    const auto* s = Find(v);
    return s && s->clock.IsPlaying();
}

void SdlAudio::Advance(float) {
    // Real time between frames from the SDL clock (the frame's dt may be clamped or scaled
    // by the caller; the mixer is not).
    uint32_t now = SDL_GetTicks();
    // Unsigned subtraction stays right when the millisecond counter wraps; 16 ticks give 0.016 s.
    float elapsed = static_cast<float>(now - _lastTicks) / 1000.0f;
    _lastTicks = now;
    for (auto& [id, s] : _voices) {
        if (!s.clock.IsPlaying()) continue;
        s.clock.Advance(elapsed);
        // Past this line the mixer has nothing left to play on the voice's channel.
        if (!_open || !s.chunk || g_mix->Playing(s.channel)) continue;
        if (s.loopAfterTail && s.clock.IsPlaying()) {
            // The rest of the clip has played: loop the whole of it from here on.
            g_mix->FreeChunk(s.tail);
            s.tail = nullptr;
            s.loopAfterTail = false;
            g_mix->PlayChannel(s.channel, s.chunk, -1);
        } else if (!s.clock.Loop()) {
            s.clock.Stop(); // the mixer finished first
        }
    }
}

std::shared_ptr<engine::AudioClip> SdlAudio::Decode(const std::string& name, std::span<const uint8_t> bytes,
                                                    std::string* error) {
    if (!_open) {
        // No device to convert for: WAV and Ogg Vorbis still decode to PCM, which a later Open can use.
        if (engine::Wav::LooksLikeWav(bytes)) return engine::Wav::Decode(name, bytes, error);
        if (engine::OggVorbis::LooksLikeOgg(bytes))
            return engine::OggVorbis::Decode(name, bytes, error, engine::OggVorbis::Read::Samples);
        if (error) *error = "'" + name + "': the audio device is not open, only WAV and Ogg Vorbis can be decoded";
        return nullptr;
    }
    if (bytes.empty()) {
        if (error) *error = "'" + name + "': no data";
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Chunk* chunk = rw ? g_mix->LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk && engine::OggVorbis::LooksLikeOgg(bytes)) {
        // A mixer built without Vorbis: decode here and let ChunkFor hand the mixer PCM.
        std::string why;
        if (auto clip = engine::OggVorbis::Decode(name, bytes, &why, engine::OggVorbis::Read::Samples)) return clip;
        if (error) *error = why;
        return nullptr;
    }
    if (!chunk) {
        if (error) *error = "'" + name + "': cannot decode: " + Mix_GetError();
        return nullptr;
    }
    // The chunk is already in the device format, so 705600 bytes at 4 per frame are 176400 frames.
    // Kept as this backend's handle, it is what ChunkFor later returns without converting.
    int64_t frames = _frameBytes ? chunk->alen / _frameBytes : 0;
    return engine::AudioClip::FromBackend(name, _deviceChannels, _deviceFrequency, frames,
                                          std::shared_ptr<void>(chunk, FreeChunk), this);
}

// Channels halt while their clips are still held. _next is not set back, so an old id does not
// match a later voice.
void SdlAudio::Reset() {
    for (auto& [id, s] : _voices) Halt(s);
    _voices.clear();
    _freeChannels.clear();
}

} // namespace platform
