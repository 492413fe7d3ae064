#!/usr/bin/env python3
"""Writes the UI sprites (design pixels of a 1920x1080 screen) to assets/art/ui/."""
import math
import random

from svgkit import *  # noqa: F401,F403 - the drawing vocabulary
from dishes import DISHES

UI = "ui"


def put(name, text_):
    save(UI, name, text_)


# ---------------------------------------------------------------- scenery pieces

def tile_wall(w, h, fill="#FBE7C6", grout="#EACB9C", size=120):
    shine = rrect(12, 10, size - 40, 12, 6, WHITE, extra='opacity="0.45"')
    pat = (f'<pattern id="tiles" width="{size}" height="{size}" patternUnits="userSpaceOnUse">'
           f'{rrect(3, 3, size - 6, size - 6, 14, fill)}{shine}</pattern>')
    return pat, rrect(0, 0, w, h, 0, grout) + rrect(0, 0, w, h, 0, "url(#tiles)")


def jar(x, y, w, h, content, lid=TOMATO):
    """Glass jar standing on y (its bottom)."""
    top = y - h
    return (rrect(x, top + 18, w, h - 18, 18, "#EAF6F5", "#9CC7C4", 5) +
            rrect(x + 8, top + h * 0.38, w - 16, h * 0.62 - 12, 12, content[0]) +
            "".join(circle(x + 16 + (k * 23) % (w - 30), top + h * 0.5 + (k * 37) % (h * 0.4), 6,
                           content[1]) for k in range(5)) +
            rrect(x - 4, top, w + 8, 28, 10, lid[0], lid[1], 5) +
            rrect(x + 10, top + 34, 10, h - 60, 5, WHITE, extra='opacity="0.6"'))


def shelf(x, y, w):
    return (rrect(x, y, w, 30, 8, WOOD[0], WOOD[1], 5) +
            rrect(x + 10, y + 4, w - 20, 8, 4, WHITE, extra='opacity="0.25"') +
            path(f"M{x + 50},{y + 30} v40 h28 z", WOOD_DARK[0], WOOD_DARK[1], 4) +
            path(f"M{x + w - 50},{y + 30} v40 h-28 z", WOOD_DARK[0], WOOD_DARK[1], 4))


def plant(cx, bottom, s=1.0):
    leaves = ""
    for k, a in enumerate((-60, -30, -5, 20, 50)):
        leaves += ellipse(cx, bottom - 120 * s, 22 * s, 70 * s, LEAF[0], LEAF[1], 5,
                          f'transform="rotate({a} {cx} {bottom - 60 * s})"')
    pot = path(f"M{cx - 60 * s},{bottom - 90 * s} H{cx + 60 * s} L{cx + 45 * s},{bottom} H{cx - 45 * s} Z",
               TOMATO[0], TOMATO[1], 5)
    rim = rrect(cx - 66 * s, bottom - 100 * s, 132 * s, 26 * s, 10 * s, TOMATO[0], TOMATO[1], 5)
    return leaves + pot + rim


def counter(w, top, h):
    out = (rrect(0, top, w, 56, 0, WOOD_LIGHT[0]) + rrect(0, top + 44, w, 12, 0, WOOD_LIGHT[1]) +
           rrect(0, top + 8, w, 10, 0, WHITE, extra='opacity="0.3"') +
           rrect(0, top + 56, w, h - top - 56, 0, WOOD[0]))
    doors = 6
    dw = w / doors
    for k in range(doors):
        x = k * dw
        out += rrect(x + 20, top + 80, dw - 40, h - top - 80 + 20, 18, "#D39A5C", WOOD[1], 5)
        out += rrect(x + dw / 2 - 40, top + 110, 80, 16, 8, WOOD_DARK[0], WOOD_DARK[1], 4)
    return out


def vignette(w, h):
    d = radial("vig", [(0.55, "#000000", 0), (1, "#5A3418", 0.28)])
    return d, f'<rect width="{w}" height="{h}" fill="url(#vig)"/>'


def bunting(w, y):
    colours = [TOMATO, MUSTARD, LEAF, TEAL]
    out = path(f"M0,{y} Q{w / 2},{y + 70} {w},{y}", "none", BROWN_TEXT, 4)
    n = 16
    for k in range(n):
        t = (k + 0.5) / n
        x = t * w
        yy = (1 - t) ** 2 * y + 2 * (1 - t) * t * (y + 70) + t * t * y
        c = colours[k % 4]
        out += poly([(x - 40, yy), (x + 40, yy), (x, yy + 80)], c[0], c[1], 5)
    return out


def utensil_pattern(id_, colour, opacity):
    """Faint spoons, forks and whisks for quiet backdrops."""
    spoon = ellipse(0, -40, 18, 26, colour) + rrect(-5, -20, 10, 70, 5, colour)
    fork = (rrect(-5, -10, 10, 60, 5, colour) + rrect(-18, -30, 36, 26, 10, colour) +
            "".join(rrect(x - 3, -62, 6, 36, 3, colour) for x in (-13, 0, 13)))
    whisk = (rrect(-5, 10, 10, 44, 5, colour) +
             "".join(ellipse(0, -22, rx, 36, "none", colour, 5) for rx in (8, 18)))
    tile = (group(spoon, "translate(60,80) rotate(-25)") + group(fork, "translate(190,200) rotate(20)") +
            group(whisk, "translate(70,250) rotate(35)") + group(spoon, "translate(200,60) rotate(60)"))
    return (f'<pattern id="{id_}" width="260" height="300" patternUnits="userSpaceOnUse">'
            f'<g opacity="{opacity}">{tile}</g></pattern>')


# ---------------------------------------------------------------- backdrops

def bg_menu():
    w, h = 1920, 1080
    pat, wall = tile_wall(w, h)
    vd, vig = vignette(w, h)
    strip = "".join(rrect(x + 3, 643, 114, 54, 10, TEAL[0] if (x // 120) % 2 else "#8FD3CF")
                    for x in range(0, w, 120))
    jars_l = (jar(90, 300, 110, 170, ("#F5B835", "#E39A1C")) + jar(230, 300, 95, 130, ("#E9573F", "#B93A26"), MUSTARD) +
              jar(355, 300, 120, 190, ("#6CC04A", "#3E8A2B"), TEAL) + jar(505, 300, 80, 110, ("#F7EBD0", "#E0CBA5")))
    jars_r = (jar(1360, 300, 90, 120, ("#C98A4E", "#8A5429"), LEAF) + jar(1480, 300, 120, 180, ("#F5B835", "#E39A1C"), TEAL) +
              jar(1630, 300, 100, 150, ("#E9573F", "#B93A26")) + jar(1760, 300, 80, 110, ("#F7EBD0", "#E0CBA5"), MUSTARD))
    hooks = ""
    for k, x in enumerate((140, 240, 340)):
        hooks += circle(x, 430, 8, WOOD_DARK[0])
    spoon = group(ellipse(0, 120, 30, 44, WOOD_LIGHT[0], WOOD_LIGHT[1], 5) +
                  rrect(-9, 0, 18, 100, 9, WOOD_LIGHT[0], WOOD_LIGHT[1], 5), "translate(140,430)")
    ladle = group(rrect(-8, 0, 16, 120, 8, GREY[0], GREY[1], 5) +
                  path("M-38,118 a38,34 0 0 0 76,0 z", GREY[0], GREY[1], 5), "translate(240,430)")
    whisk = group(rrect(-8, 0, 16, 60, 8, TOMATO[0], TOMATO[1], 5) +
                  "".join(ellipse(0, 110, rx, 52, "none", GREY[1], 5) for rx in (10, 24)), "translate(340,430)")
    tomatoes = ""
    for x, y in ((1580, 850), (1640, 840), (1610, 800), (1700, 852)):
        tomatoes += circle(x, y, 40, TOMATO[0], TOMATO[1], 5) + ellipse(x - 12, y - 18, 12, 7, WHITE, extra='opacity="0.4"') + \
            poly(star_points(x, y - 36, 16, 6), LEAF[0], LEAF[1], 3)
    body = (wall + rrect(0, 640, w, 60, 0, "#EACB9C") + strip + shelf(60, 300, 540) + shelf(1320, 300, 540) +
            jars_l + jars_r + spoon + ladle + whisk +
            counter(w, 880, h) + plant(210, 882, 1.1) + tomatoes +
            ellipse(1640, 880, 150, 16, "#000000", extra='opacity="0.12"') + vig)
    put("bg_menu", svg(w, h, body, pat + vd))


def bg_selection():
    w, h = 1920, 1080
    stripes = (f'<pattern id="stripes" width="80" height="80" patternUnits="userSpaceOnUse">'
               f'{rrect(0, 0, 40, 80, 0, "#FBE3BE")}{rrect(40, 0, 40, 80, 0, "#F8D9AC")}</pattern>')
    gingham = (f'<pattern id="ging" width="90" height="90" patternUnits="userSpaceOnUse">'
               f'{rrect(0, 0, 90, 90, 0, "#FFF4DE")}'
               f'<rect width="45" height="90" fill="#E9573F" opacity="0.55"/>'
               f'<rect width="90" height="45" fill="#E9573F" opacity="0.55"/></pattern>')
    vd, vig = vignette(w, h)
    body = (rrect(0, 0, w, h, 0, "url(#stripes)") + bunting(w, 20) +
            rrect(0, 860, w, 220, 0, "url(#ging)") + rrect(0, 852, w, 18, 0, "#C7442E") +
            plant(150, 905, 1.0) + plant(1770, 905, 1.0) + vig)
    put("bg_selection", svg(w, h, body, stripes + gingham + vd))


def bg_loading():
    w, h = 1920, 1080
    defs = (linear("warm", [(0, "#FFE7B8"), (1, "#F6AE6E")]) + utensil_pattern("uten", WHITE, 0.22) +
            radial("glow", [(0, "#FFFFFF", 0.45), (1, "#FFFFFF", 0)]))
    body = (f'<rect width="{w}" height="{h}" fill="url(#warm)"/>'
            f'<rect width="{w}" height="{h}" fill="url(#uten)"/>'
            f'<ellipse cx="960" cy="540" rx="900" ry="520" fill="url(#glow)"/>')
    put("bg_loading", svg(w, h, body, defs))


# ---------------------------------------------------------------- titles and labels

def title_logo():
    w, h = 960, 300
    colours = ["#E9573F", "#F5B835", "#6CC04A", "#3DB8B2"]

    def word(x, y, size, label, start):
        spans = ""
        for k, ch in enumerate(label):
            dy = -10 if k % 2 == 0 else 10
            if k == 0:
                dy = 0
            spans += f'<tspan dy="{dy}" fill="{colours[(start + k) % 4]}">{ch}</tspan>'

        def layer(fill, stroke, sw, extra=""):
            s = (f'<text x="{x}" y="{y}" font-family="{FONT}" font-size="{size}" font-weight="bold" '
                 f'text-anchor="middle" stroke="{stroke}" stroke-width="{sw}" stroke-linejoin="round" '
                 f'paint-order="stroke" {extra}>')
            body = spans if fill is None else spans.replace('fill="', f'fill="{fill}" data-c="')
            return s + body + "</text>"
        return (layer("#000000", "#000000", 34, 'opacity="0.18" transform="translate(0,8)"') +
                layer(WHITE, WHITE, 34) + layer(None, BROWN_TEXT, 12))
    pot = (ellipse(130, 270, 100, 14, "#000000", extra='opacity="0.15"') +
           rrect(18, 178, 28, 18, 9, STEEL[0], STEEL[1], 4) + rrect(214, 178, 28, 18, 9, STEEL[0], STEEL[1], 4) +
           path("M40,160 H220 V240 Q220,268 190,268 H70 Q40,268 40,240 Z", TOMATO[0], TOMATO[1], 6) +
           rrect(56, 176, 22, 70, 11, WHITE, extra='opacity="0.3"') +
           rrect(30, 146, 200, 26, 12, TOMATO[0], TOMATO[1], 6) +
           "".join(path(f"M{x},130 q-18,-22 0,-44 q18,-22 0,-44", "none", "#FFFFFF", 10,
                        'opacity="0.9"') for x in (95, 130, 165)) +
           "".join(path(f"M{x},130 q-18,-22 0,-44 q18,-22 0,-44", "none", "#D9B98A", 3, 'opacity="0.6"')
                   for x in (95, 130, 165)))
    body = pot + word(600, 120, 118, "Happy", 0) + word(600, 262, 118, "Cooking", 2)
    put("title_logo", svg(w, h, body))


def ribbon(w, h, label, size, colour=TOMATO):
    fill, dark = colour
    tail = 70
    body = (poly([(0, 30), (tail + 20, 30), (tail + 20, h - 10), (0, h - 10), (30, (h + 20) / 2)],
                 dark, dark, 5) +
            poly([(w, 30), (w - tail - 20, 30), (w - tail - 20, h - 10), (w, h - 10), (w - 30, (h + 20) / 2)],
                 dark, dark, 5) +
            rrect(tail - 10, 10, w - 2 * tail + 20, h - 40, 22, fill, dark, 6) +
            rrect(tail + 10, 20, w - 2 * tail - 20, (h - 40) * 0.28, 12, WHITE, extra='opacity="0.28"') +
            shadow_text(w / 2, 10 + (h - 40) / 2 + size * 0.36, size, label, WHITE, dark, 8, 4))
    return svg(w, h, body)


def labels():
    put("title_select", ribbon(860, 160, "CHOOSE A RECIPE", 58))
    put("label_loading", svg(720, 130, shadow_text(360, 92, 80, "Loading...", WHITE, BROWN_TEXT, 12, 6)))
    put("label_loading_ad", svg(1000, 130, shadow_text(500, 88, 58, "Loading... an advert follows",
                                                       WHITE, BROWN_TEXT, 10, 5)))
    # The words alone: the scene sets a pressing hand on the dish itself.
    put("label_tap_to_eat", svg(620, 130, shadow_text(310, 90, 70, "Tap to eat!", WHITE, TOMATO[1], 12, 6)))


# ---------------------------------------------------------------- buttons

def play_triangle(cx, cy, s, fill=WHITE, stroke=None):
    p = [(cx - s * 0.4, cy - s * 0.5), (cx + s * 0.55, cy), (cx - s * 0.4, cy + s * 0.5)]
    return poly(p, fill, stroke or fill, s * 0.16)


def buttons():
    put("btn_play", pill_button(440, 170, LEAF, "PLAY", 92))
    # second Play: a tomato badge wearing a chef hat
    body = (circle(130, 136, 118, TOMATO[1]) + circle(130, 130, 116, TOMATO[0], TOMATO[1], 6) +
            circle(130, 144, 86, CREAM[0], CREAM[1], 5) +
            ellipse(130, 60, 70, 24, WHITE, extra='opacity="0.28"') +
            play_triangle(138, 180, 62, LEAF[0], LEAF[1]) +
            group(chef_hat(0, 0, 80), "translate(130,108)"))
    put("btn_play2", svg(260, 260, body))
    put("btn_settings", round_button(140, TEAL, gear(70, 70, 40, 8, WHITE, TEAL[1], 4)))
    put("btn_rate", round_button(140, MUSTARD, rounded_star(70, 73, 44, 20, WHITE, MUSTARD[1], 5)))
    shield = path("M70,28 L104,40 V70 Q104,100 70,114 Q36,100 36,70 V40 Z", WHITE, LEAF[1], 5)
    tick = path("M54,70 L66,84 L88,56", "none", LEAF[1], 9)
    put("btn_policy", round_button(140, LEAF, shield + tick))
    cross = lambda c, s, col: line(c - s, c - s, c + s, c + s, col, s * 0.45) + line(c - s, c + s, c + s, c - s, col, s * 0.45)
    put("btn_close", round_button(110, TOMATO, cross(55, 20, WHITE)))
    put("btn_ad_close", round_button(110, ("#6E6A66", "#3E3B38"), cross(55, 18, WHITE)))
    put("btn_yes", pill_button(260, 120, LEAF, "YES", 58))
    put("btn_no", pill_button(260, 120, TOMATO, "NO", 58))
    put("btn_agree", pill_button(420, 150, LEAF, "I AGREE", 66))
    put("btn_rate_now", pill_button(300, 120, LEAF, "RATE", 58))
    put("btn_later", pill_button(300, 120, GREY, "LATER", 54))
    put("btn_next", next_button())

    # settings panel buttons and switches, 180 px
    house = (poly([(90, 40), (136, 82), (44, 82)], WHITE, TEAL[1], 6) +
             rrect(56, 78, 68, 56, 8, WHITE, TEAL[1], 6) + rrect(80, 100, 20, 34, 4, TEAL[1]))
    put("btn_home", round_button(180, TEAL, house))
    arc = path("M128,92 A40,40 0 1 1 112,58", "none", WHITE, 16) + poly([(96, 38), (130, 50), (108, 76)], WHITE, WHITE, 6)
    put("btn_replay", round_button(180, LEAF, arc))
    put("btn_store", round_button(180, TOMATO, heart(90, 96, 54, WHITE, TOMATO[1], 5) +
                                  rounded_star(90, 92, 28, 12, MUSTARD[0], MUSTARD[1], 3)))
    speaker = poly([(46, 76), (66, 76), (92, 54), (92, 126), (66, 104), (46, 104)], WHITE, None)
    waves = path("M108,70 Q120,90 108,110", "none", WHITE, 9) + path("M122,56 Q144,90 122,124", "none", WHITE, 9)
    note = (ellipse(72, 122, 20, 15, WHITE, extra='transform="rotate(-20 72 122)"') + rrect(84, 50, 10, 74, 4, WHITE) +
            ellipse(120, 110, 20, 15, WHITE, extra='transform="rotate(-20 120 110)"') + rrect(132, 40, 10, 72, 4, WHITE) +
            poly([(84, 50), (142, 38), (142, 58), (84, 70)], WHITE))
    slash = line(48, 48, 132, 132, "#E9573F", 14) + line(48, 48, 132, 132, "#FFFFFF", 4, 'opacity="0.5"')
    off = ("#B7B1AA", "#7F7973")
    put("sw_sound_on", round_button(180, TEAL, speaker + waves))
    put("sw_sound_off", round_button(180, off, speaker.replace(WHITE, "#E7E3DE") + slash))
    put("sw_music_on", round_button(180, MUSTARD, note))
    put("sw_music_off", round_button(180, off, note.replace(WHITE, "#E7E3DE") + slash))


def next_button():
    w, h = 340, 150
    fill, dark = LEAF
    r = h / 2 - 6
    body = (rrect(6, 14, w - 12, h - 20, r, dark) + rrect(6, 6, w - 12, h - 20, r, fill, dark, 5) +
            highlight_pill(24, 14, w - 48, (h - 20) * 0.32, (h - 20) * 0.16) +
            shadow_text(148, h / 2 + 18, 66, "NEXT", WHITE, dark, 8, 4) +
            poly([(258, 48), (296, 68), (258, 88)], WHITE, dark, 6))
    return svg(w, h, body)


# ---------------------------------------------------------------- panels

def panels():
    w, h = 1100, 820
    txt = ["Happy Cooking keeps only your settings", "and your progress, on this device.",
           "The adverts you see are our own house", "adverts for our recipes.",
           "No personal data is sold or shared.", "Questions? Contact us through",
           "the store page of the game."]
    body = card(w, h, "Privacy", TEAL) + wrap_lines(w / 2, 250, 40, txt, gap=1.5)
    put("panel_policy", svg(w, h, body))

    w, h = 900, 560
    body = (card(w, h, "QUIT", TOMATO) + text(w / 2, 265, 62, "Quit the game?", BROWN_TEXT) +
            text(w / 2, 330, 34, "Your progress stays saved.", "#8A6A4A", bold=False))
    put("panel_quit", svg(w, h, body))

    w, h = 980, 720
    body = (card(w, h, "SETTINGS", TEAL) +
            rrect(60, 190, w - 120, h - 270, 36, "#F6E3C2", "#E6CB9E", 4))
    put("panel_settings", svg(w, h, body))

    w, h = 1240, 820
    txt = ["Welcome to Happy Cooking!", "",
           "We store your settings and progress on this", "device, and we show adverts for our own",
           "recipes. Nothing personal leaves your phone."]
    body = (card(w, h, "Before you play", MUSTARD) + wrap_lines(w / 2, 250, 42, txt, gap=1.45) +
            text(w / 2, 610, 44, "Tap I AGREE to continue", TOMATO[0]))
    put("panel_consent", svg(w, h, body))

    w, h = 900, 600
    stars = "".join(rounded_star(210 + k * 120, 330, 52, 24, MUSTARD[0], MUSTARD[1], 6) +
                    ellipse(200 + k * 120, 312, 12, 7, WHITE, extra='opacity="0.6"') for k in range(5))
    body = (card(w, h, "Rate us!", MUSTARD) + text(w / 2, 240, 48, "Enjoying Happy Cooking?", BROWN_TEXT) +
            stars)
    put("panel_rate", svg(w, h, body))


# ---------------------------------------------------------------- recipe cards

CARDS = [("empanadas", "Empanadas", MUSTARD), ("honeychilli", "Honey Chilli", TOMATO),
         ("eggroll", "Egg Roll", LEAF), ("meat", "Meat Loaf", WOOD)]


def recipe_cards():
    w, h = 380, 480
    glow = radial("pic", [(0, "#FFFFFF", 0.9), (1, "#FFF4DE", 0)])
    for key, label, (fill, dark) in CARDS:
        size = 46 if len(label) < 10 else 40
        body = (rrect(8, 16, w - 16, h - 22, 36, "#000000", extra='opacity="0.15"') +
                rrect(8, 8, w - 16, h - 22, 36, CREAM[0], dark, 6) +
                rrect(26, 26, w - 52, 300, 26, fill, extra='opacity="0.25"') +
                ellipse(w / 2, 180, 160, 130, "url(#pic)") +
                group(DISHES[key](), f"translate({w / 2},{200}) scale(1.0)") +
                rrect(26, 340, w - 52, 100, 26, fill, dark, 5) +
                rrect(44, 348, w - 88, 26, 13, WHITE, extra='opacity="0.28"') +
                shadow_text(w / 2, 390 + size * 0.36, size, label, WHITE, dark, 8, 3))
        put("card_" + key, svg(w, h, body, glow))
    body = (rrect(8, 8, w - 16, h - 22, 36, "#2A1A10", extra='opacity="0.62"') + padlock(w / 2, 230, 90))
    put("lock", svg(w, h, body))

    # "New!": a tomato starburst with a white ring, for a card just unlocked.
    w = h = 170
    burst = star_points(85, 87, 80, 64, n=14)
    badge = (poly([(x, y + 5) for x, y in burst], "#000000", extra='opacity="0.18"') +
             poly(burst, TOMATO[0], TOMATO[1], 5) +
             circle(85, 85, 54, "none", WHITE, 5, 'opacity="0.85"') +
             shadow_text(85, 100, 44, "New!", WHITE, TOMATO[1], 7, 3))
    put("badge_new", svg(w, h, group(badge, "rotate(-12 85 85)")))

    # "Yummy!": the win's badge over the eaten dish, a cream ribbon with a star each side.
    w, h = 420, 190
    ribbon = (rrect(20, 46, 380, 112, 56, "#000000", extra='opacity="0.18"') +
              rrect(16, 36, 388, 112, 56, CREAM[0], TOMATO[1], 7) +
              rrect(40, 46, 340, 22, 11, WHITE, extra='opacity="0.5"') +
              shadow_text(210, 118, 72, "Yummy!", TOMATO[0], TOMATO[1], 0, 4) +
              rounded_star(34, 40, 34, 15, MUSTARD[0], MUSTARD[1], 5) +
              rounded_star(388, 150, 30, 13, MUSTARD[0], MUSTARD[1], 5))
    put("badge_yummy", svg(w, h, ribbon))

    # "Cooked": a small green ribbon with a tick on the card of a recipe already eaten.
    w, h = 260, 90
    ribbon = (rrect(6, 12, 248, 72, 36, "#000000", extra='opacity="0.18"') +
              rrect(4, 6, 252, 72, 36, LEAF[0], LEAF[1], 5) +
              f'<path d="M30 42 L46 58 L76 26" fill="none" stroke="{WHITE}" stroke-width="11" '
              f'stroke-linecap="round" stroke-linejoin="round"/>' +
              shadow_text(166, 56, 38, "Cooked", WHITE, LEAF[1], 6, 2))
    put("badge_cooked", svg(w, h, ribbon))

    # What a locked card asks for first: a speech bubble over the card.
    for key, dish in (("empanadas", "Empanadas!"), ("honeychilli", "Honey Chilli!")):
        w, h = 400, 190
        bubble = (rrect(8, 12, 384, 140, 40, "#000000", extra='opacity="0.18"') +
                  rrect(4, 4, 392, 140, 40, CREAM[0], TOMATO[1], 6) +
                  poly([(180, 140), (220, 140), (200, 182)], CREAM[0], TOMATO[1], 6) +
                  rrect(184, 130, 32, 16, 0, CREAM[0]) +
                  text(200, 60, 34, "First cook the", BROWN_TEXT, bold=False) +
                  text(200, 114, 44, dish, TOMATO[0]))
        put("bubble_first_" + key, svg(w, h, bubble))


# ---------------------------------------------------------------- loading bar and adverts

def bars():
    body = (rrect(0, 4, 1000, 60, 30, "#000000", extra='opacity="0.15"') +
            rrect(2, 2, 996, 58, 29, WOOD[0], WOOD[1], 4) + rrect(8, 8, 984, 48, 24, "#6B3E1E") +
            rrect(14, 10, 972, 10, 5, "#000000", extra='opacity="0.15"'))
    put("bar_frame", svg(1000, 64, body))
    defs = (linear("fill", [(0, "#8ED65E"), (1, "#4FA636")]) +
            f'<pattern id="st" width="48" height="48" patternUnits="userSpaceOnUse" patternTransform="rotate(30)">'
            f'<rect width="20" height="48" fill="#FFFFFF" opacity="0.16"/></pattern>')
    body = (rrect(0, 0, 984, 48, 24, "url(#fill)") + rrect(0, 0, 984, 48, 24, "url(#st)") +
            rrect(16, 6, 952, 12, 6, WHITE, extra='opacity="0.4"'))
    put("bar_fill", svg(984, 48, body, defs))


def ad_tag(x, y, s=1.0):
    return (rrect(x, y, 70 * s, 40 * s, 10 * s, MUSTARD[0], MUSTARD[1], 3) +
            text(x + 35 * s, y + 29 * s, 26 * s, "Ad", BROWN_TEXT))


# The house adverts, one pair per recipe they can promote: (art name, dish, banner title,
# banner line, interstitial kicker, name, two lines of pitch, the banner's and the
# interstitial's button). The interstitial's button sits where the runtime looks for it (the
# rectangle centred 490, -234 from the screen's middle, 500x124). The plain pair is what the
# service shows when the game has set no campaign: its buttons only close it.
ADVERTS = [
    ("", "empanadas", "Happy Cooking", "Thanks for cooking with us!", "HAPPY COOKING",
     "Thank you!", ["More recipes wait", "in the kitchen."], "OK", "OK"),
    ("_empanadas", "empanadas", "Cook golden Empanadas!",
     "Roll, fill, fold and fry them. Cook it now!", "TODAY'S RECIPE", "Empanadas",
     ["Roll the dough, fill it,", "fold it and fry it!"], "COOK IT", "PLAY NOW"),
    ("_honeychilli", "honeychilli", "New recipe: Honey Chilli!",
     "Sweet, spicy, crunchy. Cook it now!", "NEW RECIPE", "Honey Chilli",
     ["Cut, fry and toss it", "in a sticky sauce!"], "COOK IT", "PLAY NOW"),
    ("_eggroll", "eggroll", "New recipe: Egg Roll!", "Crack, whisk, fry and roll. Cook it now!",
     "NEW RECIPE", "Egg Roll", ["Crack the eggs, whisk,", "fry, flip and roll!"], "COOK IT",
     "PLAY NOW"),
    ("_meat", "meat", "Cook a glazed Meat Loaf!", "Mix, shape, glaze and serve. Cook it now!",
     "TODAY'S RECIPE", "Meat Loaf", ["Mix it, shape it,", "glaze it and serve!"], "COOK IT", "PLAY NOW"),
]
# Once every open recipe was cooked, one is offered again in words that fit.
ADVERTS += [
    (suffix + "_again", key, "Cook " + name + " again!", "You made it once. Make it even better!",
     "COOK IT AGAIN", name, ["A favourite deserves", "another go!"], "COOK IT", "PLAY NOW")
    for suffix, key, name in [("_empanadas", "empanadas", "Empanadas"),
                              ("_honeychilli", "honeychilli", "Honey Chilli"),
                              ("_eggroll", "eggroll", "Egg Roll"), ("_meat", "meat", "Meat Loaf")]
]


def adverts():
    for suffix, key, title, line, kicker, name, pitch, button, play in ADVERTS:
        w, h = 1280, 150
        body = (rrect(4, 4, w - 8, h - 8, 30, CREAM[0], TOMATO[1], 6) +
                rrect(20, 12, w - 40, 30, 15, WHITE, extra='opacity="0.4"') +
                circle(120, 75, 62, "#FCE3C0", "#E6CB9E", 4) +
                group(DISHES[key](), "translate(120,82) scale(0.36)") +
                text(220, 70, 46, title, TOMATO[0], anchor="start") +
                text(220, 116, 32, line, BROWN_TEXT, anchor="start", bold=False) +
                rrect(960, 32, 280, 86, 43, LEAF[1]) + rrect(960, 28, 280, 82, 41, LEAF[0], LEAF[1], 4) +
                shadow_text(1100, 86, 40, button, WHITE, LEAF[1], 6, 3) + ad_tag(14, 10, 0.8))
        put("ad_banner" + suffix, svg(w, h, body))

        w, h = 1920, 1080
        rays = ""
        for k in range(24):
            a0, a1 = math.radians(k * 15), math.radians(k * 15 + 7.5)
            rays += poly([(560, 600), (560 + 2200 * math.cos(a0), 600 + 2200 * math.sin(a0)),
                          (560 + 2200 * math.cos(a1), 600 + 2200 * math.sin(a1))], "#FFE08A")
        defs = radial("sun", [(0, "#FFFFFF", 0.8), (1, "#FFFFFF", 0)])
        size = 130 if len(name) <= 8 else 104 if len(name) <= 9 else 90
        body = (rrect(0, 0, w, h, 0, "#FFC94D") + rays + ellipse(560, 600, 560, 460, "url(#sun)") +
                group(DISHES[key](), "translate(560,640) scale(2.6)") +
                rrect(1060, 150, 780, 760, 60, CREAM[0], LEAF[1], 8) +
                text(1450, 290, 64, kicker, LEAF[0], LEAF[1], 6) +
                shadow_text(1450, 440, size, name, TOMATO[0], TOMATO[1], 10, 6) +
                wrap_lines(1450, 560, 44, pitch, gap=1.45) +
                rrect(1200, 720, 500, 130, 65, LEAF[1]) + rrect(1200, 712, 500, 124, 62, LEAF[0], LEAF[1], 5) +
                rrect(1230, 722, 440, 34, 17, WHITE, extra='opacity="0.28"') +
                shadow_text(1450, 797, 62, play, WHITE, LEAF[1], 8, 4) +
                ad_tag(40, 40, 1.6))
        put("ad_interstitial" + suffix, svg(w, h, body, defs))


def overlay_transition():
    w, h = 1920, 1080
    rnd = random.Random(7)
    defs = (f'<pattern id="dots" width="120" height="120" patternUnits="userSpaceOnUse">'
            f'{rrect(0, 0, 120, 120, 0, "#F5B835")}{circle(30, 30, 14, "#F9CD62")}{circle(90, 90, 14, "#F9CD62")}'
            f'</pattern>' + radial("halo", [(0, "#FFF4DE", 1), (0.6, "#FFF4DE", 0.85), (1, "#FFF4DE", 0)]))
    stars = "".join(poly(star_points(rnd.uniform(0, w), rnd.uniform(0, h), 22, 9), WHITE, extra='opacity="0.6"')
                    for _ in range(26))
    body = (rrect(0, 0, w, h, 0, "url(#dots)") + stars + ellipse(960, 520, 620, 460, "url(#halo)") +
            group(chef_hat(0, 0, 360, WHITE, "#CBBFAE"), "translate(960,500)") +
            shadow_text(960, 800, 150, "Well done!", TOMATO[0], WHITE, 22, 10))
    put("overlay_transition", svg(w, h, body, defs))


if __name__ == "__main__":
    bg_menu()
    bg_selection()
    bg_loading()
    title_logo()
    labels()
    buttons()
    panels()
    recipe_cards()
    bars()
    adverts()
    overlay_transition()
