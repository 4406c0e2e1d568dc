// Composes the classroom's music loop and writes it as Ogg Vorbis (and, on request, as WAV).
//
//     make_music OUT.ogg [--wav OUT.wav]
//
// 28 bars at 96 bpm (70 s), C major: an arpeggiated electric piano over a soft pad and a
// round bass, a bell-like melody with a quiet echo, and a light shaker in the middle sections.
// Everything is written into a circular buffer (a tail that runs past the end sounds at the
// start; the echo and the tone filter run until they repeat), so the loop has no seam. A fixed
// seed and a fixed Ogg serial number make the file come out the same on every run.
//
// 22050 Hz mono at Vorbis quality 0.3 (about 21 kbit/s) keeps the file under 200 KB.

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int RATE = 22050;
constexpr double BPM = 96.0;
constexpr double BEAT = 60.0 / BPM;
constexpr int BARS = 28;
constexpr double TWO_PI = 6.283185307179586;
constexpr double PEAK = 0.70; // -3.1 dBFS
constexpr float QUALITY = 0.3f;
constexpr int OGG_SERIAL = 0x43530001;

using Buffer = std::vector<double>;

int Samples(double seconds) { return static_cast<int>(std::lround(seconds * RATE)); }
int BeatSample(double beat) { return Samples(beat * BEAT); }
double Hz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// xorshift32: the same numbers on every platform and standard library.
class Rng {
public:
    explicit Rng(uint32_t seed) : _s(seed ? seed : 1u) {}
    double Uniform(double lo, double hi) {
        _s ^= _s << 13;
        _s ^= _s >> 17;
        _s ^= _s << 5;
        return lo + (hi - lo) * (_s / 4294967296.0);
    }

private:
    uint32_t _s;
};

// Mixes `src` into the loop from sample `at`; what runs past the end comes in at the start.
void AddWrapped(Buffer& dst, const Buffer& src, int at, double gain) {
    const size_t n = dst.size();
    for (size_t i = 0; i < src.size(); ++i) dst[(static_cast<size_t>(at) + i) % n] += src[i] * gain;
}

struct Partial {
    double ratio, amp;
};

// Additive tone with a short linear attack, an exponential decay (0: none) and a linear release
// at the end, so no note starts or stops with a click.
Buffer Tone(double freq, double seconds, const std::vector<Partial>& partials, double attack, double decay,
            double release) {
    const int n = Samples(seconds);
    const int a = std::max(1, Samples(attack));
    const int r = std::max(1, Samples(release));
    Buffer out(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / RATE;
        double env = i < a ? static_cast<double>(i) / a : 1.0;
        if (decay > 0.0) env *= std::exp(-t / decay);
        if (n - 1 - i < r) env *= static_cast<double>(n - 1 - i) / r;
        double v = 0.0;
        for (const Partial& p : partials) {
            // Higher partials fade faster, as on a struck string or a bar.
            const double fade = decay > 0.0 ? std::exp(-t * (p.ratio - 1.0) / (decay * 2.0)) : 1.0;
            v += p.amp * fade * std::sin(TWO_PI * freq * p.ratio * t);
        }
        out[static_cast<size_t>(i)] = v * env;
    }
    return out;
}

// One steady-state pass of a periodic filter: run it over the loop until what comes round
// matches what went in (three laps are plenty for the decays used here), keep the last lap.
template <class Step> Buffer Periodic(const Buffer& in, Step step) {
    Buffer out(in.size());
    for (int lap = 0; lap < 3; ++lap)
        for (size_t i = 0; i < in.size(); ++i) out[i] = step(in[i], i, out);
    return out;
}

// ---------------------------------------------------------------- the score

struct Chord {
    int root;              // MIDI note of the bass (octave 2)
    std::vector<int> keys; // four notes for the arpeggio, low to high
};

// Bars 1-8 (A), 9-16 (B), 17-24 (A'), 25-28 (turnaround back to C).
std::vector<Chord> Progression() {
    const Chord C{36, {48, 55, 64, 67}}, Am{45, {45, 52, 60, 64}}, F{41, {53, 60, 65, 69}}, G{43, {50, 55, 59, 67}},
        Dm{38, {50, 57, 62, 65}}, Em{40, {52, 59, 64, 67}};
    return {C, Am, F, G, C, Am, Dm, G,  //
            F, G, Em, Am, Dm, G, C, C,  //
            C, Am, F, G, C, Em, F, G,   //
            F, G, Am, G};
}

struct Note {
    int midi;
    double beats;
};
constexpr int REST = 0;

// One bar of four beats per line; the last bar walks up into the first note of the loop.
std::vector<std::vector<Note>> Melody() {
    const std::vector<std::vector<Note>> a = {
        {{76, 1}, {79, 1}, {76, 1}, {74, 0.5}, {72, 0.5}},
        {{72, 1.5}, {71, 0.5}, {69, 2}},
        {{69, 1}, {72, 1}, {77, 1.5}, {76, 0.5}},
        {{74, 2}, {71, 1}, {67, 1}},
    };
    std::vector<std::vector<Note>> m = a;
    for (auto bar : std::vector<std::vector<Note>>{
             {{76, 1}, {79, 1}, {84, 1.5}, {83, 0.5}},
             {{81, 1.5}, {79, 0.5}, {76, 2}},
             {{77, 1}, {76, 1}, {74, 1}, {69, 1}},
             {{71, 1}, {74, 1}, {79, 2}},
             // B: lower and calmer
             {{72, 2}, {69, 1}, {72, 1}},
             {{74, 2}, {71, 1}, {74, 1}},
             {{76, 1.5}, {74, 0.5}, {71, 2}},
             {{72, 1.5}, {71, 0.5}, {69, 2}},
             {{77, 1}, {76, 1}, {74, 1}, {77, 1}},
             {{79, 1.5}, {77, 0.5}, {74, 1}, {71, 1}},
             {{72, 2}, {76, 1}, {79, 1}},
             {{72, 2}, {REST, 2}},
         })
        m.push_back(bar);
    for (const auto& bar : a) m.push_back(bar); // A' opens like A
    for (auto bar : std::vector<std::vector<Note>>{
             {{79, 1}, {76, 1}, {79, 1}, {84, 1}},
             {{83, 1.5}, {79, 0.5}, {76, 2}},
             {{81, 1}, {79, 1}, {77, 1}, {72, 1}},
             {{74, 1.5}, {76, 0.5}, {74, 2}},
             // turnaround
             {{72, 1}, {77, 1}, {81, 2}},
             {{79, 1}, {77, 1}, {74, 2}},
             {{76, 1.5}, {74, 0.5}, {72, 2}},
             {{71, 2}, {72, 1}, {74, 1}},
         })
        m.push_back(bar);
    return m;
}

Buffer Compose() {
    const double barSeconds = 4.0 * BEAT;
    Buffer mix(static_cast<size_t>(Samples(BARS * barSeconds)), 0.0);
    Buffer lead(mix.size(), 0.0); // the melody, echoed on its own
    Rng rng(20240611u);

    const std::vector<Partial> epiano{{1, 1.0}, {2, 0.35}, {3, 0.12}, {4, 0.04}};
    const std::vector<Partial> pad{{1, 1.0}, {2, 0.18}, {1.003, 0.5}}; // a slight beat for warmth
    const std::vector<Partial> bass{{1, 1.0}, {2, 0.3}, {3, 0.05}};
    const std::vector<Partial> bell{{1, 1.0}, {2, 0.28}, {3, 0.1}, {4.2, 0.03}};

    const auto chords = Progression();
    for (int bar = 0; bar < BARS; ++bar) {
        const Chord& c = chords[static_cast<size_t>(bar)];
        const int start = BeatSample(bar * 4.0);
        // Pad: the upper three notes, slow in and out, a little past the bar so bars overlap.
        for (size_t k = 1; k < c.keys.size(); ++k)
            AddWrapped(mix, Tone(Hz(c.keys[k]), barSeconds + 0.35, pad, 0.35, 0.0, 0.45), start, 0.045);
        // Arpeggio in eighths: low, fifth, third, fifth, top, fifth, third, fifth.
        static const int pattern[8] = {0, 1, 2, 1, 3, 1, 2, 1};
        for (int e = 0; e < 8; ++e) {
            const double vel = (e % 2 == 0 ? 1.0 : 0.75) * rng.Uniform(0.9, 1.0);
            AddWrapped(mix, Tone(Hz(c.keys[static_cast<size_t>(pattern[e])]), 1.1, epiano, 0.006, 0.45, 0.15),
                       start + BeatSample(e * 0.5), 0.11 * vel);
        }
        // Bass on beats 1 and 3, the second a fifth up every other bar for movement.
        AddWrapped(mix, Tone(Hz(c.root), 2.0 * BEAT, bass, 0.012, 0.9, 0.12), start, 0.30);
        const int second = bar % 2 ? c.root + 7 : c.root;
        AddWrapped(mix, Tone(Hz(second), 2.0 * BEAT, bass, 0.012, 0.9, 0.12), start + BeatSample(2.0), 0.26);
        // Shaker on the off-beats in the B and A' sections.
        if (bar >= 8 && bar < 24) {
            for (int b = 0; b < 4; ++b) {
                Buffer hit(static_cast<size_t>(Samples(0.06)));
                double lp = 0.0, prev = 0.0;
                for (size_t i = 0; i < hit.size(); ++i) {
                    const double x = rng.Uniform(-1.0, 1.0);
                    const double hp = x - prev; // a first difference: only the hiss is left
                    prev = x;
                    lp += 0.5 * (hp - lp);      // then take the sharpest edge off
                    const double t = static_cast<double>(i) / RATE;
                    hit[i] = lp * std::min(1.0, t / 0.004) * std::exp(-t / 0.018);
                }
                AddWrapped(mix, hit, start + BeatSample(b + 0.5), 0.035 * (b % 2 ? 0.8 : 1.0));
            }
        }
    }

    const auto melody = Melody();
    double at = 0.0;
    for (const auto& bar : melody) {
        for (const Note& n : bar) {
            if (n.midi != REST) {
                const double hold = std::max(0.6, n.beats * BEAT + 0.4);
                AddWrapped(lead, Tone(Hz(n.midi), hold, bell, 0.008, 0.7, 0.2), BeatSample(at), 0.17);
            }
            at += n.beats;
        }
    }

    // A dotted-eighth echo on the melody only, then the whole mix through a gentle low-pass.
    const size_t delay = static_cast<size_t>(BeatSample(0.75));
    Buffer echoed = Periodic(lead, [&](double x, size_t i, const Buffer& y) {
        return x + 0.28 * y[(i + y.size() - delay) % y.size()];
    });
    for (size_t i = 0; i < mix.size(); ++i) mix[i] += echoed[i];
    const double k = 1.0 - std::exp(-TWO_PI * 5000.0 / RATE);
    Buffer soft = Periodic(mix, [&](double x, size_t i, const Buffer& y) {
        const double before = y[(i + y.size() - 1) % y.size()];
        return before + k * (x - before);
    });

    double peak = 0.0;
    for (double v : soft) peak = std::max(peak, std::fabs(v));
    for (double& v : soft) v *= PEAK / peak;
    return soft;
}

// ---------------------------------------------------------------- writing

bool WriteWav(const std::string& path, const Buffer& pcm) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    auto u32 = [&](uint32_t v) {
        uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
        std::fwrite(b, 1, 4, f);
    };
    auto u16 = [&](uint16_t v) {
        uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
        std::fwrite(b, 1, 2, f);
    };
    const uint32_t bytes = static_cast<uint32_t>(pcm.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    u32(36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1);
    u16(1);
    u32(RATE);
    u32(RATE * 2);
    u16(2);
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(bytes);
    for (double v : pcm) u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0))));
    return std::fclose(f) == 0;
}

bool WriteOgg(const std::string& path, const Buffer& pcm) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, RATE, QUALITY) != 0) {
        vorbis_info_clear(&vi);
        std::fclose(f);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "TITLE", "Quiet Please (classroom loop)");
    vorbis_comment_add_tag(&vc, "ARTIST", "CribSheet tools/make_music");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, OGG_SERIAL);

    bool ok = true;
    ogg_page og;
    auto writePage = [&] { ok = ok && std::fwrite(og.header, 1, static_cast<size_t>(og.header_len), f) ==
                                          static_cast<size_t>(og.header_len) &&
                                std::fwrite(og.body, 1, static_cast<size_t>(og.body_len), f) ==
                                    static_cast<size_t>(og.body_len); };
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    // The audio starts on a page of its own, as the Ogg Vorbis mapping asks.
    while (ogg_stream_flush(&os, &og) != 0) writePage();

    const size_t chunk = 1024;
    size_t pos = 0;
    bool eos = false;
    while (!eos) {
        const size_t n = std::min(chunk, pcm.size() - pos);
        if (n == 0) {
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i) buf[0][i] = static_cast<float>(pcm[pos + i]);
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            pos += n;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op) == 1) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og) != 0) {
                    writePage();
                    if (ogg_page_eos(&og)) eos = true;
                }
            }
        }
    }

    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return std::fclose(f) == 0 && ok;
}

} // namespace

int main(int argc, char** argv) {
    std::string ogg, wav;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--wav") == 0 && i + 1 < argc) wav = argv[++i];
        else if (ogg.empty() && argv[i][0] != '-') ogg = argv[i];
        else {
            std::fprintf(stderr, "usage: make_music OUT.ogg [--wav OUT.wav]\n");
            return 2;
        }
    }
    if (ogg.empty()) {
        std::fprintf(stderr, "usage: make_music OUT.ogg [--wav OUT.wav]\n");
        return 2;
    }
    const Buffer pcm = Compose();
    if (!WriteOgg(ogg, pcm)) {
        std::fprintf(stderr, "make_music: cannot write %s\n", ogg.c_str());
        return 1;
    }
    if (!wav.empty() && !WriteWav(wav, pcm)) {
        std::fprintf(stderr, "make_music: cannot write %s\n", wav.c_str());
        return 1;
    }
    std::printf("%s  %.2f s\n", ogg.c_str(), static_cast<double>(pcm.size()) / RATE);
    return 0;
}
