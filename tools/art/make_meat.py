#!/usr/bin/env python3
"""Writes the meat recipe sprites (160 px per world unit) to assets/art/meat/: the meatloaf
mixture in the bowl, the onion-ginger base and the glaze in the pan, and the glazed loaf.

Usage: python3 tools/art/make_meat.py
Bowl layers share the empanadas bowl canvas (380x200, centred on the bowl's opening), pan
layers the pan canvas (400x220); plate foods stand on their bottom edge.
"""
import math
import random

from svgkit import *  # noqa: F401,F403 - the drawing vocabulary
from dishes import dish_meat as loaf_on_plate
import make_kitchen as mk
from make_empanadas import (BCX, BCY, BH, BW, PCX, PCY, PH, PW, at, blob_path, crumb, gloss,
                            in_dome, in_ellipse, leaf, onion_bit, op, shade, swirl)

M = "meat"

BREAD = ("#F2D49B", "#B8863F")
CRUST_B = "#C98A3E"
BEEF = ("#D9656B", "#8E2F35")
BEEF_BITS = ("#E07A7E", "#C4545C", "#EB9A98", "#B04852")
GINGER = ("#F2D68A", "#B8923A")
KETCHUP = ("#D8322A", "#8C1A14")
MUSTARD_Y = ("#F4C430", "#B38712")
MASALA = ("#D9822E", "#9A5214")
PAPRIKA = ("#D9482B", "#8E2A14")
GARLIC = ("#FBF4E2", "#C9B994")
MILK = ("#FFFFFF", "#C9D3DC")
WORCE = ("#5A2E1C", "#2E140A")
GLAZE = ("#C8402A", "#7E2012")
YOLK = ("#FFC533", "#D08A12")


def put(name, w, h, body, defs=""):
    save(M, name, svg(w, h, body, defs))


# ---------------------------------------------------------------- pieces (drawn at 0, 0)

def bread_cube(rnd, s=1.0):
    a = rnd.uniform(18, 24) * s
    return (rrect(-a / 2, -a / 2, a, a, 4 * s, BREAD[0], CRUST_B, 3.5) +
            "".join(circle(rnd.uniform(-a / 3, a / 3), rnd.uniform(-a / 3, a / 3), 1.6 * s, "#E0B974")
                    for _ in range(3)) +
            line(-a / 2 + 4, -a / 2 + 4, a / 4, -a / 2 + 4, WHITE, 2.5 * s, op(0.6)))


def mince(rnd, s=1.0):
    return crumb(rnd, rnd.uniform(7, 11) * s, BEEF_BITS)


def ginger_stick(rnd, s=1.0):
    ln = rnd.uniform(26, 36) * s
    return (rrect(-ln / 2, -4 * s, ln, 8 * s, 3 * s, GINGER[0], GINGER[1], 2.5) +
            line(-ln / 2 + 4, -1 * s, ln / 4, -1 * s, WHITE, 2 * s, op(0.6)))


def garlic_bit(rnd, s=1.0):
    r = rnd.uniform(5, 8) * s
    return path(blob_path(0, 0, r, r * 0.75, 6, 0.2, rnd), GARLIC[0], GARLIC[1], 2)


def heap(name, piece, seed, n, rx=92, ry=50, top=""):
    """n pieces piled into a dome standing on the sprite's bottom edge (the plate's top)."""
    rnd = random.Random(seed)
    body = shade(120, 92, 104, 8, 0.15)
    spots = sorted((in_dome(rnd, 120, 84, rx, ry) for _ in range(n)), key=lambda p: p[1])
    for x, y in spots:
        body += at(piece(rnd), x, y, rnd.uniform(-40, 40))
    put(name, 240, 100, body + top)


def powder_heap(name, fill, seed, top_fill):
    """A heap of ground spice: a low, grainy mound flecked with the spices in it."""
    rnd = random.Random(seed)
    d = "M18,88 C34,50 80,34 120,34 C160,34 206,50 222,88 Q120,98 18,88 Z"
    flecks = ("#8E2A14", "#F2C14E", "#5E2F15", top_fill)
    body = (shade(120, 92, 104, 8, 0.15) + path(d, fill[0], fill[1], 4) +
            path("M50,62 Q100,40 160,46", "none", top_fill, 12, op(0.6)) +
            "".join(circle(*in_dome(rnd, 120, 86, 92, 46), rnd.uniform(1.4, 2.8), rnd.choice(flecks),
                           extra=op(0.85)) for _ in range(90)) +
            path("M66,56 Q100,42 134,42", "none", WHITE, 5, op(0.4)))
    put(name, 240, 100, body)


def sauce_dish(name, fill, shine):
    cx = 120
    body = (shade(cx, 91, 84, 8, 0.18) +
            path(f"M{cx - 80},36 Q{cx - 76},92 {cx},92 Q{cx + 76},92 {cx + 80},36 Z", "#F2E3C6", CREAM[1], 5) +
            path(f"M{cx - 62},54 Q{cx - 50},80 {cx - 20},84", "none", WHITE, 6, op(0.5)) +
            ellipse(cx, 36, 80, 22, WHITE, CREAM[1], 5) +
            ellipse(cx, 37, 68, 15, fill[0], fill[1], 3) +
            ellipse(cx - 20, 32, 26, 6, shine) +
            ellipse(cx + 18, 30, 12, 3.5, WHITE, extra=op(0.7)))
    put(name, 240, 100, body)


# ---------------------------------------------------------------- containers
# What tips over the pan or bowl (the bottles, jars and the jug) carries no ground shadow in its
# picture: the shadow would tip with it and hang beside it as a grey bar.

def squeeze_bottle(name, colour, label, cap):
    w, h = 120, 300
    fill, dark = colour
    body = (path("M20,96 Q20,78 40,74 H80 Q100,78 100,96 V262 Q100,286 76,286 H44 Q20,286 20,262 Z",
                 fill, dark, 5) +
            rrect(34, 46, 52, 32, 8, cap[0], cap[1], 5) +
            path("M50,46 L56,10 Q60,4 64,10 L70,46 Z", cap[0], cap[1], 4) +
            rrect(30, 140, 60, 76, 14, CREAM[0], CREAM[1], 4) +
            text(60, 192, 44, label, fill, dark, 2) +
            rrect(28, 98, 12, 160, 6, WHITE, extra=op(0.35)))
    put(name, w, h, body)


def spice_jar(name, colour, label, powder):
    w, h = 110, 220
    fill, dark = colour
    body = (path("M18,76 Q14,84 14,100 V190 Q14,208 32,208 H78 Q96,208 96,190 V100 Q96,84 92,76 Z",
                 "#EAF5FB", "#8DB8D6", 5) +
            path("M18,110 H92 V190 Q92,204 78,204 H32 Q18,204 18,190 Z", powder[0]) +
            "".join(circle(x, y, 2.2, powder[1], extra=op(0.7)) for x, y in
                    ((30, 124), (50, 150), (74, 132), (40, 180), (70, 172), (58, 196), (82, 190))) +
            path("M18,76 Q14,84 14,100 V190 Q14,208 32,208 H78 Q96,208 96,190 V100 Q96,84 92,76 Z",
                 "none", "#8DB8D6", 5) +
            rrect(14, 36, 82, 42, 10, fill, dark, 5) +
            rrect(22, 42, 24, 10, 5, WHITE, extra=op(0.4)) +
            circle(55, 148, 26, CREAM[0], CREAM[1], 4) +
            text(55, 162, 36, label, fill) +
            rrect(22, 90, 9, 100, 4, WHITE, extra=op(0.55)))
    put(name, w, h, body)


def jug_milk():
    w, h = 180, 300
    jug = ("M44,70 H136 L150,50 Q156,44 158,54 Q156,74 144,86 Q160,150 156,232 Q152,284 112,284 "
           "H68 Q28,284 24,232 Q20,150 36,86 Z")
    body = (path("M38,110 Q-4,120 8,176 Q18,220 36,214", "none", "#A8B8C6", 18) +
            path("M38,110 Q-4,120 8,176 Q18,220 36,214", "none", WHITE, 9) +
            path(jug, MILK[0], MILK[1], 5) +
            path("M30,150 Q90,140 152,150 V232 Q150,276 112,276 H68 Q30,276 28,232 Z", "#3DA5E0", extra=op(0.9)) +
            text(90, 230, 40, "MILK", WHITE) +
            path(jug, "none", MILK[1], 5) +
            rrect(40, 72, 100, 10, 5, "#EEF3F7") +
            path("M48,100 Q38,150 44,220", "none", "#E6EDF3", 12))
    put("jug_milk", w, h, body)


def egg_frame(frame):
    """The crack animation: whole, cracked, split with the yolk falling."""
    w, h = 140, 180
    shell = ("#FBEBD6", "#C9A57A")
    body = shade(70, 172, 46, 6, 0.16)
    if frame == 1:
        body += (ellipse(70, 100, 50, 66, shell[0], shell[1], 5) +
                 ellipse(52, 70, 12, 22, WHITE, extra=op(0.7)))
    elif frame == 2:
        crack = "M22,96 L38,86 L50,102 L64,84 L78,104 L92,86 L106,100 L118,92"
        body += (ellipse(70, 100, 50, 66, shell[0], shell[1], 5) +
                 path(crack, "none", "#8A6A44", 4) +
                 ellipse(52, 66, 12, 20, WHITE, extra=op(0.7)) +
                 "".join(circle(x, y, 3, shell[0], shell[1], 1.5) for x, y in ((30, 74), (112, 78), (96, 64))))
    else:
        top = "M24,70 Q26,20 70,18 Q114,20 116,70 L104,62 L92,74 L78,60 L64,74 L50,60 L38,74 Z"
        bottom = "M22,130 Q22,170 70,172 Q118,170 118,130 L106,138 L92,126 L78,140 L64,126 L50,140 L36,126 Z"
        body += (group(path(top, shell[0], shell[1], 5), "rotate(-18 70 40)") +
                 group(path(bottom, shell[0], shell[1], 5), "rotate(10 70 150)") +
                 ellipse(70, 106, 22, 16, "#FFF7E8", "#E7D7BC", 3, op(0.95)) +
                 circle(70, 104, 12, YOLK[0], YOLK[1], 3) +
                 circle(66, 100, 3.5, WHITE, extra=op(0.8)))
    put(f"egg_{frame}", w, h, body)


# ---------------------------------------------------------------- bowl layers

def scatter(name, w, h, cx, cy, rx, ry, seed, n, piece):
    """n pieces strewn over an ellipse, the nearer ones drawn last."""
    rnd = random.Random(seed)
    spots = sorted((in_ellipse(rnd, cx, cy, rx, ry) for _ in range(n)), key=lambda p: p[1])
    put(name, w, h, "".join(at(piece(rnd), x, y, rnd.uniform(0, 360)) for x, y in spots))


def bowl_scatter(name, seed, n, piece, rx=150, ry=46):
    scatter(name, BW, BH, BCX, BCY + 6, rx, ry, seed, n, piece)


def bowl_pool(name, colour, seed, rx=168, ry=54, alpha=0.92, shine=WHITE):
    rnd = random.Random(seed)
    body = (path(blob_path(BCX, BCY + 6, rx, ry, 18, 0.03, rnd), colour[0], colour[1], 4, op(alpha)) +
            path(f"M{BCX - 130},{BCY - 6} Q{BCX - 80},{BCY - 40} {BCX},{BCY - 40}", "none", shine, 7, op(0.6)))
    put(name, BW, BH, body)


def bowl_egg(name, dx, dy):
    cx, cy = BCX + dx, BCY + dy
    body = (path(blob_path(cx, cy, 48, 22, 10, 0.12, random.Random(dx)), "#FFF7E8", "#E7D7BC", 3, op(0.95)) +
            ellipse(cx + 2, cy - 2, 17, 11, YOLK[0], YOLK[1], 3) +
            ellipse(cx - 3, cy - 5, 5, 3, WHITE, extra=op(0.8)))
    put(name, BW, BH, body)


def bowl_specks(name, seed, n, fill, stroke, size, rx=140, ry=42):
    rnd = random.Random(seed)
    body = ""
    for _ in range(n):
        x, y = in_ellipse(rnd, BCX, BCY + 4, rx, ry)
        s = rnd.uniform(0.7, 1.3) * size
        body += rrect(x - s / 2, y - s / 2, s, s, s * 0.3, fill, stroke, 1.5,
                      f'transform="rotate({f2(rnd.uniform(0, 90))} {f2(x)} {f2(y)})"')
    put(name, BW, BH, body)


def squiggles(rnd, cx, cy, rows, gap, x0, step, n, amp, colour, widths, shine=False):
    """Rows of wavy lines of a sauce squeezed or drizzled over the food, centred on (cx, cy)."""
    body = ""
    for k in range(rows):
        y = cy + k * gap
        start = cx - x0 + (k * 10 if not shine else (k % 2) * 20)
        d = f"M{start},{y}"
        for i in range(1, n + 1):
            d += f" Q{cx - x0 + i * step - step / 2:g},{y + rnd.uniform(-amp, amp)} {cx - x0 + i * step},{y}"
        body += path(d, "none", colour[1], widths[0]) + path(d, "none", colour[0], widths[1])
        if shine:
            body += path(d, "none", WHITE, 2, op(0.4))
    return body


def bowl_drizzle(name, colour, seed):
    put(name, BW, BH, squiggles(random.Random(seed), BCX, BCY - 14, 3, 18, 110, 36, 6, 16, colour, (11, 7)))


def meat_mixture(rnd, ph, n=90):
    body = path(blob_path(BCX, BCY + 6, 172, 56, 20, 0.05, rnd), BEEF[0], BEEF[1], 4)
    body += swirl(BCX, BCY + 4, 160, 50, 2.0, ph, "#B94A52", 14, 0.55)
    body += swirl(BCX, BCY + 4, 160, 50, 2.0, ph + 1.4, "#F2A6A0", 8, 0.6)
    for k in range(n):
        ang = rnd.uniform(0, 2 * math.pi) + ph * 0.6
        r = math.sqrt(rnd.uniform(0.02, 0.8))
        x, y = BCX + 160 * r * math.cos(ang), BCY + 4 + 50 * r * math.sin(ang)
        kind = k % 6
        if kind == 0:
            body += at(leaf(0.4), x, y, rnd.uniform(0, 360))
        elif kind == 1:
            body += rrect(x - 4, y - 4, 8, 8, 2, BREAD[0], CRUST_B, 1.5)
        elif kind == 2:
            body += circle(x, y, 1.8, "#202024")
        else:
            body += at(crumb(rnd, rnd.uniform(4, 7), BEEF_BITS), x, y, rnd.uniform(0, 180))
    return body


def bowl_meat(frame):
    rnd = random.Random(300)
    body = meat_mixture(rnd, frame * 1.3)
    body += ellipse(BCX - 60, BCY - 24, 40, 7, WHITE, extra=op(0.45))
    put(f"bowl_meat_{frame}", BW, BH, body)


def bowl_meat_final():
    """The mixture pressed smooth: a mound ready for the tin."""
    rnd = random.Random(310)
    d = (f"M{BCX - 150},{BCY + 20} C{BCX - 140},{BCY - 50} {BCX + 140},{BCY - 50} {BCX + 150},{BCY + 20} "
         f"Q{BCX},{BCY + 56} {BCX - 150},{BCY + 20} Z")
    body = path(d, BEEF[0], BEEF[1], 5)
    for _ in range(60):
        x, y = in_dome(rnd, BCX, BCY + 22, 136, 56)
        body += at(crumb(rnd, rnd.uniform(4, 7), BEEF_BITS), x, y, rnd.uniform(0, 180))
    for _ in range(10):
        x, y = in_dome(rnd, BCX, BCY + 18, 120, 48)
        body += at(leaf(0.42), x, y, rnd.uniform(-60, 60))
    body += path(f"M{BCX - 96},{BCY - 8} Q{BCX - 60},{BCY - 34} {BCX - 10},{BCY - 36}", "none", WHITE, 7, op(0.5))
    put("bowl_meat_final", BW, BH, body)


# ---------------------------------------------------------------- pan layers

def pan_scatter(name, seed, n, piece, rx=160, ry=82):
    scatter(name, PW, PH, PCX, PCY, rx, ry, seed, n, piece)


def pan_specks(name, seed, n, colour, size):
    rnd = random.Random(seed)
    body = ""
    for _ in range(n):
        x, y = in_ellipse(rnd, PCX, PCY, 150, 76)
        body += circle(x, y, rnd.uniform(0.6, 1.3) * size, colour[0], colour[1], 1.2)
    put(name, PW, PH, body)


def pan_squiggle(name, colour, seed):
    put(name, PW, PH, squiggles(random.Random(seed), PCX, PCY - 42, 4, 28, 130, 34, 7, 18, colour, (13, 8),
                                shine=True))


def pan_powder(name, colour, seed):
    rnd = random.Random(seed)
    body = path(blob_path(PCX + 10, PCY - 4, 80, 40, 12, 0.2, rnd), colour[0], colour[1], 3, op(0.9))
    body += "".join(circle(*in_ellipse(rnd, PCX + 10, PCY - 4, 110, 54), rnd.uniform(2, 4), colour[0], extra=op(0.9))
                    for _ in range(40))
    put(name, PW, PH, body)


def pan_fry(frame):
    """The onion and ginger frying golden in the oil: two frames of a stir."""
    rnd = random.Random(400)
    ph = frame * 1.2
    body = path(blob_path(PCX, PCY, 176, 92, 20, 0.04, rnd), "#EDB443", "#B07A1C", 4, op(0.85))
    body += swirl(PCX, PCY, 164, 86, 2.0, ph, "#FFD873", 10, 0.7)
    for k in range(60):
        ang = rnd.uniform(0, 2 * math.pi) + ph * 0.7
        r = math.sqrt(rnd.uniform(0.02, 0.85))
        x, y = PCX + 164 * r * math.cos(ang), PCY + 86 * r * math.sin(ang)
        if k % 2:
            body += at(onion_bit(0.7), x, y, rnd.uniform(0, 360))
        else:
            body += at(ginger_stick(rnd, 0.8), x, y, rnd.uniform(0, 360))
    body += path(f"M{PCX - 140},{PCY - 30} Q{PCX - 100},{PCY - 78} {PCX - 10},{PCY - 82}", "none", WHITE, 7, op(0.35))
    put(f"pan_fry_{frame}", PW, PH, body)


def glaze(rnd, ph, swirling):
    body = path(blob_path(PCX, PCY, 178, 94, 20, 0.04, rnd), GLAZE[0], GLAZE[1], 4)
    if swirling:
        body += swirl(PCX, PCY, 168, 88, 2.2, ph, "#8E2A14", 14, 0.6)
        body += swirl(PCX, PCY, 168, 88, 2.2, ph + 1.2, "#F0704E", 9, 0.7)
        body += swirl(PCX, PCY, 160, 84, 2.0, ph + 2.6, MUSTARD_Y[0], 5, 0.6)
    for k in range(34):
        ang = rnd.uniform(0, 2 * math.pi) + ph * 0.6
        r = math.sqrt(rnd.uniform(0.02, 0.8))
        x, y = PCX + 164 * r * math.cos(ang), PCY + 86 * r * math.sin(ang)
        if k % 3 == 0:
            body += at(onion_bit(0.55), x, y, rnd.uniform(0, 360))
        elif k % 3 == 1:
            body += at(ginger_stick(rnd, 0.6), x, y, rnd.uniform(0, 360))
        else:
            body += circle(x, y, 2.2, "#6A1A0E")
    return body


def pan_glaze(frame):
    body = glaze(random.Random(500), frame * 1.1, True)
    body += path(f"M{PCX - 140},{PCY - 30} Q{PCX - 100},{PCY - 78} {PCX - 10},{PCY - 82}", "none", WHITE, 7, op(0.35))
    put(f"pan_glaze_{frame}", PW, PH, body)


def pan_glaze_done():
    body = glaze(random.Random(510), 0, False)
    body += (path(f"M{PCX - 150},{PCY - 26} Q{PCX - 100},{PCY - 84} {PCX + 10},{PCY - 86}", "none", WHITE, 10, op(0.5)) +
             path(f"M{PCX + 70},{PCY + 66} Q{PCX + 136},{PCY + 48} {PCX + 156},{PCY + 10}", "none", WHITE, 6, op(0.35)) +
             "".join(circle(PCX + dx, PCY + dy, r, WHITE, extra=op(0.6))
                     for dx, dy, r in ((-60, -20, 6), (40, -40, 5), (90, 20, 4), (-20, 40, 5))))
    put("pan_glaze", PW, PH, body)


# ---------------------------------------------------------------- the loaf on its tray

# The loaf's outline, as the dish shows it, drawn about (0, 0) on a 300x170 canvas.
LOAF_W, LOAF_H, LOAF_CX, LOAF_CY = 300, 170, 150, 100
LOAF = "M-110,20 V-20 Q-110,-60 -60,-62 H60 Q110,-60 110,-20 V20 Z"
LOAF_TOP = "M-104,-28 Q-104,-58 -60,-58 H60 Q104,-58 104,-28 Q60,-16 0,-28 Q-60,-16 -104,-28 Z"


def tray():
    """A baking tray seen from the front: a steel sheet with a rolled rim."""
    w, h = 420, 170
    defs = linear("tray_steel", [(0, "#E3E8EC"), (0.55, "#B9C2CA"), (1, "#8E9AA5")])
    body = (ellipse(210, 150, 196, 16, "#000000", extra=op(0.12)) +
            path("M20,70 L44,142 H376 L400,70 Z", "url(#tray_steel)", "#6E7A85", 5) +
            rrect(10, 58, 400, 22, 11, "#D5DCE2", "#6E7A85", 5) +
            line(40, 68, 300, 68, WHITE, 5, op(0.7)) +
            path("M58,128 H362", "none", "#6E7A85", 3, op(0.5)))
    put("tray", w, h, body, defs)


def loaf_raw():
    """The bowl's mixture pressed into a loaf: the same mince, bread, herbs and pepper."""
    rnd = random.Random(320)
    body = path(LOAF, BEEF[0], BEEF[1], 5)
    body += path(LOAF_TOP, "#E27C80")
    for _ in range(70):
        x, y = rnd.uniform(-100, 100), rnd.uniform(-54, 14)
        body += at(crumb(rnd, rnd.uniform(4, 7), BEEF_BITS), x, y, rnd.uniform(0, 180))
    for _ in range(8):
        body += rrect(rnd.uniform(-96, 88), rnd.uniform(-46, 8), 8, 8, 2, BREAD[0], CRUST_B, 1.5)
    for _ in range(10):
        body += at(leaf(0.42), rnd.uniform(-96, 96), rnd.uniform(-50, 10), rnd.uniform(-60, 60))
    for _ in range(12):
        body += circle(rnd.uniform(-100, 100), rnd.uniform(-50, 14), 1.8, "#202024")
    body += path("M-80,-48 Q-40,-56 0,-50", "none", WHITE, 6, op(0.4))
    put("loaf_raw", LOAF_W, LOAF_H, group(body, f"translate({LOAF_CX},{LOAF_CY})"))


def loaf_glaze():
    """The pan's glaze spread over the loaf's top, running down its sides."""
    drips = "".join(path(f"M{x - 7},-30 Q{x - 7},{-30 + d} {x},{-30 + d + 6} Q{x + 7},{-30 + d} {x + 7},-30 Z",
                         GLAZE[0]) for x, d in ((-84, 26), (-40, 16), (10, 30), (56, 20), (92, 24)))
    body = (path(LOAF_TOP, GLAZE[0], GLAZE[1], 3) + drips +
            path("M-80,-48 Q-40,-56 0,-50", "none", WHITE, 6, op(0.5)) +
            "".join(circle(x, y, 2.4, "#6A1A0E") for x, y in ((-60, -40), (-10, -46), (30, -38), (70, -44))))
    put("loaf_glaze", LOAF_W, LOAF_H, group(body, f"translate({LOAF_CX},{LOAF_CY})"))


def brush_glaze():
    """A pastry brush, its bristles red with glaze; drawn upright, bristles down."""
    w, h = 90, 300
    body = (rrect(36, 10, 18, 190, 9, "#C98A4E", "#7A4A22", 4) +
            line(42, 24, 42, 180, WHITE, 4, op(0.45)) +
            rrect(26, 190, 38, 26, 6, "#C7CED4", "#6E7A85", 4) +
            path("M24,214 H66 L70,284 Q45,296 20,284 Z", "#F2D49B", "#B8863F", 4) +
            path("M26,244 H64 L68,284 Q45,296 22,284 Z", GLAZE[0], GLAZE[1], 3))
    put("brush_glaze", w, h, body)


# ---------------------------------------------------------------- the dish

def dish_meat():
    w, h = 640, 330
    body = (at(loaf_on_plate(), 320, 200, 0, 1.85) +
            "".join(circle(x, y, 3, WHITE, extra=op(0.9)) for x, y in ((70, 150), (560, 250), (250, 70))))
    put("dish_meat", w, h, body)


def bite_meat():
    """A bite out of the glazed loaf: the glaze, the browned crust, then the loaf's inside (a
    loaf is too deep for the plate to show through)."""
    mk.bite_mark("bite_meat", (GLAZE[1], GLAZE[0], "#8A4A28", "#B86A4E", "#CF8A6C", "#B0603A", "#5E2F15"))


def bowl_stage():
    heap("food_bread", bread_cube, 201, 18, 90, 50)
    heap("food_beef", mince, 202, 46, 92, 46,
         top=ellipse(100, 50, 20, 6, WHITE, extra=op(0.35)))
    sauce_dish("food_worce", WORCE, "#7A4330")
    jug_milk()
    for k in (1, 2, 3):
        egg_frame(k)
    bowl_scatter("bowl_bread", 211, 22, lambda r: bread_cube(r, 0.9))
    bowl_pool("bowl_milk", MILK, 212, alpha=0.85, shine="#EAF2F8")
    bowl_scatter("bowl_beef", 213, 80, lambda r: mince(r, 0.9), 140, 40)
    bowl_egg("bowl_egg1", -50, -8)
    bowl_egg("bowl_egg2", 46, 4)
    bowl_scatter("bowl_coriander", 214, 20, lambda r: leaf(r.uniform(0.6, 0.8)), 130, 36)
    bowl_drizzle("bowl_worce", WORCE, 215)
    bowl_drizzle("bowl_sauce", KETCHUP, 216)
    bowl_specks("bowl_pepper", 217, 60, "#202024", "#000000", 5)
    bowl_specks("bowl_salt2", 218, 60, WHITE, "#A9B3BD", 6)
    bowl_meat(1)
    bowl_meat(2)
    bowl_meat_final()


def pan_stage():
    heap("food_ginger", ginger_stick, 221, 34, 90, 44)
    powder_heap("food_masala", MASALA, 222, "#E08A44")
    squeeze_bottle("bottle_ketchup", KETCHUP, "K", (WHITE, "#B7BEC6"))
    squeeze_bottle("bottle_mustard", MUSTARD_Y, "M", (KETCHUP[0], KETCHUP[1]))
    spice_jar("jar_paprika", PAPRIKA, "P", ("#D9482B", "#8E2A14"))
    spice_jar("jar_onion", ("#A7559F", "#6E2F68"), "O", ("#F2E6C8", "#C9B48A"))
    spice_jar("jar_garlic", ("#8FBF4A", "#5B8A25"), "G", ("#FBF4E2", "#C9B994"))
    pan_scatter("layer_ginger", 231, 40, lambda r: ginger_stick(r, 0.9))
    pan_fry(1)
    pan_fry(2)
    pan_squiggle("layer_ketchup", KETCHUP, 232)
    pan_powder("layer_masala", MASALA, 233)
    pan_specks("layer_paprika", 234, 80, PAPRIKA, 3.2)
    pan_specks("layer_onionpowder", 235, 80, ("#F2E6C8", "#C9B48A"), 3.2)
    pan_squiggle("layer_mustard", MUSTARD_Y, 236)
    pan_scatter("layer_garlic", 237, 40, lambda r: garlic_bit(r, 0.9))
    pan_glaze(1)
    pan_glaze(2)
    pan_glaze_done()


if __name__ == "__main__":
    bowl_stage()
    pan_stage()
    tray()
    loaf_raw()
    loaf_glaze()
    brush_glaze()
    dish_meat()
    bite_meat()
