#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Sound data: either interleaved signed 16-bit PCM held here, or a backend's own decoded
// form (a handle tagged with the backend that made it), or both. Shared by the sources
// playing it.
class AudioClip {
public:
    AudioClip(std::string name, int channels, int frequency, int64_t frames)
        : _name(std::move(name)), _channels(channels), _frequency(frequency), _frames(frames) {}

    // `samples` interleaved, channels x frames.
    static std::shared_ptr<AudioClip> FromPcm(std::string name, int channels, int frequency,
                                              std::vector<int16_t> samples);
    static std::shared_ptr<AudioClip> FromBackend(std::string name, int channels, int frequency, int64_t frames,
                                                  std::shared_ptr<void> handle, const void* owner);

    const std::string& Name() const { return _name; }
    int Channels() const { return _channels; }
    int Frequency() const { return _frequency; }
    int64_t Samples() const { return _frames; } // frames per channel
    float Length() const {
        return _frequency > 0 ? static_cast<float>(static_cast<double>(_frames) / _frequency) : 0.0f;
    }

    bool HasPcm() const { return !_pcm.empty(); }
    const std::vector<int16_t>& Pcm() const { return _pcm; }

    // The handle `owner` stored, or nullptr (another backend's handle is not ours to use).
    void* BackendHandle(const void* owner) const { return owner == _owner ? _handle.get() : nullptr; }
    void SetBackendHandle(const void* owner, std::shared_ptr<void> handle) {
        _owner = owner;
        _handle = std::move(handle);
    }

private:
    std::string _name;
    int _channels;
    int _frequency;
    int64_t _frames;
    std::vector<int16_t> _pcm;
    std::shared_ptr<void> _handle;
    const void* _owner = nullptr;
};

} // namespace engine
