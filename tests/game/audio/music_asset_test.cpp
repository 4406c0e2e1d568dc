#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <numeric>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "engine/audio/AudioClip.h"
#include "engine/audio/OggVorbis.h"
#include "engine/resources/Resources.h"
#include "game/audio/AudioManager.h"
#include "support/TempDir.h"

// The shipped music loop: compressed, long enough not to wear, comfortable to hear, in key, and
// without a seam where it wraps. Checked on the decoded file, as a player hears it.

namespace {

std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

double Db(double amplitude) { return 20.0 * std::log10(amplitude); }

class MusicLoop : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        path = std::filesystem::path(CS_ASSETS_DIR) / (AudioManager::BGMPath + MusicName() + ".ogg");
        bytes = ReadFile(path);
        std::string error;
        clip = engine::OggVorbis::Decode(MusicName(), bytes, &error, engine::OggVorbis::Read::Samples);
        ASSERT_NE(clip, nullptr) << error;
        samples.reserve(clip->Pcm().size());
        for (int16_t s : clip->Pcm()) samples.push_back(s / 32768.0);
    }
    static void TearDownTestSuite() {
        clip.reset();
        samples.clear();
        bytes.clear();
    }
    static std::string MusicName() { return AudioManager::BGMNameList.at(AudioManager::BGM::Classroom); }
    static double Rms(size_t from, size_t count) {
        double e = 0.0;
        for (size_t i = from; i < from + count; ++i) e += samples[i] * samples[i];
        return std::sqrt(e / static_cast<double>(count));
    }

    static inline std::filesystem::path path;
    static inline std::vector<uint8_t> bytes;
    static inline std::shared_ptr<engine::AudioClip> clip;
    static inline std::vector<double> samples;
};

TEST_F(MusicLoop, ShipsAsOggVorbisAtAModestBitrate) {
    engine::Resources::SetRoot(CS_ASSETS_DIR);
    EXPECT_EQ(engine::Resources::FileName(AudioManager::BGMPath + MusicName(), engine::ResourceKind::Audio),
              AudioManager::BGMPath + MusicName() + ".ogg");
    for (const char* folder : {"Sound/BGM/", "Sound/SE/"})
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(CS_ASSETS_DIR) / (folder + MusicName() + ".wav")))
            << "a raw copy of the music is shipped in " << folder;
    ASSERT_GE(bytes.size(), 64u);
    EXPECT_TRUE(engine::OggVorbis::LooksLikeOgg(bytes));
    const std::string head(bytes.begin(), bytes.begin() + 64);
    EXPECT_NE(head.find("\x01vorbis"), std::string::npos) << "the first packet is not a Vorbis header";
    EXPECT_LT(bytes.size(), 256u * 1024u);
    EXPECT_LT(static_cast<double>(bytes.size()) * 8.0 / clip->Length(), 48000.0) << "bits per second";
}

TEST_F(MusicLoop, IsAMonoLoopOfOneToOneAndAHalfMinutes) {
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_EQ(clip->Frequency(), 22050);
    EXPECT_GE(clip->Length(), 60.0f);
    EXPECT_LE(clip->Length(), 90.0f);
    // The headless device reads the length without decoding; it must agree with the samples.
    std::string error;
    auto header = engine::OggVorbis::Decode(MusicName(), bytes, &error);
    ASSERT_NE(header, nullptr) << error;
    EXPECT_FALSE(header->HasPcm());
    EXPECT_EQ(header->Samples(), clip->Samples());
}

TEST_F(MusicLoop, PlaysAtAComfortableLevelThroughout) {
    double peak = 0.0;
    for (double s : samples) peak = std::max(peak, std::fabs(s));
    EXPECT_LE(Db(peak), -2.0) << "too close to full scale";
    const double rms = Db(Rms(0, samples.size()));
    EXPECT_GT(rms, -24.0);
    EXPECT_LT(rms, -10.0);
    // No second of it drops out or jumps out: every second sits within 6 dB of the whole.
    const size_t second = static_cast<size_t>(clip->Frequency());
    for (size_t at = 0; at + second <= samples.size(); at += second) {
        const double part = Db(Rms(at, second));
        EXPECT_NEAR(part, rms, 6.0) << "second " << at / second;
    }
}

TEST_F(MusicLoop, WrapsWithoutASeam) {
    // The step from the last sample to the first is no bigger than the steps inside the music.
    std::vector<double> steps;
    steps.reserve(samples.size());
    for (size_t i = 1; i < samples.size(); ++i) steps.push_back(std::fabs(samples[i] - samples[i - 1]));
    std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() * 999 / 1000), steps.end());
    const double usual = steps[steps.size() * 999 / 1000];
    EXPECT_LE(std::fabs(samples.front() - samples.back()), usual);
    // And it does not fade out and in around the wrap: the half seconds either side are as loud
    // as the music at large.
    const size_t half = static_cast<size_t>(clip->Frequency() / 2);
    const double whole = Db(Rms(0, samples.size()));
    EXPECT_NEAR(Db(Rms(samples.size() - half, half)), whole, 6.0);
    EXPECT_NEAR(Db(Rms(0, half)), whole, 6.0);
}

TEST_F(MusicLoop, IsMellowNotHarsh) {
    // The mean-square slope against the mean square gives the signal's effective frequency:
    // for a sine at f it is (2 sin(pi f / rate))^2.
    double slope = 0.0, level = 0.0;
    for (size_t i = 1; i < samples.size(); ++i) {
        const double d = samples[i] - samples[i - 1];
        slope += d * d;
        level += samples[i] * samples[i];
    }
    const double effective = clip->Frequency() / M_PI * std::asin(std::sqrt(slope / level) / 2.0);
    EXPECT_LT(effective, 2000.0) << "Hz";
    EXPECT_GT(effective, 150.0) << "Hz: a muffled drone";
}

TEST_F(MusicLoop, StaysInItsKey) {
    // Energy at each tempered pitch from C3 to C7, by pitch class: Goertzel filters over frames
    // of 0.37 s (fine enough to part semitones at C3), summed over the loop.
    std::vector<double> chroma(12, 0.0);
    const double rate = clip->Frequency();
    const size_t frame = 8192;
    for (int midi = 48; midi <= 96; ++midi) {
        const double f = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
        const double c = 2.0 * std::cos(2.0 * M_PI * f / rate);
        for (size_t at = 0; at + frame <= samples.size(); at += frame) {
            double s1 = 0.0, s2 = 0.0;
            for (size_t i = at; i < at + frame; ++i) {
                const double s0 = samples[i] + c * s1 - s2;
                s2 = s1;
                s1 = s0;
            }
            chroma[static_cast<size_t>(midi % 12)] += s1 * s1 + s2 * s2 - c * s1 * s2;
        }
    }
    const double total = std::accumulate(chroma.begin(), chroma.end(), 0.0);
    double inScale = 0.0;
    for (int pc : {0, 2, 4, 5, 7, 9, 11}) inScale += chroma[static_cast<size_t>(pc)]; // C major
    EXPECT_GT(inScale / total, 0.95);
    // And it is more than a drone: no pitch class holds half of it.
    EXPECT_LT(*std::max_element(chroma.begin(), chroma.end()) / total, 0.5);
}

TEST_F(MusicLoop, TheToolWritesTheShippedFileAgainByteForByte) {
    const std::filesystem::path dir = cstest::TempDir("music");
    ASSERT_FALSE(dir.empty());
    const std::filesystem::path out = dir / "bgm.ogg";
    const std::string command = std::string(CS_MAKE_MUSIC) + " " + out.string() + " >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const auto made = ReadFile(out);
    EXPECT_EQ(made.size(), bytes.size());
    EXPECT_TRUE(made == bytes) << "the shipped music is not what tools/make_music.cpp composes";
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

} // namespace
