#pragma once
#include <map>
#include <memory>
#include <optional>
#include "engine/audio/AudioBackend.h"
#include "engine/audio/VoiceClock.h"

namespace platform {

// The headless audio device: plays nothing, but every voice keeps its playback time from the
// frame's real dt (x pitch; loops wrap; non-looping voices stop and rewind at the end), so
// fades, positions and ends are deterministic in tests. Reads WAV itself and Ogg Vorbis through
// libvorbisfile (no SDL); an Ogg clip carries its length but no samples.
class NullAudio : public engine::AudioBackend {
public:
    // What a voice was last told, for tests and the headless runner's diagnostics.
    struct VoiceInfo {
        std::shared_ptr<engine::AudioClip> clip;
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        bool playing = false;
        bool paused = false;
        float position = 0.0f;
    };

    const char* Name() const override { return "null"; }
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

    int VoiceCount() const { return static_cast<int>(_voices.size()); }
    std::optional<VoiceInfo> Inspect(Voice v) const;
    // Real time the device has been advanced by in total.
    double AdvancedSeconds() const { return _advanced; }

private:
    struct VoiceState {
        std::shared_ptr<engine::AudioClip> clip;
        float volume = 1.0f;
        engine::VoiceClock clock;
    };
    VoiceState* Find(Voice v);
    const VoiceState* Find(Voice v) const;

    std::map<Voice, VoiceState> _voices;
    Voice _next = 1;
    bool _open = false;
    double _advanced = 0.0;
};

} // namespace platform
