#!/usr/bin/env python3
"""Writes the kitchen sprites (160 px per world unit) to assets/art/kitchen/."""
import math
import random

from svgkit import *  # noqa: F401,F403 - the drawing vocabulary

K = "kitchen"


def put(name, text_):
    save(K, name, text_)


def kitchen_bg():
    w, h = 1920, 1080
    wall_h = 360
    size = 120
    shine = rrect(12, 10, size - 40, 12, 6, WHITE, extra='opacity="0.45"')
    defs = (f'<pattern id="t" width="{size}" height="{size}" patternUnits="userSpaceOnUse">'
            f'{rrect(0, 0, size, size, 0, "#E6D3B3")}{rrect(3, 3, size - 6, size - 6, 14, "#F8ECD6")}{shine}'
            f'</pattern>' + linear("shade", [(0, "#000000"), (1, "#000000")]) +
            radial("light", [(0, "#FFFFFF", 0.22), (1, "#FFFFFF", 0)]))
    body = rrect(0, 0, w, wall_h, 0, "url(#t)")
    body += "".join(rrect(x + 3, 243, size - 6, 54, 10, "#8FD3CF" if (x // size) % 2 else TEAL[0])
                    for x in range(0, w, size))
    # counter seen from slightly above: planks grow toward the viewer
    y = wall_h
    plank = 70
    k = 0
    colours = ["#D69A5C", "#CF9254", "#DBA263"]
    rnd = random.Random(3)
    while y < h:
        body += rrect(0, y, w, plank, 0, colours[k % 3])
        for _ in range(5):
            gx = rnd.uniform(0, w)
            gl = rnd.uniform(150, 400)
            gy = y + rnd.uniform(0.25, 0.75) * plank
            body += path(f"M{f2(gx)},{f2(gy)} q{f2(gl / 2)},{f2(rnd.uniform(-6, 6))} {f2(gl)},0", "none",
                         "#B97B40", 3, 'opacity="0.5"')
        joint = rnd.uniform(200, 1700)
        body += line(joint, y + 4, joint, y + plank - 4, "#A8733F", 3, 'opacity="0.6"')
        body += line(0, y + plank, w, y + plank, "#A8733F", 3)
        y += plank
        plank = int(plank * 1.12)
        k += 1
    body += (rrect(0, wall_h - 10, w, 30, 0, WOOD_LIGHT[0], WOOD_LIGHT[1], 4) +
             rrect(0, wall_h + 20, w, 26, 0, "#000000", extra='opacity="0.12"') +
             ellipse(960, 720, 1100, 480, "url(#light)"))
    put("kitchen_bg", svg(w, h, body, defs))


def burner(cx, cy):
    return (ellipse(cx, cy + 6, 150, 72, "#1E1E22") +
            ellipse(cx, cy, 146, 68, "#55555D", "#1E1E22", 5) +
            ellipse(cx, cy, 112, 50, "#2B2B30", "#1E1E22", 4) +
            ellipse(cx, cy - 2, 62, 28, "#6D6D76", "#1E1E22", 4) +
            ellipse(cx, cy - 6, 40, 16, "#8E8E98") +
            "".join(line(cx + 150 * math.cos(a), cy + 70 * math.sin(a), cx + 56 * math.cos(a),
                         cy + 26 * math.sin(a), "#18181B", 12) for a in (0.5, 2.1, 3.7, 5.3)))


def stove():
    w, h = 900, 420
    top = [(96, 14), (804, 14), (886, 320), (14, 320)]
    body = (poly([(x, y + 14) for x, y in top], "#000000", extra='opacity="0.2"') +
            poly(top, STEEL[0], STEEL[1], 6) +
            poly([(110, 24), (790, 24), (800, 60), (100, 60)], WHITE, extra='opacity="0.12"') +
            burner(268, 168) + burner(632, 168) +
            rrect(14, 316, 872, 92, 22, "#8C8C95", "#55555D", 6) +
            rrect(34, 324, 832, 20, 10, WHITE, extra='opacity="0.3"') +
            circle(450, 370, 11, "#FFB13B", "#B9821A", 3) +
            "".join(circle(x, 362, 7, "#6D6D76") for x in (60, 840)))
    put("stove", svg(w, h, body))


def knob(on):
    s = 150
    dot = ("#5FD04A", "#2F7F22") if on else ("#EC4B36", "#9E2A1A")
    ang = 90 if on else 0
    body = (circle(75, 80, 66, "#000000", extra='opacity="0.2"') +
            circle(75, 75, 66, "#C9C9D0", "#6D6D76", 5) +
            circle(75, 75, 50, "#2E2E34", "#16161A", 5) +
            ellipse(75, 52, 36, 16, WHITE, extra='opacity="0.18"') +
            group(rrect(66, 28, 18, 94, 9, "#55555D", "#16161A", 4) +
                  circle(75, 40, 8, dot[0], dot[1], 3), f"rotate({ang} 75 75)"))
    put("stove_knob_on" if on else "stove_knob", svg(s, s, body))


def flames(frame):
    w, h = 420, 180
    rnd = random.Random(100 + frame)
    cx, cy, rx, ry = 210, 118, 150, 46
    defs = (linear("fo", [(0, "#FFB02E"), (0.35, "#FFD85A"), (0.6, "#5FA8FF"), (1, "#2F6FE0")]) +
            linear("fi", [(0, "#FFFFFF"), (0.4, "#BFE3FF"), (1, "#7DBBFF")]) +
            radial("glow", [(0, "#FFB02E", 0.45), (1, "#FFB02E", 0)]))
    n = 22
    items = []
    for k in range(n):
        a = 2 * math.pi * (k + 0.5 * (frame % 2)) / n
        x, y = cx + rx * math.cos(a), cy + ry * math.sin(a)
        hgt = rnd.uniform(62, 96) * (0.85 + 0.15 * math.sin(a))
        fw = rnd.uniform(14, 18)
        lean = rnd.uniform(-8, 8)
        items.append((y, x, hgt, fw, lean))
    body = ellipse(cx, cy - 20, 200, 80, "url(#glow)")
    for y, x, hgt, fw, lean in sorted(items):
        def tear(wd, ht, fill):
            return path(f"M{f2(x - wd)},{f2(y)} C{f2(x - wd)},{f2(y - ht * 0.45)} {f2(x + lean - wd * 0.2)},"
                        f"{f2(y - ht * 0.75)} {f2(x + lean)},{f2(y - ht)} C{f2(x + lean + wd * 0.2)},"
                        f"{f2(y - ht * 0.75)} {f2(x + wd)},{f2(y - ht * 0.45)} {f2(x + wd)},{f2(y)} "
                        f"A{f2(wd)},{f2(wd * 0.7)} 0 0 1 {f2(x - wd)},{f2(y)} Z", fill)
        body += tear(fw, hgt, "url(#fo)") + tear(fw * 0.5, hgt * 0.55, "url(#fi)")
    put(f"flame_{frame}", svg(w, h, body, defs))


def pan():
    w, h = 600, 340
    cx, cy = 350, 165
    body = (ellipse(cx, 190, 245, 140, "#000000", extra='opacity="0.2"') +
            group(rrect(-4, -20, 150, 40, 20, "#5A3A22", "#2E1B0E", 5) +
                  rrect(10, -12, 110, 10, 5, WHITE, extra='opacity="0.2"') +
                  circle(22, 0, 8, "#2E1B0E") +
                  rrect(120, -14, 50, 28, 8, "#3A3A40", "#1E1E22", 5), "translate(4,176) rotate(-4)") +
            ellipse(cx, cy + 14, 242, 142, "#26262B", "#141417", 5) +
            ellipse(cx, cy, 240, 140, "#4A4A52", "#1A1A1E", 5) +
            ellipse(cx, cy, 212, 122, "#2F2F35", "#1A1A1E", 4) +
            ellipse(cx, cy + 4, 206, 116, "#36363D") +
            path(f"M{cx - 190},{cy - 30} A212,122 0 0 1 {cx + 60},{cy - 118}", "none", WHITE, 8,
                 'opacity="0.25"') +
            path(f"M{cx + 120},{cy + 80} A190,100 0 0 0 {cx + 180},{cy + 30}", "none", WHITE, 6,
                 'opacity="0.12"'))
    put("pan", svg(w, h, body))


def bowl():
    w, h = 560, 380
    cx, cy, rx, ry = 280, 120, 262, 92
    body = (ellipse(cx, 360, 170, 18, "#000000", extra='opacity="0.15"') +
            rrect(cx - 90, 330, 180, 30, 12, "#EBD3A8", "#C9A671", 5) +
            path(f"M{cx - rx},{cy} Q{cx - rx + 10},{cy + 220} {cx},{cy + 225} Q{cx + rx - 10},{cy + 220} "
                 f"{cx + rx},{cy} Z", CREAM[0], CREAM[1], 6) +
            path(f"M{cx - rx + 20},{cy + 60} Q{cx},{cy + 140} {cx + rx - 20},{cy + 60}", "none",
                 TOMATO[0], 16) +
            path(f"M{cx - rx + 40},{cy + 40} Q{cx - rx + 60},{cy + 160} {cx - 120},{cy + 190}", "none",
                 WHITE, 12, 'opacity="0.5"') +
            ellipse(cx, cy, rx, ry, "#FFF8EA", CREAM[1], 6) +
            ellipse(cx, cy + 6, rx - 26, ry - 22, "#EEDAB6") +
            ellipse(cx, cy + 18, rx - 70, ry - 46, "#E6CFA5"))
    put("bowl", svg(w, h, body))


def spoon():
    w, h = 130, 440
    body = (rrect(47, 160, 36, 270, 18, WOOD_LIGHT[0], WOOD_LIGHT[1], 5) +
            ellipse(65, 98, 54, 86, WOOD_LIGHT[0], WOOD_LIGHT[1], 5) +
            ellipse(65, 102, 38, 66, "#D29A5E") +
            ellipse(52, 70, 12, 28, WHITE, extra='opacity="0.35"') +
            rrect(56, 200, 8, 180, 4, WHITE, extra='opacity="0.3"') +
            circle(65, 400, 8, WOOD_LIGHT[1]))
    put("spoon", svg(w, h, body))


def plate():
    w, h = 320, 130
    body = (ellipse(160, 74, 154, 54, "#000000", extra='opacity="0.15"') +
            ellipse(160, 68, 152, 54, "#DDD6CC", "#B8B0A5", 5) +
            ellipse(160, 60, 152, 54, WHITE, "#C9C2B8", 5) +
            ellipse(160, 62, 102, 34, "#F3EFE8", "#E2DBD0", 3) +
            path("M40,44 A140,46 0 0 1 130,14", "none", WHITE, 6, 'opacity="0.9"'))
    put("plate", svg(w, h, body))


def board():
    w, h = 700, 420
    rnd = random.Random(11)
    grain = "".join(path(f"M{f2(rnd.uniform(40, 300))},{f2(y)} q{f2(rnd.uniform(100, 200))},"
                         f"{f2(rnd.uniform(-10, 10))} {f2(rnd.uniform(250, 350))},0", "none",
                         "#C8904F", 4, 'opacity="0.6"') for y in range(60, 360, 34))
    body = (rrect(12, 36, 676, 376, 44, "#000000", extra='opacity="0.15"') +
            rrect(10, 24, 680, 380, 44, WOOD[0], WOOD[1], 5) +
            rrect(10, 10, 680, 380, 44, WOOD_LIGHT[0], WOOD_LIGHT[1], 5) +
            grain +
            rrect(40, 22, 540, 14, 7, WHITE, extra='opacity="0.3"') +
            circle(635, 200, 20, WOOD[1]) + circle(635, 204, 14, "#000000", extra='opacity="0.25"'))
    put("board", svg(w, h, body))


def hints():
    """Three hint looks: the hand (on what to drag or tap), the dashed trail that says "drag
    this" and the ring that says "tap here", and the arrow over where a held item goes."""
    put("hint_hand", svg(150, 170, group(pointing_hand(), "translate(24,160) rotate(35)")))
    arrow = [(38, 10), (82, 10), (82, 70), (110, 70), (60, 138), (10, 70), (38, 70)]
    body = (poly([(x, y + 6) for x, y in arrow], "#000000", extra='opacity="0.2"') +
            poly(arrow, "#FFD43B", "#B9821A", 6) +
            rrect(46, 18, 12, 54, 6, WHITE, extra='opacity="0.55"'))
    put("hint_arrow", svg(120, 150, body))
    # The ring that ripples out from a pressing fingertip.
    ring = (circle(60, 62, 46, "none", "#000000", 14, 'opacity="0.15"') +
            circle(60, 60, 46, "none", "#B9821A", 16) +
            circle(60, 60, 46, "none", "#FFE066", 9) +
            circle(60, 60, 26, "#FFFFFF", extra='opacity="0.45"'))
    put("hint_tap_ring", svg(120, 120, ring))
    # A dashed trail that arcs up and over, ending in an arrowhead that dips: lift it, carry it,
    # put it in. Drawn pointing right; the left copy is its mirror image.
    w, h = 200, 110
    curve = "M14,78 Q96,8 168,66"
    dx, dy = 168 - 96, 66 - 8                        # the curve's heading at its end
    k = math.hypot(dx, dy)
    dx, dy = dx / k, dy / k
    tip = (168 + dx * 30, 66 + dy * 30)
    base = (168 - dx * 4, 66 - dy * 4)
    head = [tip, (base[0] - dy * 22, base[1] + dx * 22), (base[0] + dy * 22, base[1] - dx * 22)]
    dash = 'stroke-dasharray="20 16"'
    trail = (path(curve, "none", "#5A3418", 17, dash) +
             path(curve, "none", "#FFFFFF", 10, dash) +
             poly(head, "#FFFFFF", "#5A3418", 5))
    put("hint_drag_trail", svg(w, h, trail))
    put("hint_drag_trail_l", svg(w, h, group(trail, f"translate({w},0) scale(-1,1)")))


# Bite colours, outside in: rim, crust, the food's inside, shade under the edge, what shows
# through; then the crumbs' fill and outline.
PASTRY_BITE = ("#8E4F17", "#C9802F", "#F7E2B0", "#E4DCCF", "#F4F0E9", "#E8B15E", "#9A5A1C")


def bite_mark(name="bite_mark", colours=PASTRY_BITE):
    """A bite out of golden pastry: the plate shows through a scalloped hole whose edge is the
    pale inside of the dough under a dark crust rim, with a few crumbs around it. Other foods
    give their own colours."""
    rim, crust, inside, under, through, crumb_fill, crumb_line = colours
    w, h = 200, 200
    cx, cy, rx, ry = 100, 102, 58, 48
    teeth = 11
    rnd = random.Random(5)
    wobble = [rnd.uniform(-3, 3) for _ in range(teeth)]

    def scallop(grow, fill):
        return bite_hole(cx, cy, rx, ry, wobble, 17, grow, fill)

    crumbs = bite_crumbs(rnd, cx, cy, rx, ry, 8, (1.22, 1.42), (3.5, 6.5), crumb_fill, crumb_line)
    body = (scallop(9, rim) +          # dark crust rim
            scallop(5, crust) +        # golden-brown crust
            scallop(0, inside) +       # pale inside of the dough
            scallop(-7, under) +       # the plate, shaded under the edge
            ellipse(cx, cy + 7, rx - 6, ry - 9, through) +  # the plate
            crumbs)
    put(name, svg(w, h, body))


def particles():
    d = radial("g", [(0, "#FFFFFF", 1), (0.5, "#FFFFFF", 0.8), (1, "#FFFFFF", 0)])
    put("particle_dot", svg(32, 32, circle(16, 16, 16, "url(#g)"), d))
    put("particle_star", svg(56, 56, poly(star_points(28, 30, 25, 11), WHITE, WHITE, 4)))
    put("particle_sparkle", svg(56, 56, path("M28,2 Q31,25 54,28 Q31,31 28,54 Q25,31 2,28 Q25,25 28,2 Z",
                                             WHITE)))
    sd = radial("s", [(0, "#FFFFFF", 0.75), (0.6, "#FFFFFF", 0.35), (1, "#FFFFFF", 0)])
    puff = (circle(48, 56, 34, "url(#s)") + circle(32, 42, 26, "url(#s)") + circle(62, 38, 28, "url(#s)") +
            circle(48, 30, 24, "url(#s)"))
    put("particle_steam", svg(96, 96, puff, sd))
    # Pours tint these by the food's colour, so they are drawn in greys: a white body that
    # takes the tint as it is and a grey rim that darkens it, so a white drop still shows on cream.
    put("particle_drop", svg(32, 40, path("M16,3 C22,14 29,20 29,27 A13,11 0 0 1 3,27 C3,20 10,14 16,3 Z",
                                          "#F2F2F2", "#9A9A9A", 2.5) +
                             ellipse(11, 25, 3.5, 5.5, WHITE)))
    put("particle_crumb", svg(24, 24, poly([(3, 9), (10, 3), (19, 5), (21, 14), (14, 21), (5, 18)],
                                           "#F0F0F0", "#9A9A9A", 2.5)))
    put("confetti", svg(36, 18, rrect(1, 1, 34, 16, 4, WHITE)))


if __name__ == "__main__":
    kitchen_bg()
    stove()
    knob(False)
    knob(True)
    for f in (1, 2, 3):
        flames(f)
    pan()
    bowl()
    spoon()
    plate()
    board()
    hints()
    bite_mark()
    particles()
