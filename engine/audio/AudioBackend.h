#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include "engine/audio/AudioClip.h"

namespace engine {

// What the platform provides for sound: voices (one playing clip each, like a mixer channel)
// and a decoder. Called on the main thread only. Voice 0 is never valid; calls on an unknown
// voice do nothing. Positions are seconds into the clip.
class AudioBackend {
public:
    using Voice = int;
    virtual ~AudioBackend() = default;

    virtual const char* Name() const = 0;
    // Opens the device; false leaves the backend usable but silent.
    virtual bool Open() = 0;
    virtual void Close() = 0;

    virtual Voice CreateVoice() = 0;
    virtual void DestroyVoice(Voice v) = 0;
    virtual void SetClip(Voice v, std::shared_ptr<AudioClip> clip) = 0; // stops the voice
    virtual void SetVolume(Voice v, float volume) = 0;                  // 0..1, mute already applied
    virtual void SetPitch(Voice v, float pitch) = 0;
    virtual void SetLoop(Voice v, bool loop) = 0;
    virtual void Play(Voice v, float fromSeconds) = 0;
    virtual void Pause(Voice v) = 0;
    virtual void Resume(Voice v) = 0; // only a paused voice resumes
    virtual void Stop(Voice v) = 0;   // rewinds to 0
    virtual void SetPosition(Voice v, float seconds) = 0;
    virtual float Position(Voice v) const = 0;
    virtual bool IsPlaying(Voice v) const = 0; // false while paused

    // Once per frame with the frame's real (unscaled) duration.
    virtual void Advance(float unscaledDt) = 0;
    // Bytes of a sound file -> clip; nullptr and a message in `error` when it cannot.
    virtual std::shared_ptr<AudioClip> Decode(const std::string& name, std::span<const uint8_t> bytes,
                                              std::string* error) = 0;
    // Stops and forgets every voice.
    virtual void Reset() = 0;
};

} // namespace engine
