#!/usr/bin/env python3
"""Writes the honey chilli recipe sprites (160 px per world unit) to assets/art/honeychilli/.

Usage: python3 tools/art/make_honeychilli.py
Reuses the empanadas drawing helpers (food pieces, plate heaps, pan scatters); pan layers are
centred in their 400x220 canvas, plate foods stand on their bottom edge.
"""
import math
import random

import make_empanadas as em
import make_kitchen as mk
from svgkit import *  # noqa: F401,F403 - the drawing vocabulary
from dishes import dish_honeychilli
from make_empanadas import (PCX, PCY, PH, PW, at, blob_path, gloss, in_dome, in_ellipse, leaf, onion_bit,
                            op, shade)

H = "honeychilli"
em.E = H  # the borrowed helpers write where this recipe's art lives

RAW = ("#F4B7A6", "#C27A68")        # raw chicken
RAW_FAT = "#FBE0D6"
BATTER = ("#F6D58E", "#C79A43")
FRIED = ("#D9822B", "#8E4A12")
FRIED_LIGHT = "#F0A94A"
HALF_FRIED = ("#E8AC5C", "#AB7230")  # the coat turning golden in the oil
GLAZE = ("#C7401F", "#7E220C")
HONEY = ("#F7B52C", "#B9780F")
CHILLI = ("#E0352B", "#8E1A12")
GREEN_CHILLI = ("#5DB33F", "#356E22")
GARLIC = ("#FBF4E4", "#C7B48F")
GINGER = ("#EBC77E", "#A88233")
LEMON = ("#FFE05A", "#C9A51C")
SOY = ("#4A2614", "#1E0E06")
SPRING = ("#7BCB4F", "#3E8A2B")


def put(name, w, h, body, defs=""):
    save(H, name, svg(w, h, body, defs))


# ---------------------------------------------------------------- pieces (drawn at 0, 0)

def chunk(s=1.0, fill=FRIED, light=FRIED_LIGHT):
    """A fried, knobbly piece of chicken."""
    rnd = random.Random(int(s * 1000))
    d = blob_path(0, 0, 24 * s, 17 * s, 9, 0.18, rnd)
    return (path(d, fill[0], fill[1], 3.5) +
            path(blob_path(-4 * s, -5 * s, 12 * s, 6 * s, 6, 0.2, rnd), light) +
            circle(6 * s, 3 * s, 2.2 * s, fill[1], extra=op(0.5)))


def glazed(s=1.0):
    return chunk(s, GLAZE, "#E2663C") + ellipse(-5 * s, -7 * s, 7 * s, 2.5 * s, WHITE, extra=op(0.6))


def chilli_ring(s=1.0, c=CHILLI):
    r = 11 * s
    return circle(0, 0, r, c[0], c[1], 3) + circle(0, 0, r * 0.45, "#FFE3C2") + \
        "".join(circle(r * 0.2 * math.cos(a), r * 0.2 * math.sin(a), 1.6 * s, "#FFF6DA")
                for a in (0.4, 2.5, 4.4))


def garlic_bit(s=1.0):
    return path(f"M{-9 * s},{4 * s} Q{-8 * s},{-9 * s} 0,{-10 * s} Q{8 * s},{-9 * s} {9 * s},{4 * s} Z",
                GARLIC[0], GARLIC[1], 2.5)


def ginger_stick(s=1.0):
    return rrect(-16 * s, -3.5 * s, 32 * s, 7 * s, 3 * s, GINGER[0], GINGER[1], 2.5)


def spring_ring(s=1.0):
    r = 9 * s
    return circle(0, 0, r, SPRING[0], SPRING[1], 3) + circle(0, 0, r * 0.5, "#DFF5C8")


# ---------------------------------------------------------------- stage 1: cutting and frying

def knife():
    """A chef's knife held tip down: the handle at the top, the edge on the left."""
    w, h = 150, 360
    body = (shade(78, 350, 36, 6, 0.15) +
            # blade
            path("M52,150 L104,150 L104,300 Q104,342 62,352 Q50,320 50,280 Z", "#E3E8EE", "#7C8691", 5) +
            path("M56,158 L70,158 L70,320 Q60,330 56,300 Z", WHITE, extra=op(0.7)) +
            path("M96,160 L96,300", "none", "#B5BEC8", 4) +
            # bolster and handle
            rrect(46, 132, 64, 24, 8, "#B5BEC8", "#6F7882", 4) +
            rrect(52, 14, 52, 124, 22, WOOD_DARK[0], WOOD_DARK[1], 5) +
            rrect(60, 24, 10, 100, 5, WHITE, extra=op(0.25)) +
            circle(78, 46, 6, "#D9DDE2", "#6F7882", 2.5) + circle(78, 104, 6, "#D9DDE2", "#6F7882", 2.5))
    put("hc_knife", w, h, body)


def chicken(name, w, left_round, right_round, seed):
    """One length of the raw fillet; the ends that are the fillet's own are rounded."""
    h = 96
    rnd = random.Random(seed)
    l, r = (22 if left_round else 4), (22 if right_round else 4)
    top, bot = 14, 84
    d = (f"M{l},{top} H{w - r} Q{w - 2},{top} {w - 2},{(top + bot) / 2} Q{w - 2},{bot} {w - r},{bot} "
         f"H{l} Q2,{bot} 2,{(top + bot) / 2} Q2,{top} {l},{top} Z")
    body = (shade(w / 2, 90, w / 2 - 4, 6, 0.14) + path(d, RAW[0], RAW[1], 4) +
            "".join(path(f"M{f2(x)},{f2(top + 10)} q{f2(rnd.uniform(6, 14))},{f2(rnd.uniform(18, 28))} 0,"
                         f"{f2(rnd.uniform(40, 52))}", "none", RAW_FAT, 4, op(0.8))
                    for x in (w * 0.3, w * 0.7)) +
            rrect(10, top + 6, w - 20, 8, 4, WHITE, extra=op(0.4)))
    put(name, w, h, body)


def coated_heap(name):
    def piece(rnd):
        return chunk(rnd.uniform(1.0, 1.25), BATTER, "#FBE7B5")
    em.plate_heap(name, piece, 7, 12, 86, 44)


# Where the scene lays the two pairs of pieces that are served, in the pan's art (its sprite is
# drawn at 0.98): world (-0.95, -0.5) and (-0.05, -0.65) over the pan's inside at (-0.5, -0.6).
PAN_SCALE = 0.98
PAIRS_IN_PAN = [(PCX + (x + 0.5) * 160 / PAN_SCALE, PCY - (y + 0.6) * 160 / PAN_SCALE)
                for x, y in ((-0.95, -0.5), (-0.05, -0.65))]


def pan_batter(name="hc_pan_batter", fill=BATTER, light="#FBE7B5", bubble="#FFF1C4", pairs=False):
    """The oil the coated pieces went into. Every piece in it is one of the two pairs that are
    served, so the pan is empty once they are: the first frame draws the pairs where the pieces
    will lie (they cover them exactly from then on), the frying frames only the oil."""
    rnd = random.Random(17)
    body = "".join(circle(*in_ellipse(rnd, PCX, PCY, 150, 74), rnd.uniform(3, 6), bubble, extra=op(0.8))
                   for _ in range(26))
    if pairs:
        k = 1 / PAN_SCALE
        body += "".join(group(pair_body(fill, light),
                              f"translate({f2(x - 75 * k)},{f2(y - 50 * k)}) scale({f2(k)})")
                        for x, y in PAIRS_IN_PAN)
    put(name, PW, PH, body)


def pair_body(fill, light):
    return (shade(75, 80, 60, 10, 0.15) + at(chunk(1.35, fill, light), 52, 52, -15) +
            at(chunk(1.25, fill, light), 100, 48, 20))


def fried_pair(name="hc_fried", fill=FRIED, light=FRIED_LIGHT):
    """Two pieces side by side; drawn coated, half fried and fried for the pan's frying."""
    put(name, 150, 100, pair_body(fill, light))


# ---------------------------------------------------------------- stage 2: the sauce

def food_bowl(name, liquid, shine, bits=""):
    """A small dish of something runny, standing on the plate; with no liquid, the dish once
    poured out (drawn under the full one, which fades to it)."""
    w, h = 240, 100
    cx = 120
    body = (shade(cx, 91, 84, 8, 0.18) +
            path(f"M{cx - 80},36 Q{cx - 76},92 {cx},92 Q{cx + 76},92 {cx + 80},36 Z", CREAM[0], CREAM[1], 5) +
            path(f"M{cx - 62},54 Q{cx - 50},80 {cx - 20},84", "none", WHITE, 6, op(0.6)) +
            ellipse(cx, 36, 80, 22, "#FFF8EA", CREAM[1], 5))
    if liquid:
        body += (ellipse(cx, 37, 68, 15, liquid[0], liquid[1], 3) +
                 ellipse(cx - 20, 32, 26, 6, shine, extra=op(0.8)) + bits +
                 ellipse(cx + 18, 30, 12, 3.5, WHITE, extra=op(0.7)))
    else:
        body += ellipse(cx, 38, 66, 14, "#EADBC0", "#D8C5A2", 3)
    put(name, w, h, body)


def foods():
    em.plate_heap("hc_food_chilli", lambda r: chilli_ring(r.uniform(1.0, 1.3),
                                                          CHILLI if r.random() < 0.7 else GREEN_CHILLI), 3, 26)
    em.plate_heap("hc_food_garlic", lambda r: garlic_bit(r.uniform(1.0, 1.3)), 5, 30)
    em.plate_heap("hc_food_ginger", lambda r: ginger_stick(r.uniform(0.9, 1.2)), 9, 26)
    em.plate_heap("hc_food_onion", lambda r: onion_bit(r.uniform(0.9, 1.2)), 13, 26)
    em.plate_heap("hc_food_spring", lambda r: spring_ring(r.uniform(1.0, 1.3)), 19, 30)
    food_bowl("hc_food_chillisauce", CHILLI, "#F06A52",
              circle(134, 38, 3, "#7A1A10") + circle(100, 40, 2.5, "#FFE3C2"))
    food_bowl("hc_food_honey", HONEY, "#FFE08A")
    food_bowl("hc_food_soya", SOY, "#8A5A3A")
    food_bowl("hc_bowl_empty", None, None)
    lemon = ""
    for x, y, a in ((86, 60, -10), (150, 58, 12)):
        lemon += at(path("M-34,0 A34,28 0 0 1 34,0 Z", LEMON[0], LEMON[1], 4) +
                    path("M-26,-2 A26,20 0 0 1 26,-2 Z", "#FFF3A6") +
                    "".join(line(0, -2, 24 * math.cos(t), -2 - 18 * math.sin(t), LEMON[1], 2.5)
                            for t in (0.5, 1.1, 1.6, 2.1, 2.6)), x, y, a)
    put("hc_food_lemon", 240, 100, shade(120, 90, 90, 8, 0.15) + lemon)


def scatter(name, seed, n, piece, rx=160, ry=82):
    rnd = random.Random(seed)
    spots = sorted((in_ellipse(rnd, PCX, PCY, rx, ry) for _ in range(n)), key=lambda p: p[1])
    put(name, PW, PH, "".join(at(piece(rnd), x, y, rnd.uniform(0, 360)) for x, y in spots))


def puddle(name, fill, seed, rx=140, ry=70, a=0.9):
    rnd = random.Random(seed)
    body = (path(blob_path(PCX, PCY + 4, rx, ry, 14, 0.12, rnd), fill[0], extra=op(a)) +
            path(blob_path(PCX - 24, PCY - 10, rx * 0.5, ry * 0.4, 10, 0.15, rnd), fill[1], extra=op(0.25)) +
            ellipse(PCX - 40, PCY - 22, 30, 7, WHITE, extra=op(0.45)))
    put(name, PW, PH, body)


def pan_layers():
    scatter("hc_layer_chilli", 31, 22, lambda r: chilli_ring(r.uniform(0.8, 1.0)))
    scatter("hc_layer_garlic", 32, 24, lambda r: garlic_bit(r.uniform(0.8, 1.0)))
    scatter("hc_layer_ginger", 33, 18, lambda r: ginger_stick(r.uniform(0.7, 0.9)))
    scatter("hc_layer_onion", 34, 26, lambda r: onion_bit(r.uniform(0.8, 1.0)))
    scatter("hc_layer_spring", 39, 30, lambda r: spring_ring(r.uniform(0.8, 1.0)), 150, 76)
    puddle("hc_layer_chillisauce", GLAZE, 35, 150, 76, 0.85)
    puddle("hc_layer_honey", HONEY, 36, 120, 58, 0.8)
    puddle("hc_layer_lemon", LEMON, 37, 80, 40, 0.6)
    puddle("hc_layer_soya", SOY, 38, 110, 54, 0.55)
    rnd = random.Random(40)
    sauce = (path(blob_path(PCX, PCY, 180, 94, 20, 0.05, rnd), GLAZE[0], GLAZE[1], 4) +
             path(blob_path(PCX - 20, PCY - 12, 110, 46, 12, 0.12, rnd), "#DB5A32") +
             "".join(at(chilli_ring(0.8), *in_ellipse(rnd, PCX, PCY, 140, 70)) for _ in range(10)) +
             "".join(at(onion_bit(0.8), *in_ellipse(rnd, PCX, PCY, 140, 70), rnd.uniform(0, 360)) for _ in range(10)) +
             path(f"M{PCX - 140},{PCY - 30} Q{PCX - 100},{PCY - 78} {PCX - 10},{PCY - 82}", "none", WHITE, 7, op(0.4)))
    put("hc_sauce", PW, PH, sauce)
    rnd = random.Random(41)
    coated = "".join(at(glazed(rnd.uniform(1.1, 1.4)), x, y, rnd.uniform(0, 360)) for x, y in
                     sorted((in_ellipse(rnd, PCX, PCY, 130, 62) for _ in range(11)), key=lambda p: p[1]))
    put("hc_pan_chicken", PW, PH, coated)


def fried_on_plate():
    def piece(rnd):
        return chunk(rnd.uniform(1.1, 1.35))
    em.plate_heap("hc_food_fried", piece, 23, 11, 86, 44)


def dish():
    w, h = 480, 260
    put("dish_honeychilli", w, h, group(dish_honeychilli(), "translate(240,150) scale(1.45)"))
    # A bite out of the glazed chicken: the sticky glaze round the edge, the white meat inside,
    # a few red crumbs of glaze.
    mk.K = H
    mk.bite_mark("hc_bite_mark", ("#7E220C", "#C7401F", "#FFF3E6", "#EBCDB2", "#FBE4D0",
                                  "#D9512B", "#8E2C12"))


if __name__ == "__main__":
    knife()
    chicken("hc_chicken_end", 112, True, False, 1)
    chicken("hc_chicken_mid1", 112, False, False, 2)
    chicken("hc_chicken_mid2", 112, False, False, 3)
    chicken("hc_chicken_tip", 112, False, True, 4)
    coated_heap("hc_food_coated")
    # The frying, from coated through golden brown to fried.
    for suffix, fill, light in (("", BATTER, "#FBE7B5"), ("_half", HALF_FRIED, "#F6C880"),
                                ("_done", FRIED, FRIED_LIGHT)):
        pan_batter("hc_pan_batter" + suffix, fill, light, pairs=not suffix)
    fried_pair("hc_fried_raw", BATTER, "#FBE7B5")
    fried_pair("hc_fried_half", HALF_FRIED, "#F6C880")
    fried_pair()
    foods()
    pan_layers()
    fried_on_plate()
    dish()
