/*
 * Holds the process-wide choice of audio backend and loads clips through it. Calls go to the
 * installed backend when there is one, otherwise to a silent one that maps voice ids to VoiceClock
 * objects and advances them by dt. Voices are plain numbers, so replacing the backend and
 * resetting it both raise a generation counter, and AudioSource compares its saved copy before
 * using an id. Clip files are read whole, then decoded by the current backend.
 */
#include "engine/audio/Audio.h"

#include <fstream>
#include <iterator>
#include <map>
#include <vector>
#include "engine/audio/OggVorbis.h"
#include "engine/audio/VoiceClock.h"
#include "engine/audio/Wav.h"

namespace engine {

namespace {

// Used until the platform installs a backend: no output, but voice time is kept from the
// frame's real dt so positions, loops and ends behave as on the null device.
class SilentBackend : public AudioBackend {
public:
    const char* Name() const override { return "silent"; }
    bool Open() override { return true; }
    void Close() override { _voices.clear(); }
    Voice CreateVoice() override {
        _voices[_next] = {};
        return _next++;
    }
    void DestroyVoice(Voice v) override { _voices.erase(v); }
    void SetClip(Voice v, std::shared_ptr<AudioClip> clip) override {
        if (auto* c = Find(v)) c->SetLength(clip ? clip->Length() : 0.0f);
    }
    void SetVolume(Voice, float) override {}
    void SetPitch(Voice v, float pitch) override {
        if (auto* c = Find(v)) c->SetPitch(pitch);
    }
    void SetLoop(Voice v, bool loop) override {
        if (auto* c = Find(v)) c->SetLoop(loop);
    }
    void Play(Voice v, float from) override {
        if (auto* c = Find(v)) c->Play(from);
    }
    void Pause(Voice v) override {
        if (auto* c = Find(v)) c->Pause();
    }
    void Resume(Voice v) override {
        if (auto* c = Find(v)) c->Resume();
    }
    void Stop(Voice v) override {
        if (auto* c = Find(v)) c->Stop();
    }
    void SetPosition(Voice v, float s) override {
        if (auto* c = Find(v)) c->SetPosition(s);
    }
    float Position(Voice v) const override {
        auto it = _voices.find(v);
        return it == _voices.end() ? 0.0f : it->second.Position();
    }
    bool IsPlaying(Voice v) const override {
        auto it = _voices.find(v);
        return it != _voices.end() && it->second.IsPlaying();
    }
    void Advance(float dt) override {
        for (auto& [id, c] : _voices) c.Advance(dt);
    }
    std::shared_ptr<AudioClip> Decode(const std::string& name, std::span<const uint8_t> bytes,
                                      std::string* error) override {
        // Only the length matters to a device that plays nothing.
        if (OggVorbis::LooksLikeOgg(bytes)) return OggVorbis::Decode(name, bytes, error);
        // Whatever is not recognised as Ogg goes here, so this call also supplies the result for
        // unknown formats.
        return Wav::Decode(name, bytes, error);
    }
    void Reset() override { _voices.clear(); }

private:
    // Returns null for an unknown id, which lets the setters above ignore it; operator[] would
    // insert a clock instead.
    VoiceClock* Find(Voice v) {
        auto it = _voices.find(v);
        return it == _voices.end() ? nullptr : &it->second;
    }
    std::map<Voice, VoiceClock> _voices;
    // Starts at 1 because 0 means no voice. Close and Reset leave it alone, so a later voice does
    // not take an old id.
    Voice _next = 1;
};

struct AudioState {
    std::unique_ptr<AudioBackend> installed;
    SilentBackend fallback;
    // A source starts with generation 0, so starting at 1 makes it out of date until it first asks
    // for a voice.
    int generation = 1;
};

// Never destroyed: sources freed during static teardown still release their voices safely.
AudioState& State() {
    static auto* s = new AudioState();
    return *s;
}

} // namespace

// The old backend is closed before it is destroyed, and the counter goes up even when the argument
// is null or Open fails.
bool Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
    auto& s = State();
    if (s.installed) s.installed->Close();
    s.installed.reset();
    s.fallback.Reset();
    ++s.generation;
    if (!backend) return true;
    bool opened = backend->Open();
    s.installed = std::move(backend);
    return opened;
}

AudioBackend& Audio::Backend() {
    auto& s = State();
    return s.installed ? *s.installed : static_cast<AudioBackend&>(s.fallback);
}

int Audio::Generation() { return State().generation; }

// The counter must rise with the reset, or sources would keep using ids the backend has forgotten.
void Audio::ResetVoices() {
    Backend().Reset();
    ++State().generation;
}

std::shared_ptr<AudioClip> Audio::LoadClip(const std::string& name, std::span<const uint8_t> bytes,
                                           std::string* error) {
    return Backend().Decode(name, bytes, error);
}

std::shared_ptr<AudioClip> Audio::LoadClipFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open '" + path + "'";
        return nullptr;
    }
    // The extra parentheses stop this from being parsed as a function declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string name = path;
    if (auto slash = name.find_last_of("/\\"); slash != std::string::npos) name = name.substr(slash + 1);
    // Only the last dot counts, and a leading one is kept: "sfx/door.open.ogg" gives "door.open",
    // while ".ogg" stays ".ogg".
    if (auto dot = name.find_last_of('.'); dot != std::string::npos && dot > 0) name = name.substr(0, dot);
    return LoadClip(name, bytes, error);
}

} // namespace engine
