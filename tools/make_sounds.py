#!/usr/bin/env python3
"""Synthesises the game's sound effects into assets/Sound/SE/ (the music comes from make_music.cpp).

Standard library only. Every sound is built from sines, filtered noise and plucked strings,
with a short attack and release so nothing clicks, normalised to a peak below -3 dBFS, and
written as 22050 Hz mono 16-bit WAV. The random generator has a fixed seed per sound, so a run
rewrites the files byte for byte.

    python3 tools/make_sounds.py [output folder]
"""

import math
import os
import random
import struct
import sys
import wave

RATE = 22050
PEAK = 0.68  # -3.35 dBFS
TWO_PI = 2.0 * math.pi


# ---------------------------------------------------------------- building blocks

def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def note_hz(semitones_from_a4):
    return 440.0 * 2.0 ** (semitones_from_a4 / 12.0)


def add(dst, src, at=0, gain=1.0, wrap=False):
    """Mixes src into dst from sample `at`; with wrap, what runs past the end comes in at the start."""
    n = len(dst)
    for i, v in enumerate(src):
        j = at + i
        if j >= n:
            if not wrap:
                break
            j %= n
        dst[j] += v * gain


def envelope(n, attack, release, decay=None):
    """Linear attack, optional exponential decay (time constant in seconds), linear release."""
    a = max(1, int(attack * RATE))
    r = max(1, int(release * RATE))
    out = []
    for i in range(n):
        g = 1.0
        if i < a:
            g = i / a
        if decay:
            g *= math.exp(-(i / RATE) / decay)
        left = n - 1 - i
        if left < r:
            g *= left / r
        out.append(g)
    return out


def tone(freq, seconds, partials=((1.0, 1.0),), attack=0.004, release=0.02, decay=None, glide_to=None):
    """Additive tone: partials are (frequency ratio, amplitude); glide_to bends the pitch linearly."""
    n = int(seconds * RATE)
    env = envelope(n, attack, release, decay)
    phases = [0.0] * len(partials)
    out = []
    for i in range(n):
        f = freq if glide_to is None else freq + (glide_to - freq) * i / n
        v = 0.0
        for k, (ratio, amp) in enumerate(partials):
            phases[k] += TWO_PI * f * ratio / RATE
            v += amp * math.sin(phases[k])
        out.append(v * env[i])
    return out


def noise(seconds, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(int(seconds * RATE))]


class Biquad:
    """RBJ band-pass (constant peak gain) or low-pass; coefficients may be retuned per sample."""

    def __init__(self):
        self.x1 = self.x2 = self.y1 = self.y2 = 0.0
        self.set_bandpass(1000.0, 1.0)

    def _set(self, b0, b1, b2, a0, a1, a2):
        self.b0, self.b1, self.b2 = b0 / a0, b1 / a0, b2 / a0
        self.a1, self.a2 = a1 / a0, a2 / a0

    def set_bandpass(self, freq, q):
        w = TWO_PI * freq / RATE
        alpha = math.sin(w) / (2.0 * q)
        self._set(alpha, 0.0, -alpha, 1.0 + alpha, -2.0 * math.cos(w), 1.0 - alpha)

    def set_lowpass(self, freq, q=0.707):
        w = TWO_PI * freq / RATE
        alpha = math.sin(w) / (2.0 * q)
        c = math.cos(w)
        self._set((1.0 - c) / 2.0, 1.0 - c, (1.0 - c) / 2.0, 1.0 + alpha, -2.0 * c, 1.0 - alpha)

    def run(self, x):
        y = self.b0 * x + self.b1 * self.x1 + self.b2 * self.x2 - self.a1 * self.y1 - self.a2 * self.y2
        self.x2, self.x1 = self.x1, x
        self.y2, self.y1 = self.y1, y
        return y


def filtered(samples, setup):
    f = Biquad()
    setup(f)
    return [f.run(x) for x in samples]


def pluck(freq, seconds, rng, brightness=0.5, twang=0.0):
    """Karplus-Strong string; twang adds a soft buzz like a string touching its bridge."""
    period = max(2, int(RATE / freq))
    line = [rng.uniform(-1.0, 1.0) for _ in range(period)]
    # A darker excitation gives a rounder, less metallic attack.
    for _ in range(2):
        line = [0.5 * (line[i] + line[i - 1]) for i in range(period)]
    # The loop keeps whatever offset the excitation has, so start it centred.
    mean = sum(line) / period
    line = [v - mean for v in line]
    out = []
    idx = 0
    prev = 0.0
    damp = 0.996
    n = int(seconds * RATE)
    for _ in range(n):
        cur = line[idx]
        nxt = line[(idx + 1) % period]
        v = damp * ((1.0 - brightness) * 0.5 * (cur + nxt) + brightness * cur)
        if twang:
            v += twang * 0.02 * math.copysign(min(abs(cur), 0.3), cur) - twang * 0.02 * cur
        line[idx] = v
        idx = (idx + 1) % period
        prev = 0.7 * prev + 0.3 * cur
        out.append(prev)
    # DC blocker: the twang's asymmetry would otherwise push the string off centre.
    x1 = y1 = 0.0
    for i, x in enumerate(out):
        y1 = x - x1 + 0.995 * y1
        x1 = x
        out[i] = y1
    env = envelope(n, 0.002, 0.03)
    return [v * e for v, e in zip(out, env)]


def finish(samples, peak=PEAK, edge_in=0.002, edge_out=0.01):
    """Normalises to `peak` and tapers both ends so the first and last samples are silent."""
    top = max(abs(v) for v in samples) or 1.0
    out = [v * peak / top for v in samples]
    n = len(out)
    a = int(edge_in * RATE)
    r = int(edge_out * RATE)
    for i in range(min(a, n)):
        out[i] *= i / a
    for i in range(min(r, n)):
        out[n - 1 - i] *= i / r
    return out


def button_push(rng):
    """A soft tap: a short falling blip with a breath of noise on the attack."""
    out = silence(0.12)
    add(out, tone(1500.0, 0.11, ((1.0, 1.0), (2.0, 0.15)), attack=0.0015, release=0.02, decay=0.022,
                  glide_to=1050.0))
    tick = filtered(noise(0.012, rng), lambda f: f.set_bandpass(4000.0, 1.2))
    add(out, [v * e for v, e in zip(tick, envelope(len(tick), 0.001, 0.008))], gain=0.35)
    return finish(out)


def object_put(rng):
    """A small object set down on a desk: a hollow wooden knock."""
    out = silence(0.22)
    for freq, amp, tau in ((210.0, 1.0, 0.045), (495.0, 0.55, 0.025), (905.0, 0.3, 0.012)):
        add(out, tone(freq, 0.21, attack=0.001, release=0.03, decay=tau), gain=amp)
    thud = filtered(noise(0.03, rng), lambda f: f.set_lowpass(900.0))
    add(out, [v * e for v, e in zip(thud, envelope(len(thud), 0.001, 0.02, decay=0.01))], gain=0.8)
    return finish(out)


def rustle(rng, seconds, centre, grains, grain_gain):
    """Paper handled: band-passed noise shaped by a swell and a crackle of random grains."""
    n = int(seconds * RATE)
    base = filtered(noise(seconds, rng), lambda f: f.set_bandpass(centre, 0.9))
    crackle = [0.0] * n
    for _ in range(grains):
        at = rng.randrange(0, n)
        length = rng.randrange(int(0.004 * RATE), int(0.018 * RATE))
        g = rng.uniform(0.4, 1.0)
        for i in range(length):
            if at + i < n:
                crackle[at + i] += g * math.sin(math.pi * i / length)
    swell = envelope(n, seconds * 0.25, seconds * 0.45)
    return [b * (0.35 + grain_gain * c) * s for b, c, s in zip(base, crackle, swell)]


def rake_normal(rng):
    return finish(rustle(rng, 0.35, 3200.0, grains=26, grain_gain=1.0))


def rake_bold(rng):
    """A firmer pull: lower, denser rustle over a soft swish."""
    out = rustle(rng, 0.45, 1700.0, grains=48, grain_gain=1.3)
    swish = filtered(noise(0.45, rng), lambda f: f.set_lowpass(700.0))
    add(out, [v * e for v, e in zip(swish, envelope(len(swish), 0.08, 0.25))], gain=0.6)
    return finish(out)


def rake_leveling(rng):
    """Smoothing a surface: noise through a band that sweeps up, in one bell-shaped breath."""
    seconds = 0.6
    n = int(seconds * RATE)
    src = noise(seconds, rng)
    f = Biquad()
    out = []
    for i, x in enumerate(src):
        if i % 32 == 0:
            f.set_bandpass(700.0 * (4.0 ** (i / n)), 2.0)
        shape = math.sin(math.pi * i / n) ** 2
        out.append(f.run(x) * shape)
    return finish(out)


def rake_stamp(rng):
    """A rubber stamp pressed down: a low thump with a dull pat on top."""
    out = silence(0.3)
    add(out, tone(130.0, 0.28, ((1.0, 1.0), (1.5, 0.2)), attack=0.002, release=0.05, decay=0.07, glide_to=62.0))
    pat = filtered(noise(0.05, rng), lambda f: f.set_bandpass(1200.0, 0.8))
    add(out, [v * e for v, e in zip(pat, envelope(len(pat), 0.001, 0.03, decay=0.012))], gain=0.7)
    return finish(out)


def bell(freq, seconds, decay):
    return tone(freq, seconds, ((1.0, 1.0), (2.0, 0.35), (3.01, 0.12), (4.2, 0.05)), attack=0.002,
                release=0.04, decay=decay)


def result_gauge(rng):
    """A gauge filling: quick rising notes of a major pentatonic, the last one ringing on."""
    out = silence(0.8)
    steps = [-9, -7, -5, -2, 0, 3, 5, 7]  # C5 D5 E5 G5 A5 C6 D6 E6
    for k, s in enumerate(steps):
        last = k == len(steps) - 1
        add(out, bell(note_hz(s + 3), 0.4 if last else 0.16, 0.18 if last else 0.05),
            at=int(k * 0.055 * RATE), gain=0.55 + 0.05 * k)
    return finish(out)


def result_shamisen(rng):
    """A short plucked-lute flourish on a Japanese pentatonic (in scale), ending on a strum."""
    out = silence(1.2)
    phrase = [(0.00, -5), (0.14, 0), (0.28, 2), (0.42, -2)]  # E4 A4 B4 G4, semitones from A4
    for at, s in phrase:
        add(out, pluck(note_hz(s), 0.45, rng, brightness=0.55, twang=1.0), at=int(at * RATE), gain=0.8)
    for k, s in enumerate((-12, -5, 0)):  # A3 E4 A4, rolled
        add(out, pluck(note_hz(s), 0.6, rng, brightness=0.5, twang=1.0), at=int((0.6 + 0.02 * k) * RATE), gain=0.7)
    return finish(out, edge_out=0.06)


def coin(rng):
    """A coin: two bright bell strikes a fourth apart, with a scatter of tiny sparkles."""
    out = silence(0.5)
    add(out, bell(1568.0, 0.12, 0.05), gain=0.7)                      # G6
    add(out, bell(2093.0, 0.40, 0.12), at=int(0.07 * RATE), gain=0.9)  # C7
    for _ in range(7):
        at = rng.randrange(int(0.08 * RATE), int(0.35 * RATE))
        add(out, tone(rng.uniform(3500.0, 5500.0), 0.04, attack=0.001, release=0.02, decay=0.01), at=at,
            gain=rng.uniform(0.08, 0.18))
    return finish(out)


# (file name, maker, seed of its random generator)
SOUNDS = [
    ("se_button_push", button_push, 1001),
    ("se_object_put", object_put, 1002),
    ("se_rake_nomal", rake_normal, 1003),
    ("se_rake_bold", rake_bold, 1004),
    ("se_rake_narasi", rake_leveling, 1005),
    ("se_rake_stamp", rake_stamp, 1006),
    ("se_result_gage", result_gauge, 1007),
    ("se_result_shamisen", result_shamisen, 1008),
    ("audiostock_398503", coin, 1009),
]


def write_wav(path, samples):
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(v * 32767.0))))) for v in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "assets", "Sound", "SE")
    os.makedirs(folder, exist_ok=True)
    for name, make, seed in SOUNDS:
        samples = make(random.Random(seed))
        path = os.path.join(folder, name + ".wav")
        write_wav(path, samples)
        print(f"{name}.wav  {len(samples) / RATE:.2f} s  {os.path.getsize(path)} bytes")


if __name__ == "__main__":
    main()
