/*
 * Turns Ogg Vorbis bytes already in memory into an AudioClip by giving libvorbisfile read, seek
 * and tell callbacks over the byte span. Decode checks the page tag, opens the stream, then checks
 * stream count, format and length before it either returns a clip built from those figures or
 * fills one buffer with samples. The callbacks share a Memory cursor, which has to outlive the
 * open stream. Failures go through Fail, so the caller gets nullptr and a message that starts with
 * the clip's name.
 */
#include "engine/audio/OggVorbis.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>
#include <vorbis/vorbisfile.h>

namespace engine {

namespace {

// libvorbisfile reads through callbacks; this one serves the bytes already in memory and lets
// it seek, which it needs to find the stream's length at the end.
struct Memory {
    std::span<const uint8_t> bytes;
    size_t pos = 0;
};

// Follows fread: only whole items are copied and the count returned is items, not bytes. With 10
// bytes left and size 4 it copies 8 bytes and returns 2; at the end it returns 0. The subtraction
// cannot wrap because SeekMem never lets pos go past the end.
size_t ReadMem(void* ptr, size_t size, size_t count, void* source) {
    auto* m = static_cast<Memory*>(source);
    if (size == 0) return 0;
    const size_t items = std::min(count, (m->bytes.size() - m->pos) / size);
    std::memcpy(ptr, m->bytes.data() + m->pos, items * size);
    m->pos += items * size;
    return items;
}

// An unknown whence gives base -1 and is refused. The end itself is a valid target, so SEEK_END
// with offset 0 on 1000 bytes sets pos to 1000. A refused seek leaves pos where it was.
int SeekMem(void* source, ogg_int64_t offset, int whence) {
    auto* m = static_cast<Memory*>(source);
    ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(m->pos)
                       : whence == SEEK_END ? static_cast<ogg_int64_t>(m->bytes.size())
                                            : -1;
    if (base < 0) return -1;
    const ogg_int64_t to = base + offset;
    if (to < 0 || to > static_cast<ogg_int64_t>(m->bytes.size())) return -1;
    m->pos = static_cast<size_t>(to);
    return 0;
}

long TellMem(void* source) { return static_cast<long>(static_cast<Memory*>(source)->pos); }

std::shared_ptr<AudioClip> Fail(std::string* error, const std::string& name, const std::string& msg) {
    if (error) *error = "'" + name + "': " + msg;
    return nullptr;
}

std::string OpenError(int code) {
    switch (code) {
        case OV_ENOTVORBIS: return "not Vorbis audio";
        case OV_EBADHEADER: return "damaged Vorbis header";
        case OV_EVERSION: return "unsupported Vorbis version";
        case OV_EREAD: return "read error";
        default: return "not a readable Ogg Vorbis stream (" + std::to_string(code) + ")";
    }
}

// Closes the stream on every way out.
struct File {
    OggVorbis_File vf;
    // Set only after a successful open, so the destructor never hands ov_clear a vf that was not
    // opened.
    bool open = false;
    ~File() {
        if (open) ov_clear(&vf);
    }
};

} // namespace

bool OggVorbis::LooksLikeOgg(std::span<const uint8_t> b) { return b.size() >= 4 && std::memcmp(b.data(), "OggS", 4) == 0; }

std::shared_ptr<AudioClip> OggVorbis::Decode(const std::string& name, std::span<const uint8_t> bytes,
                                             std::string* error, Read read) {
    if (!LooksLikeOgg(bytes)) return Fail(error, name, "not an Ogg file (no OggS page)");
    // Declared before file so that it is destroyed after it: ov_clear runs while the cursor still
    // exists.
    Memory mem{bytes, 0};
    File file;
    // The null entry is the close callback: the bytes belong to the caller, so there is nothing to
    // close.
    const ov_callbacks callbacks{ReadMem, SeekMem, nullptr, TellMem};
    if (int code = ov_open_callbacks(&mem, &file.vf, nullptr, 0, callbacks); code != 0)
        return Fail(error, name, OpenError(code));
    file.open = true;
    // One logical stream only: a chained file would change format part-way.
    if (ov_streams(&file.vf) != 1) return Fail(error, name, "chained Ogg streams are not supported");
    const vorbis_info* info = ov_info(&file.vf, 0);
    if (!info || info->channels < 1 || info->channels > 2 || info->rate <= 0)
        return Fail(error, name, "unsupported channel count or rate");
    // Counted per channel, and negative when the library cannot tell the length.
    const ogg_int64_t frames = ov_pcm_total(&file.vf, 0);
    if (frames <= 0) return Fail(error, name, "no audio, or a length that cannot be read");
    const int channels = info->channels;
    const int rate = static_cast<int>(info->rate);
    if (read == Read::LengthOnly) return std::make_shared<AudioClip>(name, channels, rate, frames);

    // One second of stereo at 44100 Hz is 44100 frames, so 88200 samples and 176400 bytes wanted.
    std::vector<int16_t> pcm(static_cast<size_t>(frames) * static_cast<size_t>(channels));
    size_t filled = 0;
    const size_t bytesWanted = pcm.size() * sizeof(int16_t);
    while (filled < bytesWanted) {
        int section = 0;
        // ov_read returns a byte count that is often smaller than the request, hence the loop. The
        // 65536 cap keeps the size within int, and 0, 2, 1 ask for little-endian, 16-bit, signed
        // samples.
        long got = ov_read(&file.vf, reinterpret_cast<char*>(pcm.data()) + filled,
                           static_cast<int>(std::min<size_t>(bytesWanted - filled, 1 << 16)), 0, 2, 1, &section);
        if (got == OV_HOLE) continue; // a gap in the data: the decoder carries on after it
        if (got < 0) return Fail(error, name, "damaged audio data (" + std::to_string(got) + ")");
        if (got == 0) break;
        filled += static_cast<size_t>(got);
    }
    // Without this test an early end would give a clip whose tail is the zeros the vector started
    // with.
    if (filled != bytesWanted) return Fail(error, name, "the stream ends before its stated length");
    return AudioClip::FromPcm(name, channels, rate, std::move(pcm));
}

} // namespace engine
