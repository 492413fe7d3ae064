#!/usr/bin/env python3
"""Writes the empanadas recipe sprites (160 px per world unit) to assets/art/empanadas/.

Usage: python3 tools/art/make_empanadas.py
Pan layers are centred in their canvas so they drop onto the pan's inside; plate foods stand
on their bottom edge so they sit on the kitchen plate's top.
"""
import math
import random

from svgkit import *  # noqa: F401,F403 - the drawing vocabulary
from dishes import plate as dish_plate

E = "empanadas"

# fill, outline
ONION = ("#F6ECF4", "#B78BB2")
ONION_SKIN = "#A7559F"
NOODLE = ("#F7E4A8", "#C9A25A")
MUSH = ("#F3E5CC", "#8A5E3B")
MUSH_CAP = "#A8764C"
SAUCE = ("#D93A2B", "#8E2015")
FILL = ("#9A4424", "#5E2612")
FILL_BITS = ("#B4572F", "#7A3219", "#C66B3D", "#6A2A14")
DOUGH = ("#F7E6C4", "#D2B07A")
DOUGH_SHADE = "#EDD4A6"
RAW = ("#F6E2B8", "#C9A46C")
GOLD = ("#EDA94A", "#A1621C")
BUTTER = ("#FFE27A", "#D1A531")
SILVER = ("#DDE1E6", "#8A929B")
GLASS = ("#EAF5FB", "#8DB8D6")
WATER = ("#CFE9F8", "#7FB3D9")
FLOUR_W = ("#FFFFFF", "#D9D2C6")


def put(name, w, h, body, defs=""):
    save(E, name, svg(w, h, body, defs))


# ---------------------------------------------------------------- small helpers

def op(a):
    return f'opacity="{a}"'


def blob_path(cx, cy, rx, ry, n, jitter, rnd, rot=0.0):
    """Closed, smooth, slightly irregular oval (quadratic curves through edge midpoints)."""
    p = []
    for k in range(n):
        a = rot + 2 * math.pi * k / n
        j = 1 + rnd.uniform(-jitter, jitter)
        p.append((cx + rx * j * math.cos(a), cy + ry * j * math.sin(a)))
    mids = [((p[k][0] + p[(k + 1) % n][0]) / 2, (p[k][1] + p[(k + 1) % n][1]) / 2) for k in range(n)]
    d = f"M{f2(mids[-1][0])},{f2(mids[-1][1])}"
    for k in range(n):
        d += f" Q{f2(p[k][0])},{f2(p[k][1])} {f2(mids[k][0])},{f2(mids[k][1])}"
    return d + " Z"


def in_ellipse(rnd, cx, cy, rx, ry):
    while True:
        u, v = rnd.uniform(-1, 1), rnd.uniform(-1, 1)
        if u * u + v * v <= 1:
            return cx + u * rx, cy + v * ry


def in_dome(rnd, cx, base, rx, ry):
    """A point inside the upper half-ellipse standing on y = base."""
    while True:
        u, v = rnd.uniform(-1, 1), rnd.uniform(0, 1)
        if u * u + v * v <= 1:
            return cx + u * rx, base - v * ry


def clip_ellipse(id_, cx, cy, rx, ry):
    return f'<clipPath id="{id_}"><ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}"/></clipPath>'


def at(body, x, y, rot=0, s=1):
    t = f"translate({f2(x)},{f2(y)})"
    if rot:
        t += f" rotate({f2(rot)})"
    if s != 1:
        t += f" scale({f2(s)})"
    return group(body, t)


def shade(cx, cy, rx, ry, a=0.14):
    return ellipse(cx, cy, rx, ry, "#000000", extra=op(a))


def gloss(cx, cy, rx, ry, a=0.45):
    return ellipse(cx, cy, rx, ry, WHITE, extra=op(a))


# ---------------------------------------------------------------- food pieces (drawn at 0, 0)

def onion_bit(s=1.0):
    r = 16 * s
    d = (f"M{f2(-r)},0 A{f2(r)},{f2(r)} 0 0 1 {f2(r)},0 L{f2(r * 0.55)},0 "
         f"A{f2(r * 0.55)},{f2(r * 0.55)} 0 0 0 {f2(-r * 0.55)},0 Z")
    return (path(d, ONION[0], ONION[1], 3) +
            path(f"M{f2(-r * 0.8)},{f2(-r * 0.35)} A{f2(r * 0.88)},{f2(r * 0.88)} 0 0 1 {f2(r * 0.8)},"
                 f"{f2(-r * 0.35)}", "none", ONION_SKIN, 3.5 * s))


def onion_half(r):
    rings = "".join(circle(0, 0, r * k, "none", "#D2A9CD", 3) for k in (0.28, 0.5, 0.72))
    return (circle(0, 0, r, ONION[0], ONION_SKIN, 6) + rings +
            circle(0, 0, r * 0.1, "#E6CBE2") + ellipse(-r * 0.35, -r * 0.5, r * 0.3, r * 0.14, WHITE, extra=op(0.7)))


def tomato_cube(s=1.0):
    a = 22 * s
    return (rrect(-a / 2, -a / 2, a, a, 5 * s, TOMATO[0], TOMATO[1], 3) +
            rrect(-a / 2 + 4 * s, -a / 2 + 4 * s, a * 0.45, a * 0.45, 3 * s, "#F58A6E") +
            ellipse(a * 0.12, a * 0.15, 2.2 * s, 3.2 * s, "#FFE0A8"))


def mushroom_slice(s=1.0):
    w, h = 26 * s, 24 * s
    cap = (f"M{f2(-w)},{f2(-2 * s)} C{f2(-w)},{f2(-h * 1.1)} {f2(w)},{f2(-h * 1.1)} {f2(w)},{f2(-2 * s)} "
           f"Q{f2(w * 0.6)},{f2(3 * s)} {f2(w * 0.32)},{f2(2 * s)} L{f2(w * 0.38)},{f2(h * 0.8)} "
           f"Q0,{f2(h * 0.95)} {f2(-w * 0.38)},{f2(h * 0.8)} L{f2(-w * 0.32)},{f2(2 * s)} "
           f"Q{f2(-w * 0.6)},{f2(3 * s)} {f2(-w)},{f2(-2 * s)} Z")
    edge = (f"M{f2(-w * 0.9)},{f2(-4 * s)} C{f2(-w * 0.88)},{f2(-h * 0.98)} {f2(w * 0.88)},{f2(-h * 0.98)} "
            f"{f2(w * 0.9)},{f2(-4 * s)}")
    return (path(cap, MUSH[0], MUSH[1], 3) + path(edge, "none", MUSH_CAP, 5 * s) +
            path(f"M{f2(-w * 0.6)},{f2(-5 * s)} Q0,{f2(-h * 0.45)} {f2(w * 0.6)},{f2(-5 * s)}", "none",
                 "#E2CBA6", 2.2 * s))


def leaf(s=1.0, fill=LEAF[0], stroke=LEAF[1]):
    """A coriander leaf: three round, toothed lobes on a thin stem; the stem foot is (0, 0)."""
    out = line(0, 0, 0, -8 * s, stroke, 2.2 * s)
    for a, r in ((-58, 8.5), (0, 10), (58, 8.5)):
        x, y = 13 * s * math.sin(math.radians(a)), -8 * s - 11 * s * math.cos(math.radians(a))
        teeth = []
        for k in range(14):
            t = 2 * math.pi * k / 14
            rr = r * s * (1.0 if k % 2 == 0 else 0.8)
            teeth.append((x + rr * math.cos(t), y + rr * math.sin(t)))
        out += poly(teeth, fill, stroke, 2.2)
    for a in (-58, 0, 58):
        x, y = 13 * s * math.sin(math.radians(a)), -8 * s - 11 * s * math.cos(math.radians(a))
        out += line(0, -8 * s, x * 0.9, y * 0.9 - 0.8 * s, stroke, 1.4 * s)
    return out + circle(-4 * s, -22 * s, 2.4 * s, WHITE, extra=op(0.5))


def noodle(rnd, x, y, length, fill=NOODLE[0], stroke=NOODLE[1], sw=3.0):
    a = rnd.uniform(0, math.pi)
    dx, dy = math.cos(a) * length / 2, math.sin(a) * length / 2 * 0.6
    bx, by = rnd.uniform(-length, length) * 0.35, rnd.uniform(-length, length) * 0.35
    d = f"M{f2(x - dx)},{f2(y - dy)} Q{f2(x + bx)},{f2(y + by)} {f2(x + dx)},{f2(y + dy)}"
    return path(d, "none", stroke, sw + 2) + path(d, "none", fill, sw)


def crumb(rnd, r, fills=FILL_BITS):
    """A bit of mince: a lumpy blob with a lit top and a dark underside."""
    c = rnd.choice(fills)
    return (path(blob_path(0, 1.5, r, r * 0.8, 6, 0.25, rnd), FILL[1], extra=op(0.55)) +
            path(blob_path(0, 0, r, r * 0.8, 6, 0.25, rnd), c) +
            ellipse(-r * 0.25, -r * 0.3, r * 0.35, r * 0.2, "#E08A5A", extra=op(0.7)))


def filling_heap(cx, base, rx, ry, rnd, n, s=1.0):
    """A glossy heap of cooked filling standing on y = base."""
    dome = (f"M{f2(cx - rx)},{f2(base)} C{f2(cx - rx)},{f2(base - ry * 1.2)} {f2(cx + rx)},{f2(base - ry * 1.2)} "
            f"{f2(cx + rx)},{f2(base)} Q{f2(cx)},{f2(base + ry * 0.22)} {f2(cx - rx)},{f2(base)} Z")
    out = path(dome, FILL[0], FILL[1], 5 * s)
    pts_ = sorted((in_dome(rnd, cx, base - 4 * s, rx * 0.9, ry * 0.82) for _ in range(n)), key=lambda p: p[1])
    for x, y in pts_:
        out += at(crumb(rnd, rnd.uniform(6, 10) * s), x, y, rnd.uniform(0, 180))
    for _ in range(max(3, n // 6)):
        x, y = in_dome(rnd, cx, base - 6 * s, rx * 0.8, ry * 0.7)
        out += at(leaf(0.45 * s), x, y, rnd.uniform(-60, 60))
    for _ in range(max(2, n // 8)):
        x, y = in_dome(rnd, cx, base - 6 * s, rx * 0.8, ry * 0.7)
        out += rrect(x - 4 * s, y - 4 * s, 8 * s, 8 * s, 2 * s, TOMATO[0], TOMATO[1], 1.5)
    out += path(f"M{f2(cx - rx * 0.62)},{f2(base - ry * 0.45)} Q{f2(cx - rx * 0.45)},{f2(base - ry * 0.82)} "
                f"{f2(cx - rx * 0.05)},{f2(base - ry * 0.86)}", "none", WHITE, 5 * s, op(0.55))
    out += circle(cx + rx * 0.25, base - ry * 0.6, 3.5 * s, WHITE, extra=op(0.7))
    return out


def filling_spread(cx, cy, rx, ry, rnd, n, s=1.0, clip_id=None):
    """Flat cooked filling seen from above, as it lies in a pan."""
    out = path(blob_path(cx, cy, rx, ry, 18, 0.05, rnd), FILL[0], FILL[1], 4)
    bits = ""
    for _ in range(n):
        x, y = in_ellipse(rnd, cx, cy, rx * 0.92, ry * 0.9)
        bits += at(crumb(rnd, rnd.uniform(5, 9) * s), x, y, rnd.uniform(0, 180))
    for _ in range(n // 7):
        x, y = in_ellipse(rnd, cx, cy, rx * 0.85, ry * 0.8)
        bits += at(leaf(0.42 * s), x, y, rnd.uniform(0, 360))
    for _ in range(n // 10):
        x, y = in_ellipse(rnd, cx, cy, rx * 0.85, ry * 0.8)
        bits += rrect(x - 4, y - 4, 8, 8, 2, TOMATO[0], TOMATO[1], 1.5)
    for _ in range(n // 12):
        x, y = in_ellipse(rnd, cx, cy, rx * 0.8, ry * 0.75)
        bits += circle(x, y, rnd.uniform(1.8, 3), WHITE, extra=op(0.75))
    if clip_id:
        bits = group(bits, extra=f'clip-path="url(#{clip_id})"')
    return out + bits


def empanada(cx, cy, w, rot=0, golden=True, shine=True):
    """Half-moon pastry, flat edge down, crimped along the curve; w is its width."""
    fill, dark = GOLD if golden else RAW
    crimp = "#DB8D33" if golden else "#EFD5A4"
    s = w / 160
    r = 66 * s
    ry = r * 0.88
    crimps = ""
    n = 11
    for k in range(n):
        a = math.pi + math.pi * k / (n - 1)
        x, y = r * math.cos(a), ry * math.sin(a)
        crimps += group(ellipse(0, 0, 11 * s, 8 * s, crimp, dark, 3.5) +
                        line(-4 * s, -2 * s, 4 * s, 2 * s, dark, 2 * s, op(0.6)),
                        f"translate({f2(x)},{f2(y)}) rotate({f2(math.degrees(a) + 90)})")
    toast = "#D88F35" if golden else "#EFD7AA"
    body = (ellipse(0, 8 * s, r * 1.05, 10 * s, "#000000", extra=op(0.15)) +
            path(f"M{f2(-r)},0 A{f2(r)},{f2(ry)} 0 0 1 {f2(r)},0 Q0,{f2(10 * s)} {f2(-r)},0 Z", toast, dark, 4.5) +
            crimps +
            path(f"M{f2(-r * 0.84)},0 A{f2(r * 0.84)},{f2(ry * 0.8)} 0 0 1 {f2(r * 0.84)},0 "
                 f"Q0,{f2(7 * s)} {f2(-r * 0.84)},0 Z", fill))
    if golden:
        body += (circle(-r * 0.3, -ry * 0.22, 3.5 * s, "#B86E22") + circle(r * 0.32, -ry * 0.3, 3 * s, "#B86E22") +
                 circle(r * 0.05, -ry * 0.12, 2.5 * s, "#B86E22"))
    else:
        body += circle(-r * 0.3, -ry * 0.3, 2.5 * s, "#E8CFA0") + circle(r * 0.3, -ry * 0.22, 2.5 * s, "#E8CFA0")
    if shine:
        body += path(f"M{f2(-r * 0.5)},{f2(-ry * 0.5)} Q{f2(-r * 0.1)},{f2(-ry * 0.78)} {f2(r * 0.35)},"
                     f"{f2(-ry * 0.6)}", "none", WHITE, 7 * s, op(0.6 if golden else 0.5))
        if golden:
            body += circle(r * 0.5, -ry * 0.42, 4 * s, WHITE, extra=op(0.75))
    body += path(f"M{f2(-r * 0.95)},{f2(3 * s)} Q0,{f2(12 * s)} {f2(r * 0.95)},{f2(3 * s)}", "none", dark, 3.5 * s)
    # Marked, so a check can count the empanadas each picture shows.
    return group(at(body, cx, cy, rot), extra='class="empanada"')


# ---------------------------------------------------------------- filling stage: items
# What tips over the pan or bowl (bottles, shakers, jars, the bag, the jug) carries no ground
# shadow in its picture: the shadow would tip with it and hang beside it as a grey bar.

def bottle_oil():
    w, h = 140, 360
    body_d = ("M52,118 Q52,140 30,160 Q14,176 14,204 V320 Q14,350 44,350 H96 Q126,350 126,320 V204 "
              "Q126,176 110,160 Q88,140 88,118 Z")
    oil_d = ("M22,200 Q70,190 118,200 V318 Q118,342 94,342 H46 Q22,342 22,318 Z")
    drop = path("M70,226 C78,240 88,250 88,262 A18,17 0 0 1 52,262 C52,250 62,240 70,226 Z",
                MUSTARD[0], MUSTARD[1], 3.5) + ellipse(63, 262, 4, 7, WHITE, extra=op(0.7))
    body = (path(body_d, "#FFF6D6", "#B58A16", 5) +
            path(oil_d, "#F3BC2C") +
            path("M24,206 Q70,196 116,206", "none", "#FFD968", 6) +
            path(body_d, "none", "#B58A16", 5) +
            rrect(50, 70, 40, 52, 10, "#FFF6D6", "#B58A16", 5) +
            rrect(54, 96, 32, 22, 6, "#F3BC2C") +
            rrect(44, 56, 52, 22, 8, "#E0E4E8", "#8A929B", 4) +
            rrect(48, 14, 44, 46, 12, TOMATO[0], TOMATO[1], 5) +
            rrect(54, 20, 12, 32, 6, WHITE, extra=op(0.35)) +
            rrect(32, 222, 76, 70, 20, CREAM[0], CREAM[1], 4) + drop +
            rrect(26, 176, 12, 150, 6, WHITE, extra=op(0.45)) +
            rrect(56, 76, 8, 40, 4, WHITE, extra=op(0.5)))
    put("bottle_oil", w, h, body)


def plate_heap(name, pieces, seed, n, rx=92, ry=58, extra_top=""):
    """n pieces piled into a dome whose foot is the sprite's bottom edge (on the plate)."""
    w, h = 240, 100
    rnd = random.Random(seed)
    base = 90
    body = shade(120, 92, 104, 8, 0.15)
    spots = sorted((in_dome(rnd, 120, base - 6, rx, ry) for _ in range(n)), key=lambda p: p[1])
    for x, y in spots:
        body += at(pieces(rnd), x, y, rnd.uniform(-40, 40))
    put(name, w, h, body + extra_top)


def food_onion():
    top = at(onion_half(30), 150, 44, -12) + at(onion_bit(1.1), 84, 50, 10) + at(onion_bit(1.2), 120, 70, -20)
    plate_heap("food_onion", lambda r: onion_bit(r.uniform(0.9, 1.2)), 11, 26, 92, 46, top)


def food_verm():
    w, h = 240, 100
    rnd = random.Random(21)
    body = shade(120, 90, 100, 9, 0.15)
    body += path("M24,84 C20,40 70,24 120,24 C170,24 220,40 216,84 Q120,100 24,84 Z", "#EBCB84", NOODLE[1], 5)
    for _ in range(70):
        x, y = in_dome(rnd, 120, 86, 88, 56)
        body += noodle(rnd, x, y, rnd.uniform(40, 80), sw=2.6)
    body += path("M60,44 Q120,26 170,40", "none", WHITE, 6, op(0.5))
    put("food_verm", w, h, body)


def food_tomato():
    top = (at(path("M0,-6 L6,-16 L10,-4 L20,-8 L12,2 L16,12 L4,6 L-6,14 L-4,2 L-16,-2 Z",
                   LEAF[0], LEAF[1], 3), 130, 26, 15))
    plate_heap("food_tomato", lambda r: tomato_cube(r.uniform(1.0, 1.3)), 31, 30, 90, 52, top)


def food_mushroom():
    w, h = 240, 100
    rnd = random.Random(41)
    body = shade(120, 92, 104, 8, 0.15)
    spots = sorted((in_dome(rnd, 120, 84, 86, 44) for _ in range(15)), key=lambda p: p[1])
    for x, y in spots:
        body += at(mushroom_slice(rnd.uniform(0.95, 1.2)), x, y, rnd.uniform(-35, 35))
    put("food_mushroom", w, h, body)


def food_sauce():
    w, h = 240, 100
    cx = 120
    body = (shade(cx, 91, 84, 8, 0.18) +
            path(f"M{cx - 80},36 Q{cx - 76},92 {cx},92 Q{cx + 76},92 {cx + 80},36 Z", TEAL[0], TEAL[1], 5) +
            path(f"M{cx - 62},54 Q{cx - 50},80 {cx - 20},84", "none", WHITE, 6, op(0.35)) +
            ellipse(cx, 36, 80, 22, "#F2E3C6", TEAL[1], 5) +
            ellipse(cx, 37, 68, 15, SAUCE[0], SAUCE[1], 3) +
            ellipse(cx - 20, 32, 26, 6, "#F06A52") +
            circle(cx + 26, 36, 3, "#7A1A10") + circle(cx + 8, 42, 2.5, "#7A1A10") +
            circle(cx - 30, 40, 2.5, LEAF[1]) + circle(cx + 40, 32, 2.5, LEAF[1]) +
            ellipse(cx + 18, 30, 12, 3.5, WHITE, extra=op(0.7)))
    put("food_sauce", w, h, body)


def food_coriander():
    def piece(rnd):
        return leaf(rnd.uniform(1.0, 1.35), *(LEAF if rnd.random() < 0.6 else ("#5DAE3C", "#356E22")))
    plate_heap("food_coriander", piece, 51, 24, 88, 48)


def shaker(name, dark):
    w, h = 110, 220
    if dark:
        bfill, bline, cap = "#3A3A42", "#1C1C21", SILVER
        lab, labl, letter = "#F2E8D8", "#A89A86", "P"
    else:
        bfill, bline, cap = "#FFFFFF", "#AEB7C1", SILVER
        lab, labl, letter = TEAL[0], TEAL[1], "S"
    holes = "".join(circle(x, y, 3.8, "#4A4A50") for x, y in
                    ((42, 34), (55, 30), (68, 34), (48, 44), (62, 44), (55, 22)))
    body = (path("M22,70 Q14,80 14,100 V190 Q14,208 32,208 H78 Q96,208 96,190 V100 Q96,80 88,70 Z",
                 bfill, bline, 5) +
            path("M20,66 Q20,16 55,14 Q90,16 90,66 Z", cap[0], cap[1], 5) +
            rrect(16, 60, 78, 16, 6, "#BFC5CC", cap[1], 4) +
            holes +
            path("M30,40 Q34,24 48,20", "none", WHITE, 5, op(0.8)) +
            circle(55, 140, 27, lab, labl, 4) +
            text(55, 154, 38, letter, WHITE if not dark else "#3A3A42") +
            rrect(24, 86, 10, 104, 5, WHITE, extra=op(0.4 if dark else 0.9)))
    if not dark:
        body += rrect(24, 86, 10, 104, 5, "#E6ECF2")
        body += "".join(rrect(x, y, 5, 5, 1, "#DDE3EA") for x, y in ((70, 100), (78, 186), (30, 180)))
    else:
        body += rrect(24, 86, 10, 104, 5, WHITE, extra=op(0.2))
        body += "".join(circle(x, y, 3, "#18181C") for x, y in ((40, 186), (56, 192), (70, 184), (48, 100), (68, 96)))
    put(name, w, h, body)


# ---------------------------------------------------------------- filling stage: pan layers

PW, PH, PCX, PCY = 400, 220, 200, 110


def pan_scatter(name, seed, n, piece, rx=176, ry=92, rot=True):
    rnd = random.Random(seed)
    spots = sorted((in_ellipse(rnd, PCX, PCY, rx, ry) for _ in range(n)), key=lambda p: p[1])
    body = "".join(at(piece(rnd), x, y, rnd.uniform(0, 360) if rot else 0) for x, y in spots)
    put(name, PW, PH, body)


def layer_oil():
    defs = radial("oil", [(0, "#FFD45C", 0.9), (0.7, "#F2B22E", 0.82), (1, "#DE9A22", 0.72)])
    rnd = random.Random(61)
    body = (path(blob_path(PCX, PCY, 186, 98, 20, 0.03, rnd), "url(#oil)") +
            path(f"M{PCX - 150},{PCY - 20} Q{PCX - 100},{PCY - 84} {PCX + 10},{PCY - 86}", "none", WHITE, 9, op(0.45)) +
            path(f"M{PCX + 70},{PCY + 70} Q{PCX + 140},{PCY + 50} {PCX + 160},{PCY + 10}", "none", WHITE, 6, op(0.3)) +
            "".join(circle(*in_ellipse(rnd, PCX, PCY, 150, 76), rnd.uniform(3, 7), WHITE, extra=op(0.5))
                    for _ in range(9)))
    put("layer_oil", PW, PH, body, defs)


def layer_sauce():
    rnd = random.Random(71)
    body = (path(blob_path(PCX, PCY + 4, 130, 66, 14, 0.12, rnd), SAUCE[0], SAUCE[1], 4) +
            path(blob_path(PCX - 20, PCY - 8, 80, 34, 10, 0.15, rnd), "#E8513D") +
            "".join(circle(*in_ellipse(rnd, PCX, PCY + 4, 100, 48), rnd.uniform(2.5, 4), "#7A1A10") for _ in range(12)) +
            ellipse(PCX - 40, PCY - 22, 36, 8, WHITE, extra=op(0.5)) +
            circle(PCX + 50, PCY - 18, 5, WHITE, extra=op(0.6)))
    put("layer_sauce", PW, PH, body)


def specks(name, seed, n, fill, stroke, size):
    rnd = random.Random(seed)
    body = ""
    for _ in range(n):
        x, y = in_ellipse(rnd, PCX, PCY, 160, 82)
        s = rnd.uniform(0.7, 1.3) * size
        body += rrect(x - s / 2, y - s / 2, s, s, s * 0.3, fill, stroke, 1.5,
                      f'transform="rotate({f2(rnd.uniform(0, 90))} {f2(x)} {f2(y)})"')
    put(name, PW, PH, body)


def swirl(cx, cy, rx, ry, turns, phase, stroke, sw, a=1.0):
    """Archimedean spiral squashed into the pan's ellipse."""
    p = []
    steps = int(60 * turns)
    for k in range(steps + 1):
        t = k / steps
        ang = phase + 2 * math.pi * turns * t
        r = 0.12 + 0.8 * t
        p.append((cx + rx * r * math.cos(ang), cy + ry * r * math.sin(ang)))
    d = "M" + " L".join(f"{f2(x)},{f2(y)}" for x, y in p)
    return path(d, "none", stroke, sw, op(a))


def mix_frame(frame):
    rnd = random.Random(80)
    ph = frame * 1.1
    body = path(blob_path(PCX, PCY, 178, 94, 20, 0.04, rnd), "#A8492A", FILL[1], 4)
    body += swirl(PCX, PCY, 168, 88, 2.2, ph, "#7A3219", 14, 0.7)
    body += swirl(PCX, PCY, 168, 88, 2.2, ph + 1.2, "#D0703F", 10, 0.8)
    body += swirl(PCX, PCY, 160, 84, 2.0, ph + 2.6, "#E8513D", 6, 0.6)
    # the bits ride the swirl: same seed, rotated by the frame
    for k in range(46):
        u, v = rnd.uniform(-1, 1), rnd.uniform(-1, 1)
        if u * u + v * v > 0.85:
            continue
        ang = math.atan2(v, u) + ph * 0.6
        r = math.hypot(u, v)
        x, y = PCX + 168 * r * math.cos(ang), PCY + 88 * r * math.sin(ang)
        kind = k % 5
        if kind == 0:
            body += noodle(rnd, x, y, 34, sw=2.4)
        elif kind == 1:
            body += rrect(x - 5, y - 5, 10, 10, 2.5, TOMATO[0], TOMATO[1], 1.5)
        elif kind == 2:
            body += at(leaf(0.45), x, y, rnd.uniform(0, 360))
        elif kind == 3:
            body += at(mushroom_slice(0.55), x, y, rnd.uniform(0, 360))
        else:
            body += at(onion_bit(0.6), x, y, rnd.uniform(0, 360))
    body += path(f"M{PCX - 140},{PCY - 30} Q{PCX - 100},{PCY - 78} {PCX - 10},{PCY - 82}", "none", WHITE, 7, op(0.35))
    put(f"layer_mix_{frame}", PW, PH, body)


def layer_mixup():
    body = (swirl(PCX, PCY, 170, 90, 1.8, 0.4, "#FFE3B8", 12, 0.45) +
            swirl(PCX, PCY, 150, 78, 1.6, 2.3, WHITE, 6, 0.35) +
            "".join(circle(PCX + 140 * math.cos(a), PCY + 72 * math.sin(a), 5, WHITE, extra=op(0.5))
                    for a in (0.3, 1.9, 3.4, 4.6)))
    put("layer_mixup", PW, PH, body)


def layer_filling():
    rnd = random.Random(90)
    body = (filling_spread(PCX, PCY, 178, 94, rnd, 420, 0.8) +
            path(f"M{PCX - 140},{PCY - 30} Q{PCX - 100},{PCY - 78} {PCX - 10},{PCY - 82}", "none", WHITE, 7, op(0.4)))
    put("layer_filling", PW, PH, body)


def filling_stage():
    bottle_oil()
    food_onion()
    food_verm()
    food_tomato()
    food_mushroom()
    food_sauce()
    food_coriander()
    shaker("shaker_salt", False)
    shaker("shaker_pepper", True)
    layer_oil()
    pan_scatter("layer_onion", 62, 34, lambda r: onion_bit(r.uniform(0.8, 1.0)), 160, 82)
    rnd = random.Random(63)
    put("layer_verm", PW, PH, "".join(noodle(rnd, *in_ellipse(rnd, PCX, PCY, 150, 76), rnd.uniform(50, 110), sw=3)
                                      for _ in range(70)))
    pan_scatter("layer_tomato", 64, 30, lambda r: tomato_cube(r.uniform(0.75, 0.95)), 160, 82)
    pan_scatter("layer_mushroom", 65, 16, lambda r: mushroom_slice(r.uniform(0.8, 1.0)), 150, 76)
    layer_sauce()
    pan_scatter("layer_coriander", 66, 22, lambda r: leaf(r.uniform(0.6, 0.8)), 160, 82)
    specks("layer_salt", 67, 70, WHITE, "#A9B3BD", 6)
    specks("layer_pepper", 68, 70, "#202024", "#000000", 5)
    mix_frame(1)
    mix_frame(2)
    layer_mixup()
    layer_filling()


# ---------------------------------------------------------------- dough stage

BW, BH, BCX, BCY = 380, 200, 190, 110   # bowl layers: contents centred on the bowl's opening


def wheat(cx, cy, s, fill=MUSTARD[0], stroke=MUSTARD[1]):
    out = line(cx, cy + 34 * s, cx, cy - 30 * s, stroke, 3.5 * s)
    for k in range(4):
        y = cy - 22 * s + k * 13 * s
        for side in (-1, 1):
            out += ellipse(cx + side * 8 * s, y, 6 * s, 10 * s, fill, stroke, 2.5,
                           f'transform="rotate({side * 30} {f2(cx + side * 8 * s)} {f2(y)})"')
    return out + ellipse(cx, cy - 34 * s, 5.5 * s, 10 * s, fill, stroke, 2.5)


def bag_flour():
    w, h = 240, 300
    sack = "M34,70 L206,70 Q222,160 214,262 Q212,286 188,288 H52 Q28,286 26,262 Q18,160 34,70 Z"
    body = (path(sack, "#F3E6C9", "#BFA174", 5) +
            path("M40,40 L200,40 L210,76 L30,76 Z", "#E9D8B4", "#BFA174", 5) +
            ellipse(120, 44, 80, 12, "#FFFFFF", "#D9D2C6", 4) +
            path("M60,40 Q90,18 120,28 Q150,14 180,40 Z", WHITE, "#D9D2C6", 4) +
            path("M30,76 L210,76", "none", "#BFA174", 5) +
            path("M44,92 Q38,170 44,260", "none", WHITE, 10, op(0.55)) +
            rrect(40, 150, 160, 62, 16, TOMATO[0], TOMATO[1], 5) +
            rrect(52, 156, 136, 12, 6, WHITE, extra=op(0.3)) +
            shadow_text(120, 197, 40, "FLOUR", WHITE, TOMATO[1], 7, 3) +
            wheat(120, 112, 0.75) +
            line(70, 234, 170, 234, "#D8C29A", 4) + line(84, 252, 156, 252, "#D8C29A", 4) +
            "".join(circle(x, y, 3, "#E2D6BE") for x, y in ((190, 100), (58, 120), (184, 270))))
    put("bag_flour", w, h, body)


def jug_water():
    w, h = 220, 280
    jug = ("M52,40 H168 L184,22 Q192,16 194,26 Q190,48 176,62 Q196,130 190,220 Q186,266 140,266 "
           "H80 Q34,266 30,220 Q24,130 52,62 Z")
    water = "M40,120 Q110,108 182,120 Q188,170 184,220 Q180,256 140,256 H80 Q40,256 36,220 Q32,170 40,120 Z"
    body = (path("M44,90 Q-6,100 8,160 Q20,206 40,200", "none", GLASS[1], 20) +
            path("M44,90 Q-6,100 8,160 Q20,206 40,200", "none", GLASS[0], 10) +
            path(jug, GLASS[0], GLASS[1], 5) +
            path(water, WATER[0]) +
            path("M40,120 Q110,108 182,120 Q110,134 40,120 Z", "#E4F4FC", WATER[1], 3) +
            path(jug, "none", GLASS[1], 5) +
            rrect(44, 42, 132, 12, 6, WHITE, extra=op(0.6)) +
            path("M56,80 Q44,150 54,230", "none", WHITE, 12, op(0.7)) +
            path("M164,150 Q170,190 160,228", "none", WHITE, 6, op(0.45)) +
            circle(120, 180, 6, WHITE, extra=op(0.6)) + circle(140, 204, 4, WHITE, extra=op(0.6)))
    put("jug_water", w, h, body)


def butter_block(x, y, w, d, hgt, cut=True):
    """A butter block in a three-quarter view: (x, y) is its front-bottom-left corner."""
    dx, dy = d * 0.55, -d * 0.45
    top = [(x, y - hgt), (x + w, y - hgt), (x + w + dx, y - hgt + dy), (x + dx, y - hgt + dy)]
    side = [(x + w, y), (x + w + dx, y + dy), (x + w + dx, y - hgt + dy), (x + w, y - hgt)]
    out = (rrect(x, y - hgt, w, hgt, 5, BUTTER[0], BUTTER[1], 4) +
           poly(side, "#F2C94C", BUTTER[1], 4) +
           poly(top, "#FFF0A8", BUTTER[1], 4) +
           line(x + 10, y - hgt + 8, x + w * 0.6, y - hgt + 8, WHITE, 4, op(0.7)))
    if cut:
        out += line(x + w * 0.62, y - hgt - 2, x + w * 0.62 + dx, y - hgt + dy - 2, BUTTER[1], 3)
    return out


def butter_dish():
    w, h = 260, 140
    body = (shade(130, 116, 118, 16, 0.15) +
            ellipse(130, 108, 120, 26, "#B8D9EA", GLASS[1], 5) +
            ellipse(130, 100, 120, 26, "#E5F2F9", GLASS[1], 5) +
            ellipse(130, 102, 92, 16, "#D3E8F3") +
            path("M24,94 Q60,78 110,76", "none", WHITE, 5, op(0.9)) +
            butter_block(58, 110, 120, 54, 44) +
            rrect(62, 72, 22, 30, 4, WHITE, extra=op(0.25)))
    put("butter_dish", w, h, body)


def butter_piece():
    w, h = 120, 80
    put("butter_piece", w, h, shade(60, 74, 48, 5, 0.15) + butter_block(16, 72, 62, 46, 36, cut=False))


def mound(cx, base, rx, ry, peak, fill, stroke, shade_fill):
    d = (f"M{f2(cx - rx)},{f2(base)} C{f2(cx - rx * 0.8)},{f2(base - peak * 0.9)} {f2(cx - rx * 0.3)},"
         f"{f2(base - peak)} {f2(cx)},{f2(base - peak)} C{f2(cx + rx * 0.3)},{f2(base - peak)} "
         f"{f2(cx + rx * 0.8)},{f2(base - peak * 0.9)} {f2(cx + rx)},{f2(base)} "
         f"A{f2(rx)},{f2(ry)} 0 0 1 {f2(cx - rx)},{f2(base)} Z")
    return (path(d, fill, stroke, 4) +
            path(f"M{f2(cx + rx * 0.15)},{f2(base - peak * 0.95)} C{f2(cx + rx * 0.6)},{f2(base - peak * 0.8)} "
                 f"{f2(cx + rx * 0.9)},{f2(base - peak * 0.3)} {f2(cx + rx * 0.85)},{f2(base + ry * 0.4)} "
                 f"Q{f2(cx + rx * 0.3)},{f2(base + ry * 0.7)} {f2(cx + rx * 0.15)},{f2(base - peak * 0.95)} Z",
                 shade_fill, extra=op(0.6)) +
            path(f"M{f2(cx - rx * 0.55)},{f2(base - peak * 0.55)} Q{f2(cx - rx * 0.35)},{f2(base - peak * 0.9)} "
                 f"{f2(cx - rx * 0.05)},{f2(base - peak * 0.92)}", "none", WHITE, 6, op(0.9)))


def bowl_flour():
    rnd = random.Random(101)
    body = (ellipse(BCX, BCY + 10, 172, 48, "#EFE9DF") +
            mound(BCX, BCY + 6, 160, 44, 84, FLOUR_W[0], FLOUR_W[1], "#F0ECE4") +
            "".join(circle(*in_ellipse(rnd, BCX, BCY + 10, 150, 36), rnd.uniform(2, 3.5), "#E6DFD3")
                    for _ in range(14)))
    put("bowl_flour", BW, BH, body)


def bowl_salt():
    rnd = random.Random(102)
    body = ""
    for _ in range(46):
        x, y = in_ellipse(rnd, BCX + 10, BCY - 40, 70, 30)
        s = rnd.uniform(4, 7)
        body += rrect(x - s / 2, y - s / 2, s, s, 1.2, "#F4F7FA", "#8E9AA6", 1.6,
                      f'transform="rotate({f2(rnd.uniform(0, 90))} {f2(x)} {f2(y)})"')
    put("bowl_salt", BW, BH, body)


def bowl_butter():
    body = (shade(BCX, BCY - 2, 62, 12, 0.12) +
            butter_block(BCX - 50, BCY - 2, 72, 44, 34, cut=False) +
            path(f"M{BCX - 50},{BCY - 4} Q{BCX - 70},{BCY + 6} {BCX - 40},{BCY + 8} H{BCX + 30}", "none",
                 BUTTER[0], 6, op(0.8)))
    put("bowl_butter", BW, BH, body)


def bowl_water():
    rnd = random.Random(104)
    body = (path(blob_path(BCX, BCY + 6, 176, 56, 18, 0.02, rnd), WATER[0], WATER[1], 4, op(0.85)) +
            path(blob_path(BCX + 6, BCY - 2, 96, 24, 12, 0.1, rnd), "#F8FCFE", extra=op(0.7)) +
            path(f"M{BCX - 140},{BCY - 8} Q{BCX - 90},{BCY - 44} {BCX - 10},{BCY - 44}", "none", WHITE, 7, op(0.8)) +
            ellipse(BCX + 110, BCY + 28, 22, 5, WHITE, extra=op(0.7)))
    put("bowl_water", BW, BH, body)


def bowl_mix(frame):
    rnd = random.Random(110)
    ph = frame * 1.3
    body = (path(blob_path(BCX, BCY + 4, 176, 58, 20, 0.05, rnd), DOUGH[0], DOUGH[1], 4) +
            swirl(BCX, BCY + 2, 164, 52, 2.0, ph, DOUGH_SHADE, 16, 0.9) +
            swirl(BCX, BCY + 2, 164, 52, 2.0, ph + 1.5, WHITE, 8, 0.7))
    for k in range(18):
        ang = rnd.uniform(0, 2 * math.pi) + ph * 0.6
        r = rnd.uniform(0.2, 0.85)
        x, y = BCX + 164 * r * math.cos(ang), BCY + 2 + 52 * r * math.sin(ang)
        if k % 3 == 0:
            body += rrect(x - 6, y - 5, 12, 10, 3, BUTTER[0], BUTTER[1], 2)
        else:
            body += ellipse(x, y, rnd.uniform(6, 12), rnd.uniform(4, 7), "#FFF9EC", DOUGH[1], 2)
    body += ellipse(BCX - 60, BCY - 30, 40, 7, WHITE, extra=op(0.6))
    put(f"bowl_mix_{frame}", BW, BH, body)


def dough_ball_shape(cx, cy, rx, ry, sw=5):
    """A soft, slightly squashed ball of dough resting on its flat underside."""
    defs_id = f"dg{int(cx)}{int(cy)}"
    grad = (f'<radialGradient id="{defs_id}" cx="0.38" cy="0.3" r="0.75">'
            f'<stop offset="0" stop-color="#FFF4DC"/><stop offset="0.65" stop-color="{DOUGH[0]}"/>'
            f'<stop offset="1" stop-color="{DOUGH_SHADE}"/></radialGradient>')
    d = (f"M{f2(cx - rx)},{f2(cy + ry * 0.35)} C{f2(cx - rx * 1.02)},{f2(cy - ry * 1.3)} "
         f"{f2(cx + rx * 1.02)},{f2(cy - ry * 1.3)} {f2(cx + rx)},{f2(cy + ry * 0.35)} "
         f"Q{f2(cx + rx * 0.9)},{f2(cy + ry * 0.75)} {f2(cx)},{f2(cy + ry * 0.78)} "
         f"Q{f2(cx - rx * 0.9)},{f2(cy + ry * 0.75)} {f2(cx - rx)},{f2(cy + ry * 0.35)} Z")
    body = (ellipse(cx, cy + ry * 0.72, rx * 0.95, ry * 0.2, "#000000", extra=op(0.14)) +
            path(d, f"url(#{defs_id})", DOUGH[1], sw) +
            ellipse(cx - rx * 0.35, cy - ry * 0.5, rx * 0.28, ry * 0.13, WHITE, extra=op(0.75)) +
            circle(cx + rx * 0.05, cy - ry * 0.62, ry * 0.05, WHITE, extra=op(0.8)))
    return grad, body


def dough_ball():
    w, h = 320, 200
    rnd = random.Random(120)
    defs, body = dough_ball_shape(160, 112, 136, 88)
    body += "".join(circle(*in_ellipse(rnd, 150, 80, 80, 30), rnd.uniform(1.5, 3), WHITE, extra=op(0.8))
                    for _ in range(14))
    put("dough_ball", w, h, body, defs)


def flour_cloud():
    w, h = 360, 240
    defs = radial("puff", [(0, "#FFFFFF", 0.95), (0.6, "#FFFFFF", 0.75), (1, "#FFFFFF", 0)])
    rnd = random.Random(130)
    body = ""
    for x, y, r in ((180, 130, 95), (100, 150, 70), (260, 150, 72), (130, 90, 66), (235, 88, 64),
                    (180, 60, 52), (60, 120, 44), (300, 110, 46)):
        body += circle(x, y, r, "url(#puff)")
    body += "".join(circle(*in_ellipse(rnd, 180, 120, 160, 100), rnd.uniform(3, 6), WHITE, extra=op(0.8))
                    for _ in range(12))
    put("flour_cloud", w, h, body, defs)


def dough_stage():
    bag_flour()
    jug_water()
    butter_dish()
    butter_piece()
    bowl_flour()
    bowl_salt()
    bowl_butter()
    bowl_water()
    bowl_mix(1)
    bowl_mix(2)
    dough_ball()
    flour_cloud()


# ---------------------------------------------------------------- shaping stage

def rolling_pin():
    w, h = 520, 110
    defs = linear("pin", [(0, "#F0C690"), (0.45, WOOD_LIGHT[0]), (1, "#C98A4E")])
    handle = lambda x: (rrect(x, 38, 80, 34, 17, WOOD[0], WOOD[1], 5) +
                        rrect(x + 10, 43, 56, 8, 4, WHITE, extra=op(0.3)))
    body = (shade(260, 100, 210, 8, 0.16) +
            handle(10) + handle(430) +
            rrect(84, 14, 352, 82, 36, "url(#pin)", WOOD_LIGHT[1], 5) +
            rrect(110, 24, 300, 14, 7, WHITE, extra=op(0.45)) +
            line(140, 80, 380, 80, "#C98A4E", 4, op(0.6)) +
            rrect(80, 32, 12, 46, 6, WOOD[1]) + rrect(428, 32, 12, 46, 6, WOOD[1]))
    put("rolling_pin", w, h, body, defs)


def specks_in(rnd, cx, cy, rx, ry, n, fill=WHITE, a=0.8, r=(1.5, 3)):
    return "".join(circle(*in_ellipse(rnd, cx, cy, rx, ry), rnd.uniform(*r), fill, extra=op(a)) for _ in range(n))


def dough_lump():
    w, h = 300, 200
    rnd = random.Random(140)
    defs, body = dough_ball_shape(150, 116, 124, 78)
    put("dough_lump", w, h, body + specks_in(rnd, 140, 90, 70, 26, 12), defs)


def flat_dough(cx, cy, rx, ry, seed, rim, n_specks, marks=False):
    rnd = random.Random(seed)
    edge = blob_path(cx, cy, rx, ry, 16, 0.045, rnd)
    out = (path(blob_path(cx + 4, cy + rim * 0.6, rx, ry, 16, 0.045, random.Random(seed)), "#000000", extra=op(0.12)) +
           path(blob_path(cx, cy + rim * 0.5, rx, ry, 16, 0.045, random.Random(seed)), DOUGH_SHADE, DOUGH[1], 5) +
           path(edge, DOUGH[0], DOUGH[1], 5) +
           path(blob_path(cx - rx * 0.05, cy - ry * 0.05, rx * 0.8, ry * 0.75, 12, 0.06, rnd), "#FBEFD6"))
    if marks:
        for k in (-1, 0, 1):
            y = cy + k * ry * 0.4
            out += path(f"M{f2(cx - rx * 0.6)},{f2(y)} Q{f2(cx)},{f2(y - 6)} {f2(cx + rx * 0.6)},{f2(y)}", "none",
                        "#EAD2A6", 4, op(0.7))
    out += path(f"M{f2(cx - rx * 0.7)},{f2(cy - ry * 0.45)} Q{f2(cx - rx * 0.4)},{f2(cy - ry * 0.82)} "
                f"{f2(cx + rx * 0.05)},{f2(cy - ry * 0.8)}", "none", WHITE, 8, op(0.7))
    return out + specks_in(rnd, cx, cy, rx * 0.8, ry * 0.75, n_specks, "#FFFFFF", 0.9)


def dough_flat():
    put("dough_flat", 440, 280, flat_dough(220, 136, 200, 118, 150, 16, 14))


def dough_sheet():
    put("dough_sheet", 600, 380, flat_dough(300, 186, 284, 170, 160, 8, 24, marks=True))


def ring_cutter():
    w, h = 200, 200
    c, r = 100, 86
    body = (circle(c + 3, c + 5, r, "none", "#000000", 16, op(0.15)) +
            circle(c, c, r, "none", SILVER[1], 20) +
            circle(c, c, r, "none", SILVER[0], 12) +
            path(f"M{c - r * 0.94},{c - r * 0.34} A{r},{r} 0 0 1 {c - r * 0.34},{c - r * 0.94}", "none", WHITE, 5) +
            path(f"M{c + r * 0.5},{c + r * 0.87} A{r},{r} 0 0 0 {c + r * 0.94},{c + r * 0.34}", "none", "#B7BEC6", 5) +
            # the rolled lip that the hand holds
            path(f"M{f2(c + r * math.cos(math.radians(-130)))},{f2(c + r * math.sin(math.radians(-130)))} "
                 f"A{r},{r} 0 0 1 {f2(c + r * math.cos(math.radians(-50)))},{f2(c + r * math.sin(math.radians(-50)))}",
                 "none", SILVER[1], 26) +
            path(f"M{f2(c + r * math.cos(math.radians(-128)))},{f2(c + r * math.sin(math.radians(-128)))} "
                 f"A{r},{r} 0 0 1 {f2(c + r * math.cos(math.radians(-52)))},{f2(c + r * math.sin(math.radians(-52)))}",
                 "none", "#EEF1F4", 17) +
            path(f"M{f2(c + r * math.cos(math.radians(-118)))},{f2(c + r * math.sin(math.radians(-118)) - 3)} "
                 f"A{r},{r} 0 0 1 {f2(c + r * math.cos(math.radians(-75)))},{f2(c + r * math.sin(math.radians(-75)) - 3)}",
                 "none", WHITE, 5))
    put("ring_cutter", w, h, body)


def ring_mask():
    w, h = 220, 220
    c, r = 110, 96
    body = (circle(c, c + 2, r + 3, "none", "#FFFFFF", 5, op(0.6)) +
            circle(c, c, r, "none", "#B8925C", 6, op(0.85)) +
            circle(c, c - 1, r - 5, "none", "#E2C695", 4, op(0.8)))
    put("ring_mask", w, h, body)


def dough_round(c, r, drop, inner, gloss_d, spread, n, seed):
    """A round of rolled dough centred at (c, c): its shadow `drop` below, a paler middle of
    radius `inner`, the gloss arc `gloss_d` and n flour specks within `spread` of the middle."""
    rnd = random.Random(seed)
    return (circle(c + 3, c + drop, r, "#000000", extra=op(0.12)) +
            circle(c, c + 4, r, DOUGH_SHADE, DOUGH[1], 5) +
            circle(c, c, r, DOUGH[0], DOUGH[1], 5) +
            circle(c - 4, c - 4, inner, "#FBEFD6") +
            path(gloss_d, "none", WHITE, 7, op(0.7)) +
            specks_in(rnd, c, c, spread, spread, n, WHITE, 0.9))


def dough_disc():
    put("dough_disc", 200, 200, dough_round(100, 90, 6, 70, "M34,74 A70,70 0 0 1 90,30", 60, 8, 170))


def filling_bowl():
    w, h = 240, 160
    rnd = random.Random(180)
    cx, rim = 120, 74
    body = (shade(cx, 150, 80, 8, 0.16) +
            path(f"M{cx - 108},{rim} Q{cx - 100},{rim + 78} {cx},{rim + 78} Q{cx + 100},{rim + 78} {cx + 108},{rim} Z",
                 TEAL[0], TEAL[1], 5) +
            path(f"M{cx - 86},{rim + 24} Q{cx - 70},{rim + 60} {cx - 30},{rim + 66}", "none", WHITE, 7, op(0.35)) +
            ellipse(cx, rim, 108, 26, "#F2E3C6", TEAL[1], 5) +
            filling_heap(cx, rim + 8, 96, 62, rnd, 70) +
            path(f"M{cx - 108},{rim} A108,26 0 0 0 {cx + 108},{rim}", "none", "#F2E3C6", 10) +
            path(f"M{cx - 108},{rim} A108,26 0 0 0 {cx + 108},{rim}", "none", TEAL[1], 5) +
            path(f"M{cx - 113},{rim - 2} A113,31 0 0 0 {cx + 113},{rim - 2}", "none", TEAL[1], 3))
    put("filling_bowl", w, h, body)


def filling_spoonful():
    rnd = random.Random(190)
    put("filling_spoonful", 150, 100, shade(75, 86, 66, 8, 0.15) + filling_heap(75, 84, 64, 58, rnd, 46, 0.9))


def press_tool():
    w, h = 100, 300
    tines = "".join(rrect(x, 200, 10, 92, 5, SILVER[0], SILVER[1], 4) for x in (20, 37, 53, 70))
    body = (tines +
            path("M18,214 Q18,176 38,166 L44,120 H56 L62,166 Q82,176 82,214 Z", SILVER[0], SILVER[1], 4) +
            rrect(38, 10, 24, 130, 12, SILVER[0], SILVER[1], 4) +
            rrect(34, 14, 32, 70, 14, TOMATO[0], TOMATO[1], 4) +
            rrect(40, 20, 8, 54, 4, WHITE, extra=op(0.4)) +
            rrect(44, 90, 5, 40, 2.5, WHITE, extra=op(0.7)) +
            path("M26,206 Q28,184 40,176", "none", WHITE, 4, op(0.8)))
    put("press_tool", w, h, body)


def emp_open():
    """The cut disc laid out to be filled: bare dough; the filling is its own sprite on it."""
    put("emp_open", 240, 240, dough_round(120, 108, 7, 86, "M40,90 A84,84 0 0 1 100,36", 70, 9, 200))


def emp_folded():
    put("emp_folded", 260, 160, empanada(130, 112, 236, golden=False))


def flour_dust():
    w, h = 500, 300
    rnd = random.Random(210)
    body = ""
    for _ in range(9):
        x, y = in_ellipse(rnd, 250, 150, 190, 100)
        body += path(blob_path(x, y, rnd.uniform(30, 70), rnd.uniform(16, 34), 9, 0.3, rnd), WHITE, extra=op(0.28))
    body += specks_in(rnd, 250, 150, 230, 130, 160, WHITE, 0.65, (1.5, 4))
    put("flour_dust", w, h, body)


def shaping_stage():
    rolling_pin()
    dough_lump()
    dough_flat()
    dough_sheet()
    ring_cutter()
    ring_mask()
    dough_disc()
    filling_bowl()
    filling_spoonful()
    press_tool()
    emp_open()
    emp_folded()
    flour_dust()


# ---------------------------------------------------------------- frying stage

def plate_empanadas():
    body = (at(dish_plate(172, 58), 180, 96) +
            empanada(100, 86, 134, -6, golden=False) + empanada(262, 84, 134, 6, golden=False) +
            empanada(182, 112, 144, 0, golden=False))
    put("plate_empanadas", 360, 160, body)


def emps_in_pan(name, golden):
    rnd = random.Random(220)
    body = ""
    if golden:
        body += "".join(circle(*in_ellipse(rnd, 200, 110, 170, 80), rnd.uniform(3, 7), "#FFE9A0", "#D9A63A", 2,
                               op(0.7)) for _ in range(18))
    body += (empanada(112, 96, 150, -10, golden) + empanada(290, 92, 150, 12, golden) +
             empanada(200, 160, 162, -2, golden))
    put(name, 400, 200, body)


def emp_slide():
    body = (path("M236,40 H286 M246,58 H292 M232,22 H270", "none", WHITE, 5, op(0.6)) +
            empanada(228, 56, 116, -12, golden=False) + empanada(148, 84, 116, -18, golden=False) +
            empanada(70, 114, 116, -24, golden=False))
    put("emp_slide", 300, 140, body)


def brush():
    w, h = 110, 340
    bristle = ("M26,236 H84 Q90,280 80,318 Q70,334 55,334 Q40,334 30,318 Q20,280 26,236 Z")
    body = (rrect(40, 10, 30, 196, 15, WOOD_LIGHT[0], WOOD_LIGHT[1], 5) +
            rrect(47, 20, 8, 150, 4, WHITE, extra=op(0.35)) +
            circle(55, 28, 6, WOOD_LIGHT[1]) +
            path(bristle, BUTTER[0], BUTTER[1], 5) +
            "".join(line(x, 246, x + (x - 55) * 0.15, 316, "#E3B63E", 3) for x in (36, 46, 55, 64, 74)) +
            path("M30,300 Q55,318 80,300 Q78,326 55,332 Q32,326 30,300 Z", "#FFD24A", extra=op(0.9)) +
            ellipse(44, 270, 5, 18, WHITE, extra=op(0.6)) +
            rrect(22, 196, 66, 46, 10, SILVER[0], SILVER[1], 5) +
            rrect(30, 202, 50, 9, 4.5, WHITE, extra=op(0.7)) +
            line(24, 228, 86, 228, SILVER[1], 3))
    put("brush", w, h, body)


def butter_layer():
    w, h = 420, 230
    defs = radial("bl", [(0, "#FFEC8A", 0.92), (0.7, "#FFD24F", 0.85), (1, "#F2B332", 0.75)])
    rnd = random.Random(230)
    body = (path(blob_path(210, 115, 204, 110, 22, 0.02, rnd), "url(#bl)") +
            path("M40,96 Q80,22 200,12", "none", WHITE, 10, op(0.55)) +
            path("M300,200 Q372,176 392,130", "none", WHITE, 7, op(0.35)) +
            "".join(circle(*in_ellipse(rnd, 210, 115, 170, 86), rnd.uniform(3, 8), WHITE, extra=op(0.5))
                    for _ in range(12)))
    put("butter_layer", w, h, body, defs)


def empanada_single():
    put("empanada_single", 140, 90, empanada(70, 68, 130, 0, golden=True))


def mask_pan():
    """The pan's front lip alone, same geometry as the kitchen pan, to draw over food in it."""
    w, h = 600, 340
    cx, cy = 350, 165
    defs = (f'<mask id="front"><rect x="0" y="{cy}" width="{w}" height="{h - cy}" fill="#FFFFFF"/>'
            f'<ellipse cx="{cx}" cy="{cy}" rx="210" ry="120" fill="#000000"/></mask>')
    body = group(ellipse(cx, cy + 14, 242, 142, "#26262B", "#141417", 5) +
                 ellipse(cx, cy, 240, 140, "#4A4A52", "#1A1A1E", 5) +
                 ellipse(cx, cy, 212, 122, "none", "#1A1A1E", 4),
                 extra='mask="url(#front)"')
    put("mask_pan", w, h, body, defs)


def parsley(x, y, s, rot):
    out = path(f"M0,0 Q{f2(-6 * s)},{f2(-30 * s)} {f2(4 * s)},{f2(-56 * s)}", "none", LEAF[1], 4 * s)
    for lx, ly, lr in ((4, -56, -10), (-18, -36, -50), (20, -38, 45), (-12, -62, -30), (18, -62, 30)):
        out += at(leaf(0.9 * s), lx * s, ly * s + 16 * s, lr)
    return at(out, x, y, rot)


def dish_empanadas():
    w, h = 480, 260
    dip = (shade(0, 34, 54, 8, 0.18) +
           path("M-52,0 Q-48,36 0,36 Q48,36 52,0 Z", "#FFFFFF", "#C9C2B8", 5) +
           ellipse(0, 0, 52, 16, "#F3EFE8", "#C9C2B8", 5) +
           ellipse(0, 1, 43, 11, SAUCE[0], SAUCE[1], 3) +
           ellipse(-12, -2, 16, 4, "#F06A52") + ellipse(12, -3, 8, 2.5, WHITE, extra=op(0.8)) +
           circle(14, 3, 2.4, LEAF[1]) + circle(-20, 4, 2.2, LEAF[1]) + circle(2, 6, 2.2, "#7A1A10"))
    body = (at(dish_plate(228, 82), 240, 166) +
            at(dip, 388, 128) +
            parsley(78, 150, 1.1, -42) +
            # The three that were fried.
            empanada(134, 138, 162, -10) + empanada(282, 130, 162, 7) +
            empanada(206, 202, 172, -3) +
            "".join(circle(x, y, 3, WHITE, extra=op(0.9)) for x, y in ((70, 110), (410, 200), (200, 86))))
    put("dish_empanadas", w, h, body)


def bite_empanada():
    """A bite out of a fried empanada: round tooth marks through the golden crust, the pale
    dough under it and the dark filling inside, with a few crumbs of crust around."""
    w, h = 200, 200
    cx, cy, rx, ry = 100, 102, 56, 46
    teeth = 10
    rnd = random.Random(6)
    wobble = [rnd.uniform(-3, 3) for _ in range(teeth)]

    def scallop(grow, fill):
        return bite_hole(cx, cy, rx, ry, wobble, 16, grow, fill)

    inside = ""
    for _ in range(16):
        x, y = in_ellipse(rnd, cx, cy + 4, rx - 10, ry - 12)
        inside += at(crumb(rnd, rnd.uniform(5, 8)), x, y, rnd.uniform(0, 180))
    for _ in range(3):
        x, y = in_ellipse(rnd, cx, cy, rx - 16, ry - 16)
        inside += at(leaf(0.4), x, y, rnd.uniform(-60, 60))
    crumbs = bite_crumbs(rnd, cx, cy, rx, ry, 7, (1.25, 1.45), (3.5, 6), GOLD[0], GOLD[1])
    body = (scallop(9, GOLD[1]) +            # the crust's dark edge
            scallop(5, GOLD[0]) +            # golden crust
            scallop(0, DOUGH[0]) +           # the pale dough under it
            ellipse(cx, cy + 2, rx - 2, ry - 4, FILL[1]) +  # shadow of the hollow
            ellipse(cx, cy + 5, rx - 7, ry - 9, FILL[0]) +
            inside +
            path(f"M{cx - 30},{cy - 18} Q{cx - 10},{cy - 30} {cx + 18},{cy - 26}", "none", WHITE, 4,
                 op(0.45)) +
            crumbs)
    put("bite_empanada", w, h, body)


def frying_stage():
    plate_empanadas()
    emps_in_pan("emps_raw", False)
    emps_in_pan("emps_golden", True)
    emp_slide()
    brush()
    butter_layer()
    empanada_single()
    mask_pan()
    dish_empanadas()
    bite_empanada()


if __name__ == "__main__":
    filling_stage()
    dough_stage()
    shaping_stage()
    frying_stage()
