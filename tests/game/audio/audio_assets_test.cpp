/*
 * Checks the effect files on disk against the names in AudioManager::SENameList. Each file is
 * loaded through Resources and decoded by Wav, and its header is also parsed here from the raw
 * bytes, so the two readings can be compared. The decoded samples are then measured for length,
 * loudness, peak and quiet ends. A final test looks at the set as a whole: count, total size and
 * duplicates.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "engine/audio/AudioClip.h"
#include "engine/audio/Wav.h"
#include "engine/resources/Resources.h"
#include "game/audio/AudioManager.h"
#include "support/EngineTest.h"

// The shipped effect files: each key of the game's table must load and be a sound worth hearing.

namespace {

struct WavHeader {
    bool ok = false;
    int formatTag = 0;
    int channels = 0;
    int rate = 0;
    int bits = 0;
    uint32_t dataBytes = 0;
};

// Built from single bytes in little-endian order, so the result depends on neither the host's byte
// order nor the alignment of the pointer. Widening comes first, as a top byte of 128 or more would
// not fit a signed int once shifted by 24.
uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
int U16(const uint8_t* p) { return p[0] | p[1] << 8; }

// Read independently of the engine's decoder, so a lenient decoder cannot hide a bad file.
WavHeader ReadHeader(const std::vector<uint8_t>& b) {
    WavHeader h;
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) return h;
    bool fmt = false, data = false;
    // A chunk is a four-byte id, a four-byte length and then the payload. Chunks with other ids
    // are stepped over, so fmt and data need not be neighbours.
    for (size_t pos = 12; pos + 8 <= b.size();) {
        uint32_t len = U32(&b[pos + 4]);
        // The last field read, the bit depth, ends 24 bytes after the chunk start: the 8-byte
        // chunk header plus the 16 bytes required here.
        if (std::memcmp(&b[pos], "fmt ", 4) == 0 && len >= 16 && pos + 8 + len <= b.size()) {
            h.formatTag = U16(&b[pos + 8]);
            h.channels = U16(&b[pos + 10]);
            h.rate = static_cast<int>(U32(&b[pos + 12]));
            h.bits = U16(&b[pos + 22]);
            fmt = true;
        } else if (std::memcmp(&b[pos], "data", 4) == 0) {
            h.dataBytes = len;
            // A length that runs past the end of the file leaves this false, so a truncated file
            // is not reported as ok.
            data = pos + 8 + len <= b.size();
        }
        // Chunks are padded to an even length that the length field does not count: a 5-byte
        // payload advances by 8 + 5 + 1 = 14.
        pos += 8 + len + (len & 1);
    }
    h.ok = fmt && data;
    return h;
}

// A file that cannot be opened gives an empty vector, which ReadHeader rejects by its size check.
std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class AudioAssets : public cstest::EngineTest, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Resources::SetRoot(CS_ASSETS_DIR);
        engine::Resources::SetAudioDecoder([](const std::vector<uint8_t>& bytes, const std::string& name,
                                              std::string& error) -> std::shared_ptr<void> {
            return engine::Wav::Decode(name, bytes, &error);
        });
    }
    void TearDown() override {
        // The decoder is shared by the whole process, so it is removed before another test can
        // inherit it.
        engine::Resources::SetAudioDecoder(nullptr);
        EngineTest::TearDown();
    }
};

TEST_P(AudioAssets, LoadsAndIsAShortCleanMonoClip) {
    const std::string& name = GetParam();
    const std::string path = AudioManager::SEPath + name;
    auto clip = engine::Resources::LoadAudio<engine::AudioClip>(path);
    ASSERT_NE(clip, nullptr) << path;
    EXPECT_EQ(clip->Name(), name);

    WavHeader h = ReadHeader(ReadFile(std::string(CS_ASSETS_DIR) + "/" + path + ".wav"));
    ASSERT_TRUE(h.ok) << "not a RIFF/WAVE file with fmt and data chunks";
    EXPECT_EQ(h.formatTag, 1) << "PCM";
    EXPECT_EQ(h.channels, 1);
    EXPECT_EQ(h.rate, 22050);
    EXPECT_EQ(h.bits, 16);
    // A mono 16-bit sample takes two bytes: half a second at 22050 Hz is 11025 samples and 22050
    // bytes.
    EXPECT_EQ(static_cast<int64_t>(h.dataBytes), clip->Samples() * 2);

    EXPECT_GE(clip->Length(), 0.1f);
    EXPECT_LE(clip->Length(), 1.5f);

    ASSERT_TRUE(clip->HasPcm());
    const auto& pcm = clip->Pcm();
    int peak = 0;
    double energy = 0.0;
    for (int16_t s : pcm) {
        // Widened before abs, because -32768 has no positive counterpart in 16 bits.
        peak = std::max(peak, std::abs(static_cast<int>(s)));
        energy += static_cast<double>(s) * s;
    }
    // Decibels relative to full scale, 32768. A peak of 16384 is about -6 dB and passes, and the
    // -3 dB limit lies near 23200. The RMS floor of -35 dB is about 583.
    const double rmsDb = 20.0 * std::log10(std::sqrt(energy / static_cast<double>(pcm.size())) / 32768.0);
    const double peakDb = 20.0 * std::log10(peak / 32768.0);
    EXPECT_GT(rmsDb, -35.0) << "effectively silent";
    EXPECT_LE(peakDb, -3.0) << "too close to full scale";
    // Effects start and end at rest, so they never click when cut in or out.
    EXPECT_LE(std::abs(static_cast<int>(pcm.front())), 64);
    EXPECT_LE(std::abs(static_cast<int>(pcm.back())), 64);
}

std::vector<std::string> TableNames() {
    std::vector<std::string> names;
    for (const auto& [key, name] : AudioManager::SENameList) names.push_back(name);
    return names;
}

// The file name itself becomes the test name, so it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Audio, AudioAssets, ::testing::ValuesIn(TableNames()),
                         [](const auto& info) { return info.param; });

TEST(AudioAssetTable, NamesNineDistinctEffectFilesThatFitTheSizeBudget) {
    auto names = TableNames();
    ASSERT_EQ(names.size(), 9u);
    // adjacent_find sees only neighbours, so equal names must first be sorted together.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
    size_t total = 0;
    std::vector<std::vector<uint8_t>> contents;
    for (const auto& n : names) {
        contents.push_back(ReadFile(std::string(CS_ASSETS_DIR) + "/Sound/SE/" + n + ".wav"));
        total += contents.back().size();
    }
    // At 44100 bytes per second, 400 KiB holds a little over nine seconds of sound for the nine
    // files together.
    EXPECT_LT(total, 400u * 1024u);
    // Compares whole files pair by pair, which catches one sound saved under two names. Two
    // unreadable files would also fail here, since both read as empty.
    for (size_t i = 0; i < contents.size(); ++i)
        for (size_t j = i + 1; j < contents.size(); ++j) EXPECT_NE(contents[i], contents[j]) << names[i] << " vs " << names[j];
}

} // namespace
