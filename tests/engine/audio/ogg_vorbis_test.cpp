/*
 * Checks Ogg Vorbis reading on the music the game ships, both directly through the decoder and
 * through LoadClip on several backends. The direct tests compare two ways of reading, one that
 * finds the length alone and one that decodes the samples, and expect them to agree on intact,
 * shortened and damaged input. Damaged files are made by altering the real one, so the tests
 * depend on that asset being present.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/OggVorbis.h"
#include "platform/headless/NullAudio.h"
#include "platform/sdl/SdlAudio.h"

using engine::OggVorbis;

namespace {

// Reads the whole file as raw bytes. A file that cannot be opened yields an empty vector rather
// than an error, so callers need to check for that.
std::vector<uint8_t> Music() {
    std::ifstream in(std::filesystem::path(CS_ASSETS_DIR) / "Sound/BGM/bgm.ogg", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every backend that keeps time must agree on how long the music is, or loops and kept places
// drift between a headless run and a window.
struct BackendCase {
    const char* name;
    std::function<std::unique_ptr<engine::AudioBackend>()> make; // nullptr: the built-in one
};
void PrintTo(const BackendCase& c, std::ostream* os) { *os << c.name; }

// The backend outlives a single test, so each case puts the built-in one back when it ends.
class OggBackends : public ::testing::TestWithParam<BackendCase> {
protected:
    void TearDown() override { engine::Audio::SetBackend(nullptr); }
};

// Installs the case's backend, loads the music through it and compares the length with a direct
// decode of the same bytes.
TEST_P(OggBackends, ReadTheShippedMusicsLength) {
    const auto& c = GetParam();
    if (c.make) {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // A backend that cannot open on this machine skips its case instead of failing it.
        if (!engine::Audio::SetBackend(c.make())) GTEST_SKIP() << c.name << " could not open";
    } else {
        engine::Audio::SetBackend(nullptr);
    }
    const auto bytes = Music();
    ASSERT_FALSE(bytes.empty());
    std::string error;
    auto clip = engine::Audio::LoadClip("bgm", bytes, &error);
    ASSERT_NE(clip, nullptr) << error;
    auto reference = OggVorbis::Decode("bgm", bytes, &error);
    ASSERT_NE(reference, nullptr) << error;
    // This floor keeps two equally wrong short lengths, such as zero, from passing the comparison
    // below.
    EXPECT_GE(reference->Length(), 60.0f);
    // The mixer converts to its device rate; a frame either way is all it may differ by.
    EXPECT_NEAR(clip->Length(), reference->Length(), 1.0f / 22050.0f + 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Audio, OggBackends,
    ::testing::Values(BackendCase{"builtin", nullptr},
                      BackendCase{"null", [] { return std::make_unique<platform::NullAudio>(); }},
                      BackendCase{"sdl", [] { return std::make_unique<platform::SdlAudio>(22050, 2, 512); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OggVorbisDecoder, TheLengthFromTheHeadersMatchesTheDecodedSamples) {
    const auto bytes = Music();
    std::string error;
    auto header = OggVorbis::Decode("bgm", bytes, &error, OggVorbis::Read::LengthOnly);
    auto full = OggVorbis::Decode("bgm", bytes, &error, OggVorbis::Read::Samples);
    ASSERT_NE(header, nullptr) << error;
    ASSERT_NE(full, nullptr) << error;
    EXPECT_FALSE(header->HasPcm());
    EXPECT_EQ(header->Samples(), full->Samples());
    // Samples counts per channel while the PCM vector interleaves the channels, so a stereo clip
    // holds twice as many values as samples.
    EXPECT_EQ(full->Pcm().size(), static_cast<size_t>(full->Samples() * full->Channels()));
    EXPECT_EQ(header->Name(), "bgm");
}

TEST(OggVorbisDecoder, ACutShortFileReadsAsTheAudioItStillHolds) {
    auto bytes = Music();
    const auto whole = OggVorbis::Decode("bgm", bytes, nullptr);
    ASSERT_NE(whole, nullptr);
    // Cutting at half the bytes can fall in the middle of a page, and what comes before it must
    // still be readable.
    bytes.resize(bytes.size() / 2);
    std::string error;
    auto header = OggVorbis::Decode("half", bytes, &error);
    auto full = OggVorbis::Decode("half", bytes, &error, OggVorbis::Read::Samples);
    ASSERT_NE(header, nullptr) << error;
    ASSERT_NE(full, nullptr) << error;
    // Half the bytes need not hold half the playing time, because Vorbis bitrate can vary. The
    // bounds are therefore wide, but they still rule out reporting the full length.
    EXPECT_GT(header->Length(), whole->Length() * 0.3f);
    EXPECT_LT(header->Length(), whole->Length() * 0.7f);
    // The quick read must count just the audio that is left, exactly as the full decode does.
    EXPECT_EQ(header->Samples(), full->Samples());
}

// The bytes come from a function so that the music is read when a test runs, not while the suite
// is being registered.
struct GarbageCase {
    const char* name;
    std::function<std::vector<uint8_t>()> bytes;
    const char* expected; // a fragment of the message
};
void PrintTo(const GarbageCase& c, std::ostream* os) { *os << c.name; }

class OggGarbage : public ::testing::TestWithParam<GarbageCase> {};

TEST_P(OggGarbage, IsRefusedWithTheNameAndAReason) {
    const auto bytes = GetParam().bytes();
    // Both reading modes must refuse the input, each with a fresh error string so that one message
    // cannot stand in for the other.
    for (auto read : {OggVorbis::Read::LengthOnly, OggVorbis::Read::Samples}) {
        std::string error;
        EXPECT_EQ(OggVorbis::Decode("clip", bytes, &error, read), nullptr);
        EXPECT_NE(error.find("'clip'"), std::string::npos) << error;
        EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
    }
}

// Cases expecting just "'clip': " leave the reason open and require only that the message starts
// its explanation after the clip's name.
INSTANTIATE_TEST_SUITE_P(
    Audio, OggGarbage,
    ::testing::Values(
        GarbageCase{"Empty", [] { return std::vector<uint8_t>{}; }, "not an Ogg file"},
        GarbageCase{"Wav", [] { return std::vector<uint8_t>{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}; },
                    "not an Ogg file"},
        GarbageCase{"OggMagicThenZeros",
                    [] {
                        // The right first four bytes get past a check of the magic alone, so the
                        // refusal has to come from parsing the page.
                        std::vector<uint8_t> b(4096, 0);
                        b[0] = 'O', b[1] = 'g', b[2] = 'g', b[3] = 'S';
                        return b;
                    },
                    "'clip': "},
        GarbageCase{"HeadersCutShort",
                    [] {
                        auto b = Music();
                        // Keeps the start of a genuine file but ends it before the Vorbis headers
                        // are complete.
                        b.resize(200);
                        return b;
                    },
                    "'clip': "},
        GarbageCase{"NotVorbisInside",
                    [] {
                        // Changes the signature to "Xorbis" inside a page that is otherwise
                        // genuine Ogg. The page checksum no longer matches either, so the refusal
                        // may come from either check.
                        auto b = Music();
                        // The identification packet's "vorbis" signature on the first page.
                        for (size_t i = 0; i + 6 < 100; ++i)
                            if (std::string(b.begin() + long(i), b.begin() + long(i) + 6) == "vorbis") b[i] = 'X';
                        return b;
                    },
                    "'clip': "}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
