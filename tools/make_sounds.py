#!/usr/bin/env python3
"""Synthesises every sound clip of the game into assets/sounds/NAME.wav.

44.1 kHz, 16-bit PCM, mono. Standard library only; every clip has its own
fixed seed, so the output is identical byte for byte on every run.

Loops are built "circularly": noise is filtered as a periodic signal (two
passes, keeping the second), modulators make whole cycles per loop and
events that run past the end wrap round to the start. The last sample
therefore flows into the first with no seam.

Usage: python3 tools/make_sounds.py [OUTDIR] [NAME ...]
"""
import math
import os
import random
import struct
import sys
import wave
import zlib

SR = 44100
TAU = 2.0 * math.pi


def ns(sec):
    return int(round(sec * SR))


def rng_for(name):
    return random.Random(zlib.crc32(name.encode()) ^ 0x5EED)


# ---------------------------------------------------------------- filters

def _run(x, circular, step):
    """Runs a stateful per-sample step; circular loops feed the tail state back."""
    out = [0.0] * len(x)
    state = [0.0, 0.0, 0.0, 0.0]
    passes = 2 if circular else 1
    for _ in range(passes):
        for i, v in enumerate(x):
            out[i] = step(v, state, i)
    return out


def lowpass(x, fc, circular=False):
    a = 1.0 - math.exp(-TAU * fc / SR)

    def step(v, s, i):
        s[0] += a * (v - s[0])
        return s[0]
    return _run(x, circular, step)


def lowpass2(x, fc, circular=False):
    return lowpass(lowpass(x, fc, circular), fc, circular)


def highpass(x, fc, circular=False):
    lp = lowpass(x, fc, circular)
    return [a - b for a, b in zip(x, lp)]


def bandpass(x, fc, q, circular=False):
    """State-variable band-pass; fc may be a number or a per-sample list."""
    fcs = fc if isinstance(fc, list) else None
    damp = 1.0 / q

    def step(v, s, i):
        f = fcs[i] if fcs is not None else fc
        g = 2.0 * math.sin(math.pi * min(f, SR / 6.0) / SR)
        low = s[0] + g * s[1]
        high = v - low - damp * s[1]
        band = g * high + s[1]
        s[0], s[1] = low, band
        return band
    return _run(x, circular, step)


def dc_block(x, circular=False):
    return highpass(x, 25.0, circular)


# ---------------------------------------------------------------- sources

def white(rng, n):
    return [rng.uniform(-1.0, 1.0) for _ in range(n)]


def silence(n):
    return [0.0] * n


def damped(freq, dur, decay, amp=1.0, phase=0.0):
    n = ns(dur)
    k = TAU * freq / SR
    return [amp * math.sin(phase + k * i) * math.exp(-i / (decay * SR)) for i in range(n)]


def sweep(f0, f1, dur, decay, amp=1.0):
    """Sine whose pitch glides exponentially from f0 to f1 over dur."""
    n = ns(dur)
    out = []
    ph = 0.0
    for i in range(n):
        t = i / n
        f = f0 * (f1 / f0) ** t
        ph += TAU * f / SR
        out.append(amp * math.sin(ph) * math.exp(-i / (decay * SR)))
    return out


def burst(rng, dur, decay, attack=0.0005):
    n = ns(dur)
    na = max(1, ns(attack))
    return [rng.uniform(-1, 1) * min(1.0, i / na) * math.exp(-i / (decay * SR)) for i in range(n)]


# ---------------------------------------------------------------- mixing

def mix_into(dst, src, pos, gain=1.0, circular=False):
    n = len(dst)
    for j, v in enumerate(src):
        k = pos + j
        if circular:
            k %= n
        elif k >= n:
            break
        if k >= 0:
            dst[k] += gain * v


def mul(x, env):
    return [a * b for a, b in zip(x, env)]


def add(*xs):
    return [sum(v) for v in zip(*xs)]


def scale(x, g):
    return [g * v for v in x]


def lfo(n, cycles, phase=0.0):
    """0..1 raised cosine making a whole number of cycles across n samples."""
    return [0.5 - 0.5 * math.cos(TAU * cycles * i / n + phase) for i in range(n)]


def fade(x, fin_ms=2.0, fout_ms=8.0):
    n = len(x)
    a, b = ns(fin_ms / 1000), ns(fout_ms / 1000)
    for i in range(min(a, n)):
        x[i] *= i / a
    for i in range(min(b, n)):
        x[n - 1 - i] *= i / b
    return x


def normalize(x, peak_db):
    peak = max(abs(v) for v in x) or 1.0
    g = 10 ** (peak_db / 20.0) / peak
    return [v * g for v in x]


def oneshot(x, peak_db=-3.0, fin_ms=1.5, fout_ms=8.0):
    return fade(normalize(dc_block(x), peak_db), fin_ms, fout_ms)


def loop(x, peak_db=-5.0, drive=0.0):
    """drive > 0 rounds off sparse peaks (crackles, rattles) so the bed is audible."""
    x = dc_block(x, circular=True)
    if drive > 0:
        x = [math.tanh(drive * v) for v in normalize(x, 0.0)]
    return normalize(x, peak_db)


# ---------------------------------------------------------------- clips

def c_buttonClick(r):
    n = ns(0.06)
    x = silence(n)
    mix_into(x, sweep(1500, 520, 0.05, 0.012), 0)
    mix_into(x, scale(lowpass(burst(r, 0.004, 0.001), 5000), 0.5), 0)
    return oneshot(x, -3.0, 0.5, 6)


def c_pouring(r):
    n = ns(2.0)
    bed = bandpass(white(r, n), 1100, 0.7, True)
    bed = mul(bed, [0.7 + 0.3 * v for v in lfo(n, 3)])
    x = scale(bed, 0.35)
    # bubbles: short rising sine chirps, the liquid gurgle
    t = 0
    while t < n:
        f0 = r.uniform(280, 700)
        d = r.uniform(0.02, 0.05)
        mix_into(x, sweep(f0, f0 * r.uniform(1.6, 2.4), d, d / 3), t, r.uniform(0.2, 0.6), True)
        t += ns(r.uniform(0.025, 0.11))
    return loop(lowpass(x, 4000, True), -5.0)


def c_salt(r):
    n = ns(1.5)
    x = silence(n)
    shakes = 6
    for s in range(shakes):
        start = s * n // shakes
        length = ns(0.11)
        for _ in range(70):
            # grains crowd toward the hit of the shake
            p = int(length * r.random() ** 1.7)
            env_amp = 1.0 - p / length
            mix_into(x, burst(r, 0.004, 0.0012), start + p, r.uniform(0.3, 1.0) * env_amp, True)
    x = bandpass(x, 6500, 1.2, True)
    return loop(x, -5.0, 2.5)


def c_bailan(r):
    n = ns(2.0)
    low = lowpass2(white(r, n), 180, True)
    mid = bandpass(white(r, n), 700, 1.5, True)
    roll = lfo(n, 2, math.pi)           # two strokes forth and back
    bumps = lfo(n, 16)                  # the pin's turning texture
    x = [(3.0 * l * (0.75 + 0.25 * b) + 0.12 * m) * (0.25 + 0.75 * e)
         for l, m, e, b in zip(low, mid, roll, bumps)]
    return loop(x, -5.0)


def c_mix(r):
    n = ns(1.5)
    circle = [math.sin(TAU * 2 * i / n) for i in range(n)]      # two stirs
    fc = [1600 + 900 * c for c in circle]
    swish = bandpass(white(r, n), fc, 2.5, True)
    scrape = silence(n)
    t = 0
    while t < n:
        mix_into(scrape, burst(r, 0.006, 0.002), t, r.uniform(0.2, 0.8), True)
        t += ns(r.uniform(0.004, 0.015))
    scrape = bandpass(scrape, 2800, 3.0, True)
    squish = lowpass2(white(r, n), 350, True)
    env = [0.35 + 0.65 * abs(c) for c in circle]
    x = [(s + 0.5 * sc + 1.5 * q) * e for s, sc, q, e in zip(swish, scrape, squish, env)]
    return loop(x, -5.0)


def c_powder(r):
    n = ns(1.2)
    x = silence(n)
    count = 16
    for k in range(count):
        t = int((k + r.uniform(-0.3, 0.3)) * n / count)
        f = r.uniform(140, 320)
        thud = add(sweep(f, f * 0.6, 0.06, 0.018), scale(lowpass(burst(r, 0.06, 0.012), 1500), 0.5))
        mix_into(x, thud, t, r.uniform(0.4, 1.0), True)
    return loop(x, -5.0)


def c_boiling(r):
    n = ns(3.0)
    bed = highpass(white(r, n), 3000, True)
    swell = lfo(n, 5)
    bed = [v * (0.5 + 0.25 * s) for v, s in zip(bed, swell)]
    x = scale(bed, 0.25)
    crackle = silence(n)
    t = 0
    while t < n:
        a = r.uniform(0.2, 1.0) ** 2
        mix_into(crackle, burst(r, 0.003, 0.0006), t, a, True)
        t += ns(r.expovariate(180))
    for _ in range(14):                 # the odd bigger pop of oil
        mix_into(crackle, burst(r, 0.008, 0.0015), r.randrange(n), r.uniform(1.0, 1.8), True)
    crackle = bandpass(crackle, 3800, 0.8, True)
    x = add(x, scale(crackle, 1.4))
    return loop(x, -5.5, 3.0)


def c_bite(r):
    n = ns(0.25)
    x = silence(n)
    mix_into(x, sweep(140, 70, 0.06, 0.02), 0, 0.5)
    t = 0
    while t < ns(0.17):
        a = (1 - t / ns(0.17)) ** 1.5
        mix_into(x, burst(r, 0.006, 0.0015), t, r.uniform(0.4, 1.0) * a)
        t += ns(r.uniform(0.002, 0.009))
    crunch = bandpass(x, 2200, 0.9)
    x = add(crunch, scale(lowpass(x, 300), 1.0))
    return oneshot(x, -3.0)


def c_cut(r):
    n = ns(0.15)
    x = silence(n)
    for f, d, a in ((190, 0.05, 1.0), (430, 0.03, 0.6), (960, 0.018, 0.35), (3300, 0.01, 0.08)):
        mix_into(x, damped(f, 0.15, d, a), 0)
    mix_into(x, scale(highpass(burst(r, 0.006, 0.0015), 2500), 0.7), 0)
    return oneshot(x, -3.0, 0.3, 10)


def c_eggcrack(r):
    n = ns(0.2)
    x = silence(n)
    mix_into(x, damped(720, 0.08, 0.012, 0.7), 0)
    mix_into(x, damped(1650, 0.05, 0.007, 0.4), 0)
    cr = silence(n)
    t = 0
    while t < ns(0.07):
        mix_into(cr, burst(r, 0.003, 0.0007), t, r.uniform(0.3, 1.0))
        t += ns(r.uniform(0.003, 0.012))
    x = add(x, scale(bandpass(cr, 3500, 1.2), 1.6))
    wet = lowpass2(white(r, n), 700)
    wet = [v * math.sin(math.pi * min(1, max(0, (i - ns(0.08)) / ns(0.11)))) for i, v in enumerate(wet)]
    x = add(x, scale(wet, 2.0))
    return oneshot(x, -3.0, 0.3, 10)


def c_fall(r):
    n = ns(0.4)
    x = silence(n)
    mix_into(x, sweep(95, 60, 0.12, 0.04), 0, 0.8)
    mix_into(x, sweep(260, 620, 0.09, 0.035), ns(0.01), 0.7)
    mix_into(x, scale(lowpass(burst(r, 0.12, 0.03, 0.003), 1200), 1.2), 0)
    sizzle = highpass(white(r, n), 3500)
    sizzle = [v * min(1, i / ns(0.05)) * math.exp(-i / ns(0.12)) for i, v in enumerate(sizzle)]
    x = add(x, scale(sizzle, 0.15))
    return oneshot(x, -3.0, 1.0, 20)


def bell(freq, dur, decay, amp=1.0):
    parts = ((1.0, 1.0, 1.0), (2.0, 0.35, 0.6), (3.01, 0.15, 0.4), (5.4, 0.06, 0.2))
    n = ns(dur)
    out = silence(n)
    for mult, a, dmul in parts:
        if freq * mult < SR / 2.2:
            mix_into(out, damped(freq * mult, dur, decay * dmul, a * amp), 0)
    na = ns(0.002)
    for i in range(min(na, n)):
        out[i] *= i / na
    return out


def midi(m):
    return 440.0 * 2 ** ((m - 69) / 12.0)


def c_lvlwin(r):
    n = ns(1.6)
    x = silence(n)
    step = 0.085
    for k, m in enumerate((72, 76, 79, 84, 88)):
        mix_into(x, bell(midi(m), 0.5, 0.18, 0.6), ns(k * step))
    t_end = ns(5 * step + 0.04)
    for m in (84, 88, 91, 96):
        mix_into(x, bell(midi(m), 1.6 - 5 * step - 0.04, 0.4, 0.4), t_end)
    mix_into(x, bell(midi(48), 1.0, 0.3, 0.6), t_end)
    for _ in range(22):                 # sparkle
        t = ns(r.uniform(0.35, 1.35))
        mix_into(x, damped(r.uniform(2600, 5200), 0.08, 0.015, 0.12), t)
    return oneshot(x, -3.0, 1.0, 60)


def c_select(r):
    n = ns(0.3)
    x = silence(n)
    mix_into(x, bell(midi(79), 0.3, 0.12, 0.8), 0)
    mix_into(x, bell(midi(84), 0.24, 0.12, 0.9), ns(0.06))
    return oneshot(x, -3.0, 1.0, 30)


def c_locked(r):
    """A dull wooden double knock with a muted rattle: the card will not open yet."""
    n = ns(0.32)
    x = silence(n)
    for t, f, a in ((0.0, 210, 1.0), (0.13, 180, 0.8)):
        mix_into(x, sweep(f, f * 0.7, 0.09, 0.025, a), ns(t))
        mix_into(x, scale(lowpass(burst(r, 0.012, 0.004), 1400), 0.45 * a), ns(t))
    return oneshot(lowpass(x, 2400), -4.0, 0.5, 20)


def c_unlocked(r):
    """A bright rising chime with a sparkle: a new recipe card."""
    n = ns(0.9)
    x = silence(n)
    for k, m in enumerate((79, 83, 86, 91)):
        mix_into(x, bell(midi(m), 0.7 - k * 0.08, 0.2, 0.55), ns(k * 0.07))
    for _ in range(12):
        mix_into(x, damped(r.uniform(3000, 5600), 0.06, 0.012, 0.1), ns(r.uniform(0.25, 0.7)))
    return oneshot(x, -3.0, 1.0, 40)


def c_doughcut(r):
    n = ns(0.2)
    x = silence(n)
    mix_into(x, sweep(170, 80, 0.1, 0.03), 0, 1.0)
    mix_into(x, scale(lowpass2(burst(r, 0.1, 0.025, 0.003), 900), 2.5), 0)
    return oneshot(x, -3.0, 1.0, 20)


def c_butter(r):
    n = ns(1.5)
    strokes = lfo(n, 3, math.pi)
    fc = [3000 + 1800 * s for s in strokes]
    x = bandpass(white(r, n), fc, 1.2, True)
    bristle = silence(n)
    t = 0
    while t < n:
        mix_into(bristle, burst(r, 0.003, 0.001), t, r.uniform(0.1, 0.5), True)
        t += ns(r.uniform(0.003, 0.01))
    bristle = highpass(bristle, 4000, True)
    x = [(v + 0.6 * b) * (0.15 + 0.85 * s ** 1.5) for v, b, s in zip(x, bristle, strokes)]
    return loop(x, -7.0)


def c_back(r):
    n = ns(0.2)
    x = silence(n)
    clink = silence(n)
    for f, d, a in ((2150, 0.09, 1.0), (3420, 0.07, 0.6), (5030, 0.05, 0.4), (6720, 0.03, 0.25)):
        mix_into(clink, damped(f * r.uniform(0.99, 1.01), 0.2, d, a), 0)
    mix_into(x, clink, 0, 0.6)
    mix_into(x, clink, ns(0.028), 0.3)     # the plate settles a second time
    mix_into(x, damped(160, 0.2, 0.025, 0.8), 0)
    return oneshot(x, -3.0, 0.3, 20)


def c_back2(r):
    n = ns(0.2)
    x = silence(n)
    for f, d, a in ((240, 0.045, 1.0), (610, 0.03, 0.55), (1270, 0.018, 0.3)):
        mix_into(x, damped(f, 0.2, d, a), 0)
    mix_into(x, scale(lowpass(burst(r, 0.01, 0.003), 2500), 0.6), 0)
    return oneshot(x, -3.0, 0.3, 20)


def c_mov(r):
    n = ns(0.3)
    env = [math.sin(math.pi * (i / n) ** 0.7) ** 2 for i in range(n)]
    fc = [500 * (4.0 ** (i / n)) for i in range(n)]
    x = bandpass(white(r, n), fc, 1.8)
    return oneshot(mul(x, env), -3.0, 2.0, 10)


def c_bread(r):
    n = ns(0.2)
    x = silence(n)
    mix_into(x, scale(lowpass2(burst(r, 0.08, 0.018, 0.002), 1100), 3.0), 0)
    mix_into(x, sweep(200, 120, 0.08, 0.02), 0, 0.6)
    mix_into(x, scale(lowpass2(burst(r, 0.06, 0.012, 0.002), 1100), 1.5), ns(0.07))
    return oneshot(x, -3.0, 1.0, 20)


def c_bowlpour(r):
    n = ns(2.0)
    x = silence(n)
    density = lfo(n, 2)
    t = 0
    while t < n:
        a = r.uniform(0.2, 1.0) * (0.4 + 0.6 * density[t])
        hit = burst(r, 0.012, 0.002)
        mix_into(x, hit, t, a, True)
        if r.random() < 0.3:            # a piece rings the bowl
            mix_into(x, damped(r.choice((1180, 1530, 2790)), 0.06, 0.015, 0.06 * a), t, 1.0, True)
        t += ns(r.expovariate(60))
    x = bandpass(x, 1800, 0.9, True)
    return loop(x, -5.0, 3.0)


def c_gas1(r):
    n = ns(0.5)
    x = silence(n)
    for t in (0.0, 0.06):
        tick = add(highpass(burst(r, 0.004, 0.0008), 3000), damped(4200, 0.004, 0.002, 0.4))
        mix_into(x, tick, ns(t), 0.8)
    start = ns(0.1)
    m = n - start
    noise = white(r, m)
    fc = [200 + 1400 * (i / m) ** 0.4 for i in range(m)]
    woo = bandpass(noise, fc, 0.8)
    env = [min(1, i / ns(0.05)) * math.exp(-max(0, i - ns(0.05)) / ns(0.14)) for i in range(m)]
    mix_into(x, mul(woo, env), start, 1.2)
    mix_into(x, sweep(90, 55, 0.25, 0.08), start, 0.5)
    return oneshot(x, -3.0, 0.5, 40)


def c_gasloop(r):
    n = ns(2.0)
    roar = lowpass2(white(r, n), 450, True)
    hiss = bandpass(white(r, n), 1400, 0.8, True)
    flutter = [0.85 + 0.1 * a + 0.05 * b for a, b in zip(lfo(n, 3), lfo(n, 11, 1.0))]
    x = [(4.0 * a + 0.25 * b) * f for a, b, f in zip(roar, hiss, flutter)]
    return loop(x, -7.0)


def c_flour(r):
    n = ns(2.0)
    hiss = bandpass(white(r, n), 4200, 0.6, True)
    soft = lowpass2(white(r, n), 900, True)
    grains = silence(n)
    t = 0
    while t < n:
        mix_into(grains, burst(r, 0.002, 0.0006), t, r.uniform(0.1, 0.4), True)
        t += ns(r.uniform(0.002, 0.008))
    grains = highpass(grains, 5000, True)
    ebb = lfo(n, 2)
    x = [(h + 1.2 * s + 0.5 * g) * (0.8 + 0.2 * e) for h, s, g, e in zip(hiss, soft, grains, ebb)]
    return loop(x, -8.0)


def c_thingbread(r):
    n = ns(0.4)
    x = silence(n)
    mix_into(x, sweep(130, 75, 0.12, 0.035), 0, 0.9)
    mix_into(x, scale(lowpass2(burst(r, 0.08, 0.02, 0.002), 900), 2.2), 0)
    s = silence(n)
    t = ns(0.02)
    while t < n:
        mix_into(s, burst(r, 0.003, 0.0007), t, r.uniform(0.3, 1.0))
        t += ns(r.expovariate(300))
    s = bandpass(s, 4000, 0.8)
    s = add(s, scale(highpass(white(r, n), 3000), 0.15))
    s = [v * min(1, i / ns(0.03)) * math.exp(-i / ns(0.13)) for i, v in enumerate(s)]
    x = add(x, scale(s, 0.55))
    return oneshot(x, -3.0, 1.0, 25)


# ---------------------------------------------------------------- music

BPM = 120
BEAT = SR * 60 // BPM           # 22050 samples: every note lands on a whole sample
BAR = 4 * BEAT
EIGHTH = BEAT // 2

CHORDS = [  # root MIDI note and chord tones, one per bar
    (48, (60, 64, 67)), (43, (59, 62, 67)), (45, (60, 64, 69)), (41, (60, 65, 69)),
    (48, (60, 64, 67)), (43, (59, 62, 67)), (41, (60, 65, 69)), (43, (59, 62, 67)),
    (45, (60, 64, 69)), (41, (60, 65, 69)), (48, (60, 64, 67)), (43, (59, 62, 67)),
    (45, (60, 64, 69)), (41, (60, 65, 69)), (50, (62, 65, 69)), (43, (59, 62, 67)),
]

MELODY = [  # (eighth within bar, MIDI note, length in eighths)
    [(0, 76, 2), (2, 79, 2), (4, 84, 3), (7, 83, 1)],
    [(0, 79, 2), (2, 74, 2), (4, 79, 2), (6, 81, 1), (7, 79, 1)],
    [(0, 76, 2), (2, 72, 2), (4, 76, 2), (6, 79, 2)],
    [(0, 77, 3), (3, 76, 1), (4, 74, 2), (6, 72, 2)],
    [(0, 76, 2), (2, 79, 2), (4, 84, 2), (6, 86, 1), (7, 84, 1)],
    [(0, 83, 2), (2, 79, 2), (4, 74, 2), (6, 79, 2)],
    [(0, 81, 2), (2, 77, 2), (4, 72, 2), (6, 74, 1), (7, 76, 1)],
    [(0, 74, 4), (4, 71, 2), (6, 74, 2)],
    [(0, 72, 2), (2, 76, 2), (4, 81, 2), (6, 79, 1), (7, 76, 1)],
    [(0, 77, 2), (2, 81, 2), (4, 84, 4)],
    [(0, 79, 2), (2, 76, 2), (4, 79, 2), (6, 84, 2)],
    [(0, 83, 3), (3, 81, 1), (4, 79, 4)],
    [(0, 81, 2), (2, 84, 2), (4, 88, 2), (6, 86, 1), (7, 84, 1)],
    [(0, 81, 2), (2, 77, 2), (4, 81, 2), (6, 84, 2)],
    [(0, 86, 2), (2, 84, 2), (4, 81, 2), (6, 77, 2)],
    [(0, 79, 3), (3, 74, 1), (4, 71, 2), (6, 74, 1), (7, 79, 1)],
]

_cache = {}


def cached(key, make):
    if key not in _cache:
        _cache[key] = make()
    return _cache[key]


def marimba(m, length):
    f = midi(m)
    dur = min(0.9, length + 0.35)
    decay = 0.28 if m < 80 else 0.22

    def make():
        x = damped(f, dur, decay, 1.0)
        mix_into(x, damped(f * 3.93, dur, decay * 0.18, 0.35), 0)
        mix_into(x, damped(f * 9.2, 0.05, 0.006, 0.08), 0)
        return fade(x, 1.5, 30)
    return cached(("mar", m, round(dur, 3)), make)


def pluck(m):
    f = midi(m)

    def make():
        x = silence(ns(0.35))
        for k in range(1, 7):
            if f * k < 9000:
                mix_into(x, damped(f * k, 0.35, 0.25 / (1 + 0.8 * k), 1.0 / k), 0)
        return fade(x, 2, 40)
    return cached(("pl", m), make)


def bass(m, length):
    f = midi(m)

    def make():
        dur = length * 0.95
        x = silence(ns(dur))
        for k, a in ((1, 1.0), (2, 0.5), (3, 0.25), (4, 0.12)):
            mix_into(x, damped(f * k, dur, 0.35 / k, a), 0)
        return fade(x, 3, 30)
    return cached(("bs", m, length), make)


def drums(r):
    kick = fade(sweep(130, 48, 0.16, 0.06), 0.5, 20)
    snare = fade(add(scale(bandpass(burst(r, 0.14, 0.035), 1800, 0.8), 1.4),
                     damped(210, 0.14, 0.03, 0.5)), 0.5, 20)
    shaker = [highpass(burst(r, 0.04, 0.01, 0.004), 6000) for _ in range(4)]
    return kick, snare, shaker


def c_music(r):
    bars = len(CHORDS)
    n = bars * BAR
    lead, chords, low, perc = silence(n), silence(n), silence(n), silence(n)
    kick, snare, shaker = drums(r)
    for b in range(bars):
        t0 = b * BAR
        root, tones = CHORDS[b]
        for e, m, length in MELODY[b]:
            mix_into(lead, marimba(m, length * EIGHTH / SR), t0 + e * EIGHTH, 1.0, True)
        for beat in range(4):       # off-beat chord plucks
            for m in tones:
                mix_into(chords, pluck(m), t0 + beat * BEAT + EIGHTH, 0.22, True)
        for e, m, length in ((0, root, 3), (3, root, 1), (4, root + 7, 3), (7, root + 12, 1)):
            mix_into(low, bass(m, length * EIGHTH / SR), t0 + e * EIGHTH, 1.0, True)
        for beat in range(4):
            if beat in (0, 2):
                mix_into(perc, kick, t0 + beat * BEAT, 0.9, True)
            else:
                mix_into(perc, snare, t0 + beat * BEAT, 0.35, True)
            for half in range(2):
                mix_into(perc, shaker[(beat * 2 + half) % 4], t0 + beat * BEAT + half * EIGHTH,
                         0.12 if half == 0 else 0.2, True)
    # a soft echo on the lead (dotted eighth), wrapped so it carries over the seam
    delay = 3 * EIGHTH // 2
    echo = lead[:]
    for _ in range(2):
        for i in range(n):
            echo[i] = lead[i] + 0.28 * echo[i - delay]
    x = [0.55 * a + 0.5 * c + 0.55 * l + 0.6 * p for a, c, l, p in zip(echo, chords, low, perc)]
    x = lowpass(x, 9000, True)
    return loop(x, -4.0)


CLIPS = {
    "buttonClick": c_buttonClick, "pouring": c_pouring, "salt": c_salt, "bailan": c_bailan,
    "mix": c_mix, "powder": c_powder, "boiling": c_boiling, "bite": c_bite, "cut": c_cut,
    "eggcrack": c_eggcrack, "fall": c_fall, "lvlwin": c_lvlwin, "select": c_select,
    "doughcut": c_doughcut, "butter": c_butter, "back": c_back, "back2": c_back2, "mov": c_mov,
    "bread": c_bread, "bowlpour": c_bowlpour, "gas1": c_gas1, "gasloop": c_gasloop,
    "flour": c_flour, "thingbread": c_thingbread, "locked": c_locked, "unlocked": c_unlocked,
    "music": c_music,
}


def write_wav(path, samples):
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(v * 32767)))))
                      for v in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(frames)


def main(argv):
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = argv[1] if len(argv) > 1 else os.path.join(root, "assets", "sounds")
    names = argv[2:] or list(CLIPS)
    os.makedirs(out, exist_ok=True)
    for name in names:
        x = CLIPS[name](rng_for(name))
        write_wav(os.path.join(out, name + ".wav"), x)
        print(f"{name}: {len(x) / SR:.3f} s")


if __name__ == "__main__":
    main(sys.argv)
