/*
 * Checks the audio layer from three sides: sources playing through a stepped world, the WAV
 * decoder and encoder on their own, and the SDL mixer backend driven directly. The source tests
 * install a headless device, start a source, advance whole frames with Step and compare the
 * source's clock with the frame count times dt. The backend is shared state held by Audio, so the
 * fixture installs one before each test and removes it afterwards. WAV input is built in memory,
 * so malformed headers are as easy to produce as valid ones.
 */
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Wav.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "platform/headless/NullAudio.h"
#include "platform/sdl/SdlAudio.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// The low default rate keeps buffers small: 3 s is 3000 samples. Rounding matters because a
// product such as 0.51f * 1000 may land just under 510, and a plain cast would then drop a sample.
std::shared_ptr<AudioClip> Silence(float seconds, int rate = 1000) {
    return AudioClip::FromPcm("tone", 1, rate, std::vector<int16_t>(static_cast<size_t>(std::lround(seconds * rate))));
}

// Runs each test with a fresh headless device behind Audio and an AudioSystem in the world.
class AudioTest : public cstest::EngineTest {
protected:
    void SetUp() override {
        cstest::EngineTest::SetUp();
        // The system is added only when the world has none, so a world that already carries one
        // does not get a second.
        if (!World::System<AudioSystem>()) World::AddSystem(std::make_unique<AudioSystem>());
        auto backend = std::make_unique<platform::NullAudio>();
        // The raw pointer is taken before the move because Audio owns the device from then on. It
        // must not be used once a test has replaced the backend.
        device = backend.get();
        ASSERT_TRUE(Audio::SetBackend(std::move(backend)));
    }
    void TearDown() override {
        // The base teardown goes first, while the device is still installed, and the backend is
        // dropped after it.
        cstest::EngineTest::TearDown();
        Audio::SetBackend(nullptr);
    }
    AudioSource* Source(std::shared_ptr<AudioClip> clip) {
        return GameObject::Create("speaker")->AddComponent<AudioSource>(std::move(clip));
    }
    platform::NullAudio* device = nullptr;
};

struct PitchCase {
    float pitch;
    int frames;
};
void PrintTo(const PitchCase& c, std::ostream* os) { *os << "pitch " << c.pitch << " for " << c.frames << " frames"; }

class NullDevicePosition : public AudioTest, public ::testing::WithParamInterface<PitchCase> {};

// Time should grow by dt times pitch per frame. With dt at 1/60 s, 20 frames at pitch 2 give about
// 0.667 s, and 45 frames at pitch 0.5 give 0.375 s. Each case ends well inside the 3 s clip, so
// the source must still be playing.
TEST_P(NullDevicePosition, AdvancesByFrameTimeTimesPitch) {
    auto* src = Source(Silence(3.0f));
    src->SetPitch(GetParam().pitch);
    src->Play();
    Step(GetParam().frames);
    EXPECT_TRUE(src->IsPlaying());
    EXPECT_NEAR(src->Time(), GetParam().frames * dt * GetParam().pitch, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Audio, NullDevicePosition,
                         ::testing::Values(PitchCase{1.0f, 30}, PitchCase{2.0f, 20}, PitchCase{0.5f, 45}));

TEST_F(AudioTest, TimeIsRealTimeEvenWhenTheGameIsPaused) {
    auto* src = Source(Silence(3.0f));
    src->Play();
    // A scale of zero stops game time, yet 30 frames must still move the clip on by 0.5 s.
    Time::SetTimeScale(0.0f);
    Step(30);
    EXPECT_NEAR(src->Time(), 0.5f, 1e-5f);
}

TEST_F(AudioTest, LoopWrapsAndKeepsPlaying) {
    // A length that is no multiple of the frame time, so the wrap keeps the overshoot.
    auto* src = Source(Silence(0.51f));
    src->SetLoop(true);
    src->Play();
    // 46 frames are about 0.7667 s, so one wrap leaves 0.2567 s. The wrap falls in frame 31, about
    // 0.0067 s past the end. Restarting at zero there would give 15 * dt = 0.25 s, which misses by
    // far more than the tolerance.
    Step(46);
    EXPECT_TRUE(src->IsPlaying());
    EXPECT_NEAR(src->Time(), 46 * dt - 0.51f, 1e-4f);
}

TEST_F(AudioTest, NonLoopingClipStopsAndRewindsAtItsEnd) {
    auto* src = Source(Silence(0.5f));
    src->Play();
    // 29 frames reach 0.4833 s, just short of the end, and the thirtieth arrives at 0.5 s.
    // Checking both sides pins the stop to that exact frame.
    Step(29);
    EXPECT_TRUE(src->IsPlaying());
    EXPECT_NEAR(src->Time(), 29 * dt, 1e-5f);
    Step(1);
    EXPECT_FALSE(src->IsPlaying());
    EXPECT_FLOAT_EQ(src->Time(), 0.0f);
    src->Play();
    Step(3);
    EXPECT_NEAR(src->Time(), 3 * dt, 1e-5f) << "plays again from the start";
}

TEST_F(AudioTest, PauseFreezesAndUnPauseContinues) {
    auto* src = Source(Silence(3.0f));
    src->Play();
    Step(10);
    src->Pause();
    EXPECT_FALSE(src->IsPlaying());
    EXPECT_TRUE(src->IsPaused());
    // These 20 frames must add nothing. The final position counts just the 10 frames before the
    // pause and the 10 after it.
    Step(20);
    EXPECT_NEAR(src->Time(), 10 * dt, 1e-5f);
    src->UnPause();
    Step(10);
    EXPECT_TRUE(src->IsPlaying());
    EXPECT_NEAR(src->Time(), 20 * dt, 1e-5f);
}

TEST_F(AudioTest, StopRewindsAndUnPauseDoesNotRestartIt) {
    auto* src = Source(Silence(3.0f));
    src->Play();
    Step(10);
    src->Stop();
    EXPECT_FALSE(src->IsPlaying());
    EXPECT_FLOAT_EQ(src->Time(), 0.0f);
    // UnPause resumes a paused source, but a stopped one has nothing to resume and must stay
    // silent.
    src->UnPause();
    Step(5);
    EXPECT_FALSE(src->IsPlaying());
}

TEST_F(AudioTest, PlayStartsAtTheSetTimeWhenStoppedAndRestartsWhenPlaying) {
    auto* src = Source(Silence(3.0f));
    // Seeking a stopped source sets where the next Play begins: 1.5 s plus six frames is 1.6 s.
    src->SetTime(1.5f);
    EXPECT_FLOAT_EQ(src->Time(), 1.5f);
    src->Play();
    Step(6);
    EXPECT_NEAR(src->Time(), 1.5f + 6 * dt, 1e-5f);
    // Play on a source that is already playing restarts it at zero rather than at the earlier 1.5
    // s.
    src->Play();
    EXPECT_FLOAT_EQ(src->Time(), 0.0f);
    src->SetTime(2.0f);
    Step(3);
    EXPECT_NEAR(src->Time(), 2.0f + 3 * dt, 1e-5f) << "seeking while playing";
}

TEST_F(AudioTest, SettingsReachTheVoiceAndOneShotsComeAndGo) {
    auto* src = Source(Silence(3.0f));
    src->SetVolume(0.5f);
    src->Play();
    src->PlayOneShot(Silence(0.1f), 0.5f);
    EXPECT_EQ(device->VoiceCount(), 2);
    std::vector<AudioBackend::Voice> voices;
    // Voice handles are found by probing small numbers, and Inspect yields null for a handle not
    // in use. The checks below rely on the source's own voice having a lower handle than the
    // one-shot started after it.
    for (int v = 1; v < 10; ++v)
        if (device->Inspect(v)) voices.push_back(v);
    ASSERT_EQ(voices.size(), 2u);
    EXPECT_FLOAT_EQ(device->Inspect(voices[0])->volume, 0.5f);
    // 0.5 from the source times 0.5 from the one-shot gives 0.25.
    EXPECT_FLOAT_EQ(device->Inspect(voices[1])->volume, 0.25f) << "one-shots scale the source volume";
    src->SetMute(true);
    EXPECT_FLOAT_EQ(device->Inspect(voices[0])->volume, 0.0f);
    EXPECT_FLOAT_EQ(device->Inspect(voices[1])->volume, 0.0f);
    // Volume is clamped to 1, so 7 reads back as 1.
    src->SetVolume(7.0f);
    EXPECT_FLOAT_EQ(src->Volume(), 1.0f);

    // The voice that remains is the source's own, which is kept for the next Play.
    src->Stop();
    EXPECT_EQ(device->VoiceCount(), 1) << "Stop ends one-shots too";
    src->PlayOneShot(Silence(0.1f));
    EXPECT_TRUE(src->IsPlaying()) << "a one-shot alone counts as playing";
    // Seven frames last about 0.117 s, which clears the 0.1 s one-shot. Six would end right on its
    // boundary, where rounding could decide the result.
    Step(7);
    EXPECT_FALSE(src->IsPlaying());
    EXPECT_EQ(device->VoiceCount(), 1) << "the finished one-shot's voice is freed";
}

TEST_F(AudioTest, DeactivatingStopsAndDestroyingFreesTheVoice) {
    auto* src = Source(Silence(3.0f));
    src->Play();
    Step(2);
    src->GetGameObject()->SetActive(false);
    EXPECT_FALSE(src->IsPlaying());
    src->GetGameObject()->SetActive(true);
    src->Play();
    // Stopping and playing again must not leave a second voice behind.
    EXPECT_EQ(device->VoiceCount(), 1);
    Object::Destroy(src->GetGameObject());
    // The count is read after one more frame, which gives the destroyed object time to go and
    // release its voice.
    Step();
    EXPECT_EQ(device->VoiceCount(), 0);
}

TEST_F(AudioTest, WithoutAnInstalledBackendTheBuiltInOneKeepsTime) {
    // Removing the fixture's device falls back to the built-in backend, which must keep the same
    // time and end the clip after 30 frames in total.
    Audio::SetBackend(nullptr);
    EXPECT_STREQ(Audio::Backend().Name(), "silent");
    auto* src = Source(Silence(0.5f));
    src->Play();
    Step(20);
    EXPECT_NEAR(src->Time(), 20 * dt, 1e-5f);
    Step(10);
    EXPECT_FALSE(src->IsPlaying());
}

TEST_F(AudioTest, ReplacingTheBackendSilencesOldSources) {
    auto* src = Source(Silence(3.0f));
    src->Play();
    Step(3);
    // The source's voice belonged to the old backend, so it must report not playing. The next Play
    // starts from zero on the new one, giving 3 * dt and not 6 * dt.
    Audio::SetBackend(std::make_unique<platform::NullAudio>());
    EXPECT_FALSE(src->IsPlaying());
    src->Play();
    Step(3);
    EXPECT_NEAR(src->Time(), 3 * dt, 1e-5f);
}

// ---------------------------------------------------------------- WAV

// A RIFF file written field by field, independent of the encoder under test.
struct WavBuilder {
    std::vector<uint8_t> bytes;
    // Copies exactly four characters without the terminator, which is why the "fmt " tag carries a
    // trailing space.
    void Tag(const char* t) { bytes.insert(bytes.end(), t, t + 4); }
    // WAV stores integers low byte first, so 16 becomes 16, 0, 0, 0.
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void U16(uint16_t v) {
        bytes.push_back(static_cast<uint8_t>(v));
        bytes.push_back(static_cast<uint8_t>(v >> 8));
    }
    // Lays out the RIFF header, the fmt chunk, an optional LIST chunk and an optional data chunk.
    // Format, channels and bits are written unchecked, so callers can describe files the decoder
    // has to refuse.
    static std::vector<uint8_t> Make(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits,
                                     const std::vector<uint8_t>& data, bool extraChunk = false, bool withData = true) {
        WavBuilder w;
        w.Tag("RIFF");
        w.U32(0); // patched below
        w.Tag("WAVE");
        w.Tag("fmt ");
        // The six fields that follow take 2 + 2 + 4 + 4 + 2 + 2 = 16 bytes.
        w.U32(16);
        w.U16(format);
        w.U16(channels);
        w.U32(rate);
        w.U32(rate * channels * bits / 8);
        w.U16(static_cast<uint16_t>(channels * bits / 8));
        w.U16(bits);
        if (extraChunk) { // odd-sized, so the pad byte must be skipped
            w.Tag("LIST");
            // The size counts the three letters but not the zero pad that follows. A reader that
            // forgets the pad looks for the next tag one byte too early.
            w.U32(3);
            w.bytes.insert(w.bytes.end(), {'a', 'b', 'c', 0});
        }
        if (withData) {
            w.Tag("data");
            w.U32(static_cast<uint32_t>(data.size()));
            w.bytes.insert(w.bytes.end(), data.begin(), data.end());
        }
        // The RIFF size leaves out the tag and the size field itself, hence the 8.
        uint32_t riff = static_cast<uint32_t>(w.bytes.size() - 8);
        std::memcpy(w.bytes.data() + 4, &riff, 4);
        return w.bytes;
    }
};

// Turns samples into low-byte-first pairs: 300 becomes 0x2c, 0x01 and -1 becomes 0xff, 0xff.
std::vector<uint8_t> Samples16(const std::vector<int16_t>& s) {
    std::vector<uint8_t> out;
    for (int16_t v : s) {
        auto u = static_cast<uint16_t>(v);
        out.push_back(static_cast<uint8_t>(u));
        out.push_back(static_cast<uint8_t>(u >> 8));
    }
    return out;
}

TEST(WavDecoder, ParsesGenerated16BitMono) {
    std::vector<int16_t> s(4000);
    // Steps of 37 from -32768 wrap past the top of the range twice within 4000 samples, so both
    // signs and varied low and high bytes are covered.
    for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<int16_t>(static_cast<int>(i * 37 % 65536) - 32768);
    auto bytes = WavBuilder::Make(1, 1, 8000, 16, Samples16(s), true);
    std::string error;
    auto clip = Wav::Decode("beep", bytes, &error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->Name(), "beep");
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_EQ(clip->Frequency(), 8000);
    EXPECT_EQ(clip->Samples(), 4000);
    EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
    EXPECT_EQ(clip->Pcm(), s);
}

TEST(WavDecoder, ParsesStereoAnd8Bit) {
    auto stereo = WavBuilder::Make(1, 2, 22050, 16, Samples16({1, -1, 300, -300, 32767, -32768}));
    std::string error;
    auto clip = Wav::Decode("s", stereo, &error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->Channels(), 2);
    // Samples counts frames per channel: six values over two channels make 3.
    EXPECT_EQ(clip->Samples(), 3);
    EXPECT_EQ(clip->Pcm(), (std::vector<int16_t>{1, -1, 300, -300, 32767, -32768}));

    // 8-bit WAV is unsigned around 128, so each byte becomes (b - 128) * 256. That maps 0 to
    // -32768, 128 to 0 and 255 to 32512.
    auto bytes8 = WavBuilder::Make(1, 1, 11025, 8, {0, 128, 255});
    auto clip8 = Wav::Decode("e", bytes8, &error);
    ASSERT_NE(clip8, nullptr) << error;
    EXPECT_EQ(clip8->Pcm(), (std::vector<int16_t>{-32768, 0, 32512}));
}

TEST(WavDecoder, EncoderOutputDecodesToTheSameSamples) {
    auto clip = AudioClip::FromPcm("x", 2, 44100, {5, -5, 1000, -1000});
    auto back = Wav::Decode("x", Wav::Encode16(*clip), nullptr);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Pcm(), clip->Pcm());
    EXPECT_EQ(back->Frequency(), 44100);
    EXPECT_EQ(back->Channels(), 2);
}

struct Garbage {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* fragment;
};
// GoogleTest finds this by argument type and prints the case name instead of dumping its bytes.
void PrintTo(const Garbage& c, std::ostream* os) { *os << c.name; }

class WavGarbage : public ::testing::TestWithParam<Garbage> {};

TEST_P(WavGarbage, IsRejectedWithAClearError) {
    std::string error;
    auto clip = Wav::Decode("junk", GetParam().bytes, &error);
    EXPECT_EQ(clip, nullptr);
    EXPECT_NE(error.find("'junk'"), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().fragment), std::string::npos) << error;
}

// The tags and sizes up to the fmt body take 20 bytes, so 30 leaves 10 of its 16.
std::vector<uint8_t> Truncated() {
    auto b = WavBuilder::Make(1, 1, 8000, 16, {});
    b.resize(30); // inside the fmt chunk
    return b;
}

INSTANTIATE_TEST_SUITE_P(
    Audio, WavGarbage,
    ::testing::Values(Garbage{"Empty", {}, "not a WAV file"},
                      Garbage{"RandomBytes", {0x13, 0x37, 0xde, 0xad, 0xbe, 0xef, 1, 2, 3, 4, 5, 6, 7, 8}, "not a WAV file"},
                      Garbage{"RiffButNotWave", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '}, "not a WAV file"},
                      Garbage{"FloatSamples", WavBuilder::Make(3, 1, 8000, 32, {0, 0, 0, 0}), "format tag 3"},
                      Garbage{"TwentyFourBit", WavBuilder::Make(1, 1, 8000, 24, {0, 0, 0}), "24 bits"},
                      Garbage{"SixChannels", WavBuilder::Make(1, 6, 8000, 16, {}), "channel count 6"},
                      Garbage{"NoDataChunk", WavBuilder::Make(1, 1, 8000, 16, {}, false, false), "no data chunk"},
                      Garbage{"TruncatedFmt", Truncated(), "truncated"}),
    [](const ::testing::TestParamInfo<Garbage>& info) { return info.param.name; });

TEST_F(AudioTest, LoadClipGoesThroughTheInstalledDecoder) {
    std::string error;
    auto clip = Audio::LoadClip("ok", WavBuilder::Make(1, 1, 1000, 16, Samples16(std::vector<int16_t>(250))), &error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_FLOAT_EQ(clip->Length(), 0.25f);
    // The same error string is reused, so each failure is matched on its own text and an earlier
    // message cannot satisfy a later check.
    std::vector<uint8_t> junk{1, 2, 3};
    EXPECT_EQ(Audio::LoadClip("bad", junk, &error), nullptr);
    EXPECT_NE(error.find("not a WAV file"), std::string::npos);
    EXPECT_EQ(Audio::LoadClipFile("/nonexistent/x.wav", &error), nullptr);
    EXPECT_NE(error.find("cannot open"), std::string::npos);
}

// The SDL_mixer backend against SDL's dummy driver: no sound card needed, but decoding and
// voice bookkeeping go through the real mixer.
TEST(SdlAudioBackend, DecodesThroughTheMixerAndRejectsGarbage) {
    // Must be set before Open, since SDL picks its driver when audio is initialised.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    platform::SdlAudio sdl(22050, 2, 512);
    if (!sdl.Open()) GTEST_SKIP() << "SDL audio could not open even the dummy driver";
    std::vector<int16_t> s(11025);
    std::string error;
    auto clip = sdl.Decode("half", WavBuilder::Make(1, 1, 22050, 16, Samples16(s)), &error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_NEAR(clip->Length(), 0.5f, 0.01f);
    // The decoded audio lives behind a handle belonging to this backend, not as PCM in the clip.
    EXPECT_FALSE(clip->HasPcm());
    EXPECT_NE(clip->BackendHandle(&sdl), nullptr);

    std::vector<uint8_t> junk(64, 0x5a);
    EXPECT_EQ(sdl.Decode("junk", junk, &error), nullptr);
    EXPECT_NE(error.find("'junk'"), std::string::npos) << error;

    auto v = sdl.CreateVoice();
    sdl.SetClip(v, clip);
    sdl.Play(v, 0.25f);
    EXPECT_TRUE(sdl.IsPlaying(v));
    // Play takes a start offset in seconds, and the position read straight afterwards should still
    // be there.
    EXPECT_NEAR(sdl.Position(v), 0.25f, 1e-3f);
    sdl.Pause(v);
    EXPECT_FALSE(sdl.IsPlaying(v));
    sdl.Resume(v);
    EXPECT_TRUE(sdl.IsPlaying(v));
    sdl.Stop(v);
    EXPECT_FALSE(sdl.IsPlaying(v));
    EXPECT_FLOAT_EQ(sdl.Position(v), 0.0f);
    // A PCM clip from elsewhere is handed to the mixer too.
    auto pcm = AudioClip::FromPcm("pcm", 1, 8000, std::vector<int16_t>(800));
    sdl.SetClip(v, pcm);
    sdl.Play(v, 0.0f);
    EXPECT_TRUE(sdl.IsPlaying(v));
    // FromPcm built this clip from plain samples at 8000 Hz, and by now it also carries a handle
    // for this backend.
    EXPECT_NE(pcm->BackendHandle(&sdl), nullptr);
    sdl.DestroyVoice(v);
    sdl.Close();
}

} // namespace
