/*
 * Keeps a voice's playhead as a number of seconds that moves only when Advance is called.
 * SetLength has to come before Play, because a zero length makes Play stop instead.
 */
#include "engine/audio/VoiceClock.h"

#include <algorithm>
#include <cmath>

namespace engine {

void VoiceClock::SetLength(float seconds) {
    // Rewinding first means no old position can lie beyond the new length.
    Stop();
    _length = seconds > 0.0f ? seconds : 0.0f;
}

void VoiceClock::Play(float fromSeconds) {
    if (_length <= 0.0f) {
        Stop();
        return;
    }
    _playing = true;
    _paused = false;
    SetPosition(fromSeconds);
}

void VoiceClock::Pause() {
    if (_playing) _paused = true;
}

void VoiceClock::Resume() { _paused = false; }

void VoiceClock::Stop() {
    _playing = false;
    _paused = false;
    _position = 0.0;
}

void VoiceClock::SetPosition(float seconds) {
    double s = std::isfinite(seconds) ? seconds : 0.0;
    // The very end is not a playable position: it would end (or wrap) at once.
    _position = _length > 0.0f ? std::clamp(s, 0.0, std::nextafter(static_cast<double>(_length), 0.0)) : 0.0;
}

bool VoiceClock::Advance(float dt) {
    // Written as a negated comparison so that a NaN dt is refused too.
    if (!IsPlaying() || !(dt > 0.0f)) return false;
    _position += static_cast<double>(dt) * _pitch;
    if (_position < _length) return false;
    if (_loop) {
        // Keeps the overshoot: length 2 and position 2.25 give 0.25, and a step spanning several
        // loops also lands inside the clip.
        _position = std::fmod(_position, static_cast<double>(_length));
        return false;
    }
    Stop();
    return true;
}

} // namespace engine
