#!/usr/bin/env python3
"""Checks every clip in assets/sounds: format, level, clean edges, seamless loops.

    check_sounds.py                  the WAV sources
    check_sounds.py --encoded DIR    also the Oggs the build made from them (e.g.
                                     build/default/assets/sounds), decoded with oggdec: the
                                     same length, loops still seamless, each octave's level
                                     kept (the encoder's lowpass may take some of the top one)
"""
import cmath
import math
import os
import struct
import subprocess
import sys
import tempfile
import wave

LOOPS = {"pouring", "salt", "bailan", "mix", "powder", "boiling", "butter", "bowlpour",
         "gasloop", "flour", "music"}
SLOTS = ["buttonClick", "pouring", "salt", "bailan", "mix", "powder", "boiling", "bite", "cut",
         "eggcrack", "fall", "lvlwin", "select", "doughcut", "butter", "back", "back2", "mov",
         "bread", "bowlpour", "gas1", "gasloop", "flour", "thingbread", "locked", "unlocked",
         "music"]


# Octave bands by their centre (Hz). Below TOP the level must stay within BAND_DB of the
# source's; the top octave is where the encoder's lowpass cuts and may lose up to TOP_DB.
OCTAVES = [125, 250, 500, 1000, 2000, 4000, 8000, 16000]
TOP, BAND_DB, TOP_DB = 11000, 1.5, 6.0
RATE = 44100


def read_wav(path):
    """(channels, sample width, rate) and, for 16-bit samples, the samples (else none)."""
    with wave.open(path) as w:
        fmt = (w.getnchannels(), w.getsampwidth(), w.getframerate())
        if fmt[1] != 2:
            return fmt, []
        n = w.getnframes() * fmt[0]
        return fmt, [v / 32767 for v in struct.unpack(f"<{n}h", w.readframes(w.getnframes()))]


def seam_jumps(x):
    """Whether the wrap from last to first sample is bigger than the clip's own steps."""
    steps = sorted(abs(x[i + 1] - x[i]) for i in range(len(x) - 1))
    return abs(x[0] - x[-1]) > 1.5 * steps[int(0.999 * len(steps))]


def fft(a):
    """In-place radix-2 FFT of a list of complex numbers whose length is a power of two."""
    n = len(a)
    j = 0
    for i in range(1, n):
        bit = n >> 1
        while j & bit:
            j ^= bit
            bit >>= 1
        j |= bit
        if i < j:
            a[i], a[j] = a[j], a[i]
    size = 2
    while size <= n:
        w = cmath.exp(-2j * math.pi / size)
        half = size // 2
        for start in range(0, n, size):
            t = 1
            for k in range(start, start + half):
                u, v = a[k], a[k + half] * t
                a[k], a[k + half] = u + v, u - v
                t *= w
        size *= 2
    return a


FRAME, MAX_FRAMES = 2048, 120


def octave_levels(x):
    """Each octave's energy in the clip's spectrum: Hann-windowed frames, at most MAX_FRAMES
    of them spread over a long clip."""
    window = [0.5 - 0.5 * math.cos(2 * math.pi * i / FRAME) for i in range(FRAME)]
    starts = list(range(0, max(len(x) - FRAME, 0) + 1, FRAME))
    if len(starts) > MAX_FRAMES:
        starts = [starts[i * len(starts) // MAX_FRAMES] for i in range(MAX_FRAMES)]
    power = [0.0] * (FRAME // 2)
    for s0 in starts:
        frame = x[s0:s0 + FRAME]
        spec = fft([complex(v * w) for v, w in zip(frame + [0.0] * (FRAME - len(frame)), window)])
        for k in range(FRAME // 2):
            power[k] += abs(spec[k]) ** 2
    out = []
    for fc in OCTAVES:
        lo, hi = fc / math.sqrt(2) * FRAME / RATE, fc * math.sqrt(2) * FRAME / RATE
        out.append(sum(p for k, p in enumerate(power) if lo <= k < hi))
    return out


def check_encoded(name, src, folder, bad):
    path = os.path.join(folder, name + ".ogg")
    if not os.path.exists(path):
        bad.append(f"{name}: no {path}")
        return
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "decoded.wav")
        subprocess.run(["oggdec", "--quiet", "--output", out, path], check=True)
        fmt, y = read_wav(out)
    if fmt[0] != 1 or len(y) != len(src):
        bad.append(f"{name}: decoded as {fmt[0]} channel(s), {len(y)} samples; "
                   f"the source is mono, {len(src)}")
        return
    if name in LOOPS and seam_jumps(y):
        bad.append(f"{name}: encoded loop seam jumps")
    noise = sum((a - b) ** 2 for a, b in zip(src, y))
    snr = 10 * math.log10(sum(v * v for v in src) / noise) if noise else math.inf
    ls, le = octave_levels(src), octave_levels(y)
    total = sum(ls)
    worst = []
    for fc, a, b in zip(OCTAVES, ls, le):
        if a < total * 1e-3:
            continue  # a band the clip hardly has
        db = 10 * math.log10(max(b, 1e-30) / a)
        worst.append((abs(db), fc, db))
        if abs(db) > (TOP_DB if fc > TOP else BAND_DB):
            bad.append(f"{name}: encoded {fc} Hz octave {db:+.1f} dB from the source")
    w = max(worst) if worst else (0, 0, 0)
    print(f"{name:12s} {os.path.getsize(path):7d} bytes  waveform {snr:5.1f} dB  "
          f"largest octave change {w[2]:+.1f} dB at {w[1]} Hz")


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folder = os.path.join(root, "assets", "sounds")
    encoded = None
    if sys.argv[1:2] == ["--encoded"] and len(sys.argv) == 3:
        encoded = sys.argv[2]
    elif len(sys.argv) > 1:
        sys.exit(__doc__)
    bad = []
    for name in SLOTS:
        fmt, x = read_wav(os.path.join(folder, name + ".wav"))
        if fmt != (1, 2, 44100):
            bad.append(f"{name}: not 44.1 kHz 16-bit mono")
            continue
        n = len(x)
        peak = max(abs(v) for v in x)
        rms = math.sqrt(sum(v * v for v in x) / n)
        if not 0.3 < peak < 0.9 or rms < 0.02:
            bad.append(f"{name}: level peak {peak:.2f} rms {rms:.3f}")
        if name in LOOPS:
            # the wrap from last to first sample must be no bigger than the clip's own steps
            if seam_jumps(x):
                bad.append(f"{name}: loop seam jumps")
        elif abs(x[0]) > 0.01 or abs(x[-1]) > 0.01:
            bad.append(f"{name}: edge not faded")
        if encoded:
            check_encoded(name, x, encoded, bad)
    for line in bad:
        print(line)
    print("sounds OK" if not bad else f"{len(bad)} problem(s)")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
