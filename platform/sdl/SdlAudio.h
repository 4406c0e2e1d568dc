#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>
#include "engine/audio/AudioBackend.h"
#include "engine/audio/VoiceClock.h"

struct Mix_Chunk;

namespace platform {

// Audio through SDL_mixer: one mixer channel per voice, clips decoded by Mix_LoadWAV_RW (WAV,
// and Ogg Vorbis; a mixer without Vorbis gets the samples from libvorbisfile instead) into the
// device format. A clip is decoded whole, so a 70 s mono music loop holds about 12 MB of device
// samples while loaded; in exchange it loops sample-exactly. Limits of the mixer, by design:
//  - pitch is not supported: voices always play at 1x (the requested pitch is ignored);
//  - positions are estimates kept from SDL_GetTicks between frames, not read from the device;
//  - starting part-way plays the rest of the clip once, then (if looping) the whole clip
//    from the next frame on, so a looping voice started mid-clip may leave a gap of one frame;
//  - changing a playing voice's loop flag restarts it at its current position.
// Without an open device every voice still keeps time, silently.
class SdlAudio : public engine::AudioBackend {
public:
    explicit SdlAudio(int frequency = 44100, int channels = 2, int chunkSize = 1024);
    ~SdlAudio() override;

    const char* Name() const override { return "sdl_mixer"; }
    bool Open() override;
    void Close() override;
    bool IsOpen() const { return _open; }

    Voice CreateVoice() override;
    void DestroyVoice(Voice v) override;
    void SetClip(Voice v, std::shared_ptr<engine::AudioClip> clip) override;
    void SetVolume(Voice v, float volume) override;
    void SetPitch(Voice v, float pitch) override;
    void SetLoop(Voice v, bool loop) override;
    void Play(Voice v, float fromSeconds) override;
    void Pause(Voice v) override;
    void Resume(Voice v) override;
    void Stop(Voice v) override;
    void SetPosition(Voice v, float seconds) override;
    float Position(Voice v) const override;
    bool IsPlaying(Voice v) const override;
    void Advance(float unscaledDt) override;
    std::shared_ptr<engine::AudioClip> Decode(const std::string& name, std::span<const uint8_t> bytes,
                                              std::string* error) override;
    void Reset() override;

private:
    struct VoiceState {
        int channel = -1;
        std::shared_ptr<engine::AudioClip> clip;
        Mix_Chunk* chunk = nullptr; // owned by the clip's backend handle
        Mix_Chunk* tail = nullptr;  // ours: a view of `chunk` from a start offset
        bool loopAfterTail = false;
        float volume = 1.0f;
        float pitch = 1.0f; // as asked; not applied
        engine::VoiceClock clock;
    };
    VoiceState* Find(Voice v);
    const VoiceState* Find(Voice v) const;
    Mix_Chunk* ChunkFor(engine::AudioClip& clip);
    void StartMixing(VoiceState& s, float fromSeconds);
    void Halt(VoiceState& s);

    int _frequency, _channels, _chunkSize;
    bool _open = false;
    bool _ownsSdlAudio = false;
    int _deviceFrequency = 0;
    int _deviceChannels = 0;
    uint32_t _frameBytes = 0;
    double _bytesPerSecond = 0.0;
    uint32_t _lastTicks = 0;
    int _allocatedChannels = 0;
    std::vector<int> _freeChannels;
    std::map<Voice, VoiceState> _voices;
    Voice _next = 1;
};

} // namespace platform
