#!/usr/bin/env python3
"""Checks every clip in assets/sounds: format, level, clean edges, seamless loops."""
import math
import os
import struct
import sys
import wave

LOOPS = {"pouring", "salt", "bailan", "mix", "powder", "boiling", "butter", "bowlpour",
         "gasloop", "flour", "music"}
SLOTS = ["buttonClick", "pouring", "salt", "bailan", "mix", "powder", "boiling", "bite", "cut",
         "eggcrack", "fall", "lvlwin", "select", "doughcut", "butter", "back", "back2", "mov",
         "bread", "bowlpour", "gas1", "gasloop", "flour", "thingbread", "locked", "unlocked",
         "music"]


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folder = os.path.join(root, "assets", "sounds")
    bad = []
    for name in SLOTS:
        with wave.open(os.path.join(folder, name + ".wav")) as w:
            if (w.getnchannels(), w.getsampwidth(), w.getframerate()) != (1, 2, 44100):
                bad.append(f"{name}: not 44.1 kHz 16-bit mono")
                continue
            n = w.getnframes()
            x = [v / 32767 for v in struct.unpack(f"<{n}h", w.readframes(n))]
        peak = max(abs(v) for v in x)
        rms = math.sqrt(sum(v * v for v in x) / n)
        if not 0.3 < peak < 0.9 or rms < 0.02:
            bad.append(f"{name}: level peak {peak:.2f} rms {rms:.3f}")
        if name in LOOPS:
            # the wrap from last to first sample must be no bigger than the clip's own steps
            steps = sorted(abs(x[i + 1] - x[i]) for i in range(n - 1))
            if abs(x[0] - x[-1]) > 1.5 * steps[int(0.999 * len(steps))]:
                bad.append(f"{name}: loop seam jumps")
        elif abs(x[0]) > 0.01 or abs(x[-1]) > 0.01:
            bad.append(f"{name}: edge not faded")
    for line in bad:
        print(line)
    print("sounds OK" if not bad else f"{len(bad)} problem(s)")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
