#pragma once

namespace engine {

// Where one voice is in its clip, kept from elapsed time rather than from a device: the null
// backend advances it by each frame's real dt, the SDL backend by the ticks between frames.
// A non-looping voice that reaches its end stops and rewinds to 0; a looping one wraps.
class VoiceClock {
public:
    void SetLength(float seconds); // stops the voice; 0 means no clip (Play does nothing)
    float Length() const { return _length; }
    void SetLoop(bool loop) { _loop = loop; }
    bool Loop() const { return _loop; }
    void SetPitch(float pitch) { _pitch = pitch > 0.0f ? pitch : 0.0f; }
    float Pitch() const { return _pitch; }

    void Play(float fromSeconds);
    void Pause();
    void Resume();
    void Stop();
    void SetPosition(float seconds);
    // Moves the playhead by dt x pitch; true when a non-looping voice ended during the call.
    bool Advance(float dt);

    float Position() const { return _position; }
    bool IsPlaying() const { return _playing && !_paused; }
    bool IsPaused() const { return _playing && _paused; }

private:
    float _length = 0.0f;
    bool _loop = false;
    float _pitch = 1.0f;
    double _position = 0.0;
    bool _playing = false;
    bool _paused = false;
};

} // namespace engine
