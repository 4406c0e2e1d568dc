#pragma once
#include <memory>
#include <vector>
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

// Plays a clip on a backend voice made on first use. Play starts from Time() when stopped
// (0 after Stop or a finished clip; whatever SetTime set) and restarts from 0 when playing or
// paused. PlayOneShot overlaps extra, non-looping plays on voices of their own that go when
// they finish; Pause/UnPause/Stop and volume, mute and pitch changes reach them too, and
// IsPlaying counts them. Changing the clip stops the source. Deactivating its object stops
// it; activating it plays when PlayOnAwake is set and there is a clip.
class AudioSource : public Component {
public:
    AudioSource();
    explicit AudioSource(std::shared_ptr<AudioClip> clip) : AudioSource() { _clip = std::move(clip); }
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& Clip() const { return _clip; }
    void SetClip(std::shared_ptr<AudioClip> clip);
    float Volume() const { return _volume; }
    void SetVolume(float volume); // clamped to 0..1
    float Pitch() const { return _pitch; }
    void SetPitch(float pitch); // clamped to 0..3
    bool Loop() const { return _loop; }
    void SetLoop(bool loop);
    bool Mute() const { return _mute; }
    void SetMute(bool mute);
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool play) { _playOnAwake = play; }

    // Seconds into the clip.
    float Time() const;
    void SetTime(float seconds);

    void Play();
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
    void Pause();
    void UnPause();
    void Stop();
    bool IsPlaying() const;
    bool IsPaused() const { return _paused; }

    // Every AudioSource alive, in creation order.
    static const std::vector<AudioSource*>& All();
    // Frees the voices of finished one-shots (AudioSystem, once per frame).
    void ReleaseFinishedOneShots();

protected:
    void OnActiveChanged(bool activeInHierarchy) override;
    void OnComponentDestroy() override;

private:
    struct OneShot {
        AudioBackend::Voice voice;
        float scale;
    };
    bool Current() const; // our voices belong to the backend installed now
    AudioBackend::Voice MainVoice();
    float EffectiveVolume(float scale) const { return _mute ? 0.0f : _volume * scale; }
    void ReleaseVoices();

    std::shared_ptr<AudioClip> _clip;
    float _volume = 1.0f;
    float _pitch = 1.0f;
    bool _loop = false;
    bool _mute = false;
    bool _playOnAwake = false;
    bool _paused = false;
    float _pendingTime = 0.0f; // Time() while there is no voice yet
    int _generation = 0;
    AudioBackend::Voice _voice = 0;
    std::vector<OneShot> _oneShots;
};

} // namespace engine
