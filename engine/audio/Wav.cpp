/*
 * Reads WAV bytes into a 16-bit AudioClip and writes a clip back out as a WAV file. Decode walks
 * the chunks after the 12-byte header, takes the format from the fmt chunk, and returns at the
 * first data chunk; other chunks are skipped. Encode16 emits a fixed 44-byte header followed by
 * the samples. Both directions assemble values byte by byte in little-endian order, so the result
 * does not depend on the machine's byte order.
 */
#include "engine/audio/Wav.h"

#include <cstring>

namespace engine {

namespace {

// Each byte is widened to unsigned before the shift; a plain int would overflow when the top byte
// is 128 or more.
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

std::shared_ptr<AudioClip> Fail(std::string* error, const std::string& name, const std::string& msg) {
    if (error) *error = "'" + name + "': " + msg;
    return nullptr;
}

} // namespace

// Bytes 4 to 7, the RIFF size, are not checked, so a file with a wrong overall size is still
// accepted.
bool Wav::LooksLikeWav(std::span<const uint8_t> b) {
    return b.size() >= 12 && std::memcmp(b.data(), "RIFF", 4) == 0 && std::memcmp(b.data() + 8, "WAVE", 4) == 0;
}

std::shared_ptr<AudioClip> Wav::Decode(const std::string& name, std::span<const uint8_t> bytes, std::string* error) {
    if (!LooksLikeWav(bytes)) return Fail(error, name, "not a WAV file (no RIFF/WAVE header)");
    const uint8_t* base = bytes.data();
    size_t size = bytes.size();
    size_t pos = 12;
    bool haveFmt = false;
    int channels = 0, rate = 0, bits = 0;
    // A chunk header takes 8 bytes, so fewer than that left over ends the walk. It also keeps size
    // - body below from wrapping.
    while (pos + 8 <= size) {
        const uint8_t* chunk = base + pos;
        uint32_t len = U32(chunk + 4);
        size_t body = pos + 8;
        size_t available = size - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The fields read below end at byte 16 of the chunk.
            if (len < 16) return Fail(error, name, "fmt chunk is too short");
            if (len > available) return Fail(error, name, "fmt chunk is truncated");
            const uint8_t* f = base + body;
            uint16_t tag = U16(f);
            if (tag == 0xFFFE) { // extensible: the real format is the sub-format GUID's first two bytes
                if (len < 40) return Fail(error, name, "extensible fmt chunk is too short");
                tag = U16(f + 24);
            }
            if (tag != 1)
                return Fail(error, name, "unsupported WAV encoding (format tag " + std::to_string(tag) +
                                             "); only PCM is supported");
            channels = U16(f + 2);
            rate = static_cast<int>(U32(f + 4));
            bits = U16(f + 14);
            if (channels != 1 && channels != 2)
                return Fail(error, name, "unsupported channel count " + std::to_string(channels));
            if (bits != 8 && bits != 16)
                return Fail(error, name, "unsupported sample size " + std::to_string(bits) + " bits");
            // A rate of 2^31 or more turns negative in the cast to int and is refused here as
            // well.
            if (rate <= 0) return Fail(error, name, "sample rate is 0");
            haveFmt = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // Without a format, frameBytes below would be 0 and the division would fail.
            if (!haveFmt) return Fail(error, name, "data chunk comes before the fmt chunk");
            // Streaming writers leave the size unset or too large: take what is there.
            size_t dataLen = std::min<size_t>(len, available);
            size_t frameBytes = static_cast<size_t>(channels) * static_cast<size_t>(bits / 8);
            // Rounds down to whole frames: 10 bytes of 16-bit stereo have frameBytes 4, giving 2
            // frames and 4 samples, and the last 2 bytes are dropped.
            size_t frames = dataLen / frameBytes;
            std::vector<int16_t> pcm(frames * static_cast<size_t>(channels));
            const uint8_t* d = base + body;
            if (bits == 16) {
                for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<int16_t>(U16(d + 2 * i));
            } else {
                // Unsigned 8-bit has its silence at 128, so 0 becomes -32768, 128 becomes 0 and
                // 255 becomes 32512.
                for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<int16_t>((d[i] - 128) * 256);
            }
            return AudioClip::FromPcm(name, channels, rate, std::move(pcm));
        }
        // Chunks are padded to an even size.
        size_t next = body + static_cast<size_t>(len) + (len & 1u);
        // A huge length can wrap size_t where that is 32 bits wide; stopping unless the position
        // moves forward rules out an endless loop.
        if (next <= pos) break;
        pos = next;
    }
    return Fail(error, name, haveFmt ? "no data chunk" : "no fmt chunk");
}

// The sizes must agree with the bytes pushed. The RIFF size leaves out its own tag and size field,
// so it is 44 - 8 = 36 plus the data.
std::vector<uint8_t> Wav::Encode16(const AudioClip& clip) {
    const auto& pcm = clip.Pcm();
    uint32_t dataBytes = static_cast<uint32_t>(pcm.size() * 2);
    auto channels = static_cast<uint16_t>(clip.Channels());
    auto rate = static_cast<uint32_t>(clip.Frequency());
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, channels);
    Put32(out, rate);
    // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
    Put32(out, rate * channels * 2u);
    Put16(out, static_cast<uint16_t>(channels * 2));
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    // The cast keeps the bit pattern, so -2 is stored as FE FF and Decode reads back -2.
    for (int16_t s : pcm) Put16(out, static_cast<uint16_t>(s));
    return out;
}

} // namespace engine
