#!/usr/bin/env python3
"""Writes the egg roll recipe sprites (160 px per world unit) to assets/art/eggroll/.

Usage: python3 tools/art/make_eggroll.py
Bowl layers share the bowl opening's canvas (380x200) and pan layers the pan's (400x220), so
each drops centred onto its vessel. Plate foods stand on their bottom edge.
"""
import math
import random

from svgkit import *  # noqa: F401,F403 - the drawing vocabulary
from dishes import plate as dish_plate, dish_eggroll
from make_empanadas import at, blob_path, gloss, in_dome, in_ellipse, op, shade, swirl

E = "eggroll"

SHELL = ("#FFF3E2", "#D9B98A")
SHELL_IN = "#FFFDF7"
WHITE_EGG = ("#FFFFFF", "#E9DFCC")
YOLK = ("#FFB22E", "#D9821A")
BEATEN = ("#FFCF45", "#E0A21F")
COOKED = ("#F8C548", "#C98B1E")
GOLDEN = ("#EFB03C", "#B27418")
CAPS_G = ("#5DB33F", "#356E22")
CAPS_R = ("#E9573F", "#A93A26")
CHILI = ("#D93A2B", "#8E2015")
ONION = ("#F6ECF4", "#B78BB2")
GARLIC = ("#FBF4E2", "#CDBB92")
HERB = ("#6CC04A", "#3E8A2B")
FLAKE = ("#E0552E", "#9E3417")
STEEL_L = ("#DDE1E6", "#8A929B")

BW, BH, BCX, BCY = 380, 200, 190, 100  # the bowl's opening
PW, PH, PCX, PCY = 400, 220, 200, 110  # the pan's inside


def put(name, w, h, body, defs=""):
    save(E, name, svg(w, h, body, defs))


# ---------------------------------------------------------------- the eggs

def egg_shape(cx, cy, rx, ry):
    """An egg, narrower at the top."""
    return (f"M{f2(cx)},{f2(cy - ry)} C{f2(cx + rx * 0.75)},{f2(cy - ry)} {f2(cx + rx)},{f2(cy - ry * 0.1)} "
            f"{f2(cx + rx)},{f2(cy + ry * 0.3)} C{f2(cx + rx)},{f2(cy + ry * 0.85)} {f2(cx + rx * 0.5)},{f2(cy + ry)} "
            f"{f2(cx)},{f2(cy + ry)} C{f2(cx - rx * 0.5)},{f2(cy + ry)} {f2(cx - rx)},{f2(cy + ry * 0.85)} "
            f"{f2(cx - rx)},{f2(cy + ry * 0.3)} C{f2(cx - rx)},{f2(cy - ry * 0.1)} {f2(cx - rx * 0.75)},"
            f"{f2(cy - ry)} {f2(cx)},{f2(cy - ry)} Z")


def whole_egg(crack=False):
    w, h = 96, 116
    body = (shade(48, 108, 34, 6, 0.16) +
            path(egg_shape(48, 58, 40, 50), SHELL[0], SHELL[1], 5) +
            path(f"M{24},{80} Q{30},{100} {52},{102}", "none", "#EFD9BA", 8) +
            ellipse(34, 34, 9, 15, WHITE, extra=op(0.8) + ' transform="rotate(20 34 34)"'))
    if crack:
        body += path("M10,60 L24,52 L32,64 L44,50 L54,64 L64,52 L74,62 L86,56", "none", "#8A6A44", 4)
    return w, h, body


def egg():
    put("egg", *whole_egg())


def egg_crack_1():
    put("egg_crack_1", *whole_egg(crack=True))


def egg_crack_2():
    """The shell pulled apart over the bowl, the yolk slipping out between the halves."""
    w, h = 96, 116
    top = (f"M10,54 C10,20 30,8 48,8 C66,8 86,20 86,54 L74,48 L64,58 L54,46 L44,58 L32,46 L22,58 Z")
    bottom = (f"M14,86 L24,78 L34,88 L46,76 L58,88 L70,78 L82,86 C80,104 66,112 48,112 "
              f"C30,112 16,104 14,86 Z")
    body = (at(path(top, SHELL[0], SHELL[1], 5) + path("M22,50 L32,42 L44,54", "none", SHELL_IN, 4),
               -2, 2, -12) +
            path(blob_path(48, 70, 20, 12, 8, 0.1, random.Random(3)), WHITE_EGG[0], WHITE_EGG[1], 3) +
            circle(48, 70, 11, YOLK[0], YOLK[1], 3) + gloss(44, 66, 4, 2.5, 0.8) +
            at(path(bottom, SHELL[0], SHELL[1], 5), 6, 4, 12))
    put("egg_crack_2", w, h, body)


def yolk_drop():
    w, h = 80, 90
    body = (path("M40,8 C46,30 64,40 64,58 C64,74 52,84 40,84 C28,84 16,74 16,58 C16,40 34,30 40,8 Z",
                 WHITE_EGG[0], WHITE_EGG[1], 3) +
            circle(40, 60, 17, YOLK[0], YOLK[1], 3) + gloss(34, 54, 6, 4, 0.8))
    put("yolk_drop", w, h, body)


def yolk_bowl(k):
    w, h = 150, 100
    rnd = random.Random(20 + k)
    body = (path(blob_path(75, 52, 66, 36, 12, 0.12, rnd), WHITE_EGG[0], WHITE_EGG[1], 3) +
            path(blob_path(78, 50, 44, 22, 10, 0.1, rnd), "#FFFDF6") +
            circle(72 + rnd.uniform(-6, 6), 50, 22, YOLK[0], YOLK[1], 4) +
            gloss(64, 42, 8, 5, 0.85))
    put(f"yolk_bowl_{k}", w, h, body)


# ---------------------------------------------------------------- the mixture in the bowl

def pool(rx=170, ry=84, fill=BEATEN, seed=1):
    return path(blob_path(BCX, BCY, rx, ry, 20, 0.03, random.Random(seed)), fill[0], fill[1], 4)


def egg_mix():
    """Beaten eggs, a little foamy."""
    rnd = random.Random(5)
    body = (pool() + path(blob_path(BCX - 10, BCY - 6, 130, 56, 16, 0.08, rnd), "#FFDA63") +
            "".join(circle(*in_ellipse(rnd, BCX, BCY, 140, 64), rnd.uniform(3, 6), "#FFF0B8", extra=op(0.8))
                    for _ in range(18)) +
            path(f"M{BCX - 130},{BCY - 24} Q{BCX - 90},{BCY - 70} {BCX},{BCY - 74}", "none", WHITE, 8, op(0.45)))
    put("egg_mix", BW, BH, body)


def egg_swirl(k):
    ph = 1.3 * k
    body = (swirl(BCX, BCY, 160, 78, 1.9, ph, "#FFF3C4", 11, 0.75) +
            swirl(BCX, BCY, 140, 68, 1.6, ph + 2.2, "#E8A521", 6, 0.6) +
            "".join(circle(BCX + 138 * math.cos(a + ph), BCY + 64 * math.sin(a + ph), 5, WHITE, extra=op(0.7))
                    for a in (0.3, 1.9, 3.4, 4.6)))
    put(f"egg_swirl_{k}", BW, BH, body)


def egg_ripple(k):
    body = "".join(ellipse(BCX, BCY, 60 * r + 18 * k, 28 * r + 8 * k, "none", WHITE, 4,
                           op(0.5 - 0.12 * r)) for r in (1, 2, 3))
    put(f"egg_ripple_{k}", BW, BH, body)


def bits(name, seed, n, piece, rx=150, ry=70):
    rnd = random.Random(seed)
    spots = sorted((in_ellipse(rnd, BCX, BCY, rx, ry) for _ in range(n)), key=lambda p: p[1])
    put(name, BW, BH, "".join(at(piece(rnd), x, y, rnd.uniform(0, 360)) for x, y in spots))


def capsicum_bit(rnd):
    c = CAPS_G if rnd.random() < 0.6 else CAPS_R
    a = rnd.uniform(14, 20)
    return rrect(-a / 2, -a / 3, a, a * 0.66, 3, c[0], c[1], 2.5) + rrect(-a / 3, -a / 4, a / 3, 3, 1.5, WHITE, extra=op(0.4))


def chili_ring(rnd):
    r = rnd.uniform(7, 10)
    return circle(0, 0, r, CHILI[0], CHILI[1], 2.5) + circle(0, 0, r * 0.45, "#F6C9A0") + circle(1, 1, 1.5, "#FFF1C9")


def onion_bit(rnd):
    r = rnd.uniform(9, 13)
    return path(f"M{-r},0 A{r},{r} 0 0 1 {r},0 L{r * 0.55},0 A{r * 0.55},{r * 0.55} 0 0 0 {-r * 0.55},0 Z",
                ONION[0], ONION[1], 2.5)


def garlic_bit(rnd):
    a = rnd.uniform(7, 10)
    return rrect(-a / 2, -a / 2, a, a, 2.5, GARLIC[0], GARLIC[1], 2)


def speck(fill, stroke, size):
    def draw(rnd):
        s = rnd.uniform(0.7, 1.3) * size
        return rrect(-s / 2, -s / 2, s, s, s * 0.3, fill, stroke, 1.2)
    return draw


def herb_bit(rnd):
    s = rnd.uniform(0.7, 1.2)
    return ellipse(0, 0, 8 * s, 3.5 * s, HERB[0], HERB[1], 1.8)


def flake(rnd):
    s = rnd.uniform(0.7, 1.3)
    return poly([(-6 * s, -2 * s), (5 * s, -4 * s), (7 * s, 2 * s), (-3 * s, 4 * s)], FLAKE[0], FLAKE[1], 1.5)


def mixture(name, seed, fill, n_bits, smooth):
    rnd = random.Random(seed)
    body = pool(fill=fill, seed=seed)
    if not smooth:
        body += swirl(BCX, BCY, 150, 70, 1.6, 0.8, "#FFE486", 9, 0.7)
    pieces = [capsicum_bit, chili_ring, onion_bit, herb_bit, flake]
    for k in range(n_bits):
        x, y = in_ellipse(rnd, BCX, BCY, 150, 68)
        body += at(pieces[k % len(pieces)](rnd), x, y, rnd.uniform(0, 360), 0.7)
    body += path(f"M{BCX - 130},{BCY - 24} Q{BCX - 90},{BCY - 70} {BCX},{BCY - 74}", "none", WHITE, 8, op(0.4))
    put(name, BW, BH, body)


# ---------------------------------------------------------------- the ingredients

def heap(name, piece, seed, n, rx=92, ry=50):
    w, h = 240, 100
    rnd = random.Random(seed)
    body = shade(120, 92, 104, 8, 0.15)
    for x, y in sorted((in_dome(rnd, 120, 84, rx, ry) for _ in range(n)), key=lambda p: p[1]):
        body += at(piece(rnd), x, y, rnd.uniform(-40, 40), 1.5)
    put(name, w, h, body)


def jar(name, fill, lid, label, specks):
    w, h = 110, 220
    rnd = random.Random(len(name))
    inside = "".join(at(specks(rnd), *in_ellipse(rnd, 55, 150, 30, 40)) for _ in range(40))
    body = (rrect(14, 66, 82, 142, 20, "#F4FAFD", "#9DB6C6", 5) +
            rrect(20, 96, 70, 106, 14, fill) + inside +
            rrect(10, 30, 90, 40, 10, lid[0], lid[1], 5) +
            rrect(18, 36, 60, 8, 4, WHITE, extra=op(0.35)) +
            rrect(22, 120, 66, 40, 8, "#FFF4DE", "#D9B98A", 3) +
            text(55, 147, 19, label, "#5A3418") +
            rrect(22, 76, 10, 120, 5, WHITE, extra=op(0.55)))
    put(name, w, h, body)


def whisk():
    w, h = 110, 352
    wires = "".join(path(f"M55,200 C{55 - dx},150 {55 - dx * 1.1},40 55,14 C{55 + dx * 1.1},40 {55 + dx},150 55,200",
                         "none", "#9AA3AD", 5) for dx in (12, 28, 42))
    body = (wires + path("M55,200 C55,150 55,40 55,14", "none", "#9AA3AD", 5) +
            rrect(40, 196, 30, 24, 8, STEEL_L[0], STEEL_L[1], 4) +
            rrect(42, 216, 26, 126, 13, "#E9573F", "#A93A26", 5) +
            rrect(48, 230, 7, 90, 3.5, WHITE, extra=op(0.4)) + circle(55, 330, 5, "#A93A26"))
    put("whisk", w, h, body)


# The ladle's scoop lies this far (art px) left of and below its middle; the scene matches it.
LADLE_W, LADLE_H = 480, 290
SCOOP = (50, 240)


def ladle():
    sx, sy = SCOOP
    handle = (f"M{sx + 30},{sy - 26} L{LADLE_W - 40},28 Q{LADLE_W - 14},18 {LADLE_W - 22},46 "
              f"L{sx + 44},{sy - 8} Z")
    body = (path(handle, STEEL_L[0], STEEL_L[1], 5) +
            path(f"M{sx + 60},{sy - 30} L{LADLE_W - 60},40", "none", WHITE, 5, op(0.6)) +
            circle(LADLE_W - 30, 34, 7, "#8A929B") +
            path(f"M{sx - 48},{sy - 10} Q{sx - 46},{sy + 44} {sx},{sy + 44} Q{sx + 46},{sy + 44} {sx + 48},{sy - 10} Z",
                 STEEL_L[0], STEEL_L[1], 5) +
            ellipse(sx, sy - 10, 48, 16, "#B7C0C9", STEEL_L[1], 4) +
            path(f"M{sx - 34},{sy + 6} Q{sx - 30},{sy + 30} {sx - 8},{sy + 34}", "none", WHITE, 5, op(0.6)))
    put("ladle", LADLE_W, LADLE_H, body)


def ladle_load():
    w, h = 110, 50
    body = (ellipse(55, 26, 46, 15, BEATEN[0], BEATEN[1], 3) + ellipse(46, 22, 16, 5, WHITE, extra=op(0.5)) +
            at(capsicum_bit(random.Random(2)), 70, 28, 20, 0.6) + at(chili_ring(random.Random(3)), 36, 30, 0, 0.6))
    put("ladle_load", w, h, body)


# ---------------------------------------------------------------- the pan

def omelette(name, fill, seed, flecks, golden):
    rnd = random.Random(seed)
    body = path(blob_path(PCX, PCY, 176, 92, 22, 0.05, rnd), fill[0], fill[1], 4)
    if golden:
        body += path(blob_path(PCX + 10, PCY + 6, 130, 60, 16, 0.1, rnd), "#E39A2C", extra=op(0.5))
        body += "".join(ellipse(*in_ellipse(rnd, PCX, PCY, 140, 66), rnd.uniform(10, 22), rnd.uniform(5, 10),
                                "#C97E1E", extra=op(0.35)) for _ in range(9))
    pieces = [capsicum_bit, chili_ring, herb_bit, flake, onion_bit]
    for k in range(flecks):
        x, y = in_ellipse(rnd, PCX, PCY, 150, 74)
        body += at(pieces[k % len(pieces)](rnd), x, y, rnd.uniform(0, 360), 0.65)
    body += path(f"M{PCX - 140},{PCY - 30} Q{PCX - 100},{PCY - 80} {PCX - 10},{PCY - 86}", "none", WHITE, 7, op(0.4))
    put(name, PW, PH, body)


def egg_roll():
    """The omelette rolled up on the serving plate."""
    w, h = 300, 130
    body = (shade(150, 110, 120, 12, 0.16) +
            rrect(30, 36, 240, 74, 37, GOLDEN[0], GOLDEN[1], 5) +
            path("M70,40 Q60,72 70,106", "none", GOLDEN[1], 4) +
            path("M150,38 Q140,72 150,108", "none", GOLDEN[1], 4) +
            path("M230,40 Q220,72 230,106", "none", GOLDEN[1], 4) +
            rrect(50, 46, 180, 14, 7, WHITE, extra=op(0.45)) +
            circle(110, 88, 4, CAPS_G[0]) + circle(190, 80, 4, CHILI[0]) + circle(250, 92, 3.5, HERB[0]))
    put("egg_roll", w, h, body)


def dish():
    w, h = 520, 260
    put("dish_eggroll", w, h, at(dish_eggroll(), 260, 140, 0, 1.5))


def bite_eggroll():
    """A bite out of the egg roll: round tooth marks through its golden skin, and the soft
    rolled layers of egg inside with a few bits of filling."""
    w, h = 200, 200
    cx, cy, rx, ry = 100, 102, 56, 46
    teeth = 10
    rnd = random.Random(8)
    wobble = [rnd.uniform(-3, 3) for _ in range(teeth)]

    def scallop(grow, fill):
        out = ellipse(cx, cy, rx + grow, ry + grow, fill)
        for k in range(teeth):
            a = 2 * math.pi * k / teeth
            out += circle(cx + (rx - 6) * math.cos(a), cy + (ry - 6) * math.sin(a),
                          16 + wobble[k] * 0.5 + grow, fill)
        return out

    layers = "".join(ellipse(cx, cy + 4, (rx - 8) * f, (ry - 10) * f, c, YOLK[1], 2.5)
                     for f, c in ((1.0, BEATEN[0]), (0.7, COOKED[0]), (0.42, BEATEN[0])))
    bits_ = "".join(at(capsicum_bit(rnd) if k % 2 else herb_bit(rnd), *in_ellipse(rnd, cx, cy + 4, rx - 18, ry - 18),
                       rnd.uniform(0, 180)) for k in range(5))
    body = (scallop(9, GOLDEN[1]) + scallop(5, GOLDEN[0]) + scallop(0, COOKED[0]) +
            ellipse(cx, cy + 2, rx - 2, ry - 4, YOLK[1]) + layers + bits_ +
            path(f"M{cx - 28},{cy - 16} Q{cx - 8},{cy - 28} {cx + 18},{cy - 24}", "none", WHITE, 4,
                 op(0.45)))
    put("bite_eggroll", w, h, body)


if __name__ == "__main__":
    egg()
    egg_crack_1()
    egg_crack_2()
    yolk_drop()
    for k in range(4):
        yolk_bowl(k)
    egg_mix()
    for k in (1, 2):
        egg_swirl(k)
        egg_ripple(k)
    bits("bits_capsicum", 31, 26, capsicum_bit)
    bits("bits_chili", 32, 20, chili_ring)
    bits("bits_onion", 33, 22, onion_bit)
    bits("bits_garlic", 34, 24, garlic_bit)
    bits("specks_salt", 35, 70, speck(WHITE, "#D8DEE4", 5))
    bits("specks_pepper", 36, 70, speck("#2A2A2E", "#111114", 4))
    bits("bits_herb", 37, 36, herb_bit)
    bits("specks_flakes", 38, 44, flake)
    mixture("egg_mix_full", 41, BEATEN, 40, smooth=False)
    mixture("egg_mix_final", 42, ("#FFC83D", "#DC9A1C"), 46, smooth=True)
    heap("food_capsicum", capsicum_bit, 51, 26)
    heap("food_chili", chili_ring, 52, 22)
    heap("food_garlic", garlic_bit, 53, 30)
    jar("jar_herb", "#7CC65A", HERB, "HERB", herb_bit)
    jar("jar_flakes", "#E9783F", ("#E9573F", "#A93A26"), "CHILI", flake)
    whisk()
    ladle()
    ladle_load()
    omelette("omelette_raw", BEATEN, 61, 26, golden=False)
    omelette("omelette_flipped", COOKED, 62, 22, golden=True)
    bite_eggroll()
    egg_roll()
    dish()
