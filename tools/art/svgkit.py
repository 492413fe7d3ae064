"""Small helpers shared by the art generators: palette, shapes, icons, text.

One look for the whole game: flat fills, a soft outline in a darker shade of
the fill, a light highlight along the top.
"""
import math
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
FONT = "DejaVu Sans"

# fill, outline
CREAM = ("#FFF4DE", "#D9B98A")
TOMATO = ("#E9573F", "#A93A26")
MUSTARD = ("#F5B835", "#B9821A")
LEAF = ("#6CC04A", "#3E8A2B")
TEAL = ("#3DB8B2", "#24807B")
WOOD = ("#C98A4E", "#8A5429")
WOOD_LIGHT = ("#E2B078", "#A8733F")
WOOD_DARK = ("#8F5A2E", "#5E3718")
GREY = ("#B9B4AE", "#7C7670")
STEEL = ("#4A4A50", "#26262B")
BROWN_TEXT = "#5A3418"
WHITE = "#FFFFFF"


def svg(w, h, body, defs=""):
    d = f"<defs>{defs}</defs>" if defs else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">{d}{body}</svg>\n')


def save(folder, name, text):
    path = os.path.join(ROOT, "assets", "art", folder, name + ".svg")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def f2(v):
    return f"{v:.1f}".rstrip("0").rstrip(".")


def pts(points):
    return " ".join(f"{f2(x)},{f2(y)}" for x, y in points)


def rrect(x, y, w, h, r, fill, stroke=None, sw=5, extra=""):
    s = f' stroke="{stroke}" stroke-width="{sw}"' if stroke else ""
    return (f'<rect x="{f2(x)}" y="{f2(y)}" width="{f2(w)}" height="{f2(h)}" rx="{f2(r)}" '
            f'fill="{fill}"{s} {extra}/>')


def circle(cx, cy, r, fill, stroke=None, sw=5, extra=""):
    s = f' stroke="{stroke}" stroke-width="{sw}"' if stroke else ""
    return f'<circle cx="{f2(cx)}" cy="{f2(cy)}" r="{f2(r)}" fill="{fill}"{s} {extra}/>'


def ellipse(cx, cy, rx, ry, fill, stroke=None, sw=5, extra=""):
    s = f' stroke="{stroke}" stroke-width="{sw}"' if stroke else ""
    return (f'<ellipse cx="{f2(cx)}" cy="{f2(cy)}" rx="{f2(rx)}" ry="{f2(ry)}" '
            f'fill="{fill}"{s} {extra}/>')


def path(d, fill, stroke=None, sw=5, extra=""):
    s = (f' stroke="{stroke}" stroke-width="{sw}" stroke-linejoin="round" stroke-linecap="round"'
         if stroke else "")
    return f'<path d="{d}" fill="{fill}"{s} {extra}/>'


def poly(points, fill, stroke=None, sw=5, extra=""):
    s = f' stroke="{stroke}" stroke-width="{sw}" stroke-linejoin="round"' if stroke else ""
    return f'<polygon points="{pts(points)}" fill="{fill}"{s} {extra}/>'


def line(x1, y1, x2, y2, stroke, sw, extra=""):
    return (f'<line x1="{f2(x1)}" y1="{f2(y1)}" x2="{f2(x2)}" y2="{f2(y2)}" stroke="{stroke}" '
            f'stroke-width="{sw}" stroke-linecap="round" {extra}/>')


def group(body, transform="", extra=""):
    t = f' transform="{transform}"' if transform else ""
    return f"<g{t} {extra}>{body}</g>"


def text(x, y, size, label, fill=WHITE, stroke=None, sw=0, anchor="middle", bold=True,
         extra=""):
    weight = "bold" if bold else "normal"
    s = (f' stroke="{stroke}" stroke-width="{sw}" stroke-linejoin="round" paint-order="stroke"'
         if stroke else "")
    label = label.replace("&", "&amp;").replace("<", "&lt;")
    return (f'<text x="{f2(x)}" y="{f2(y)}" font-family="{FONT}" font-size="{f2(size)}" '
            f'font-weight="{weight}" text-anchor="{anchor}" fill="{fill}"{s} {extra}>{label}</text>')


def shadow_text(x, y, size, label, fill, outline, sw=8, drop=5):
    """Bold label with an outline and a soft drop shadow below, for buttons and titles."""
    return (text(x, y + drop, size, label, "#000000", "#000000", sw, extra='opacity="0.18"') +
            text(x, y, size, label, fill, outline, sw))


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    out = []
    for k in range(2 * n):
        r = r_out if k % 2 == 0 else r_in
        a = math.radians(rot + 180.0 * k / n)
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def rounded_star(cx, cy, r_out, r_in, fill, stroke, sw=6, n=5):
    return poly(star_points(cx, cy, r_out, r_in, n), fill, stroke, sw)


def highlight_pill(x, y, w, h, r):
    """The light band across the top of a button or card."""
    return rrect(x, y, w, h, r, WHITE, extra='opacity="0.28"')


def pill_button(w, h, colour, label, size=None, icon=""):
    fill, dark = colour
    r = h / 2 - 6
    size = size or h * 0.5
    body = (rrect(6, 14, w - 12, h - 20, r, dark) +                      # base lip
            rrect(6, 6, w - 12, h - 20, r, fill, dark, 5) +
            highlight_pill(24, 14, w - 48, (h - 20) * 0.32, (h - 20) * 0.16) +
            icon +
            shadow_text(w / 2, h / 2 + size * 0.33 - 4, size, label, WHITE, dark, 8, 4))
    return svg(w, h, body)


def round_button(size, colour, icon):
    fill, dark = colour
    c = size / 2
    r = c - 6
    body = (circle(c, c + 5, r, dark) +
            circle(c, c, r - 2, fill, dark, 5) +
            ellipse(c, c - r * 0.52, r * 0.62, r * 0.26, WHITE, extra='opacity="0.28"') +
            icon)
    return svg(size, size, body)


def card(w, h, title, colour=TOMATO, body_fill=CREAM, title_size=64):
    """Cream card with a coloured title ribbon."""
    fill, dark = colour
    cf, cd = body_fill
    band = 150
    out = (rrect(8, 18, w - 16, h - 26, 48, "#000000", extra='opacity="0.15"') +
           rrect(8, 8, w - 16, h - 24, 48, cf, cd, 6) +
           path(f"M14,56 a42,42 0 0 1 42,-42 H{w - 56} a42,42 0 0 1 42,42 V{band} H14 Z", fill) +
           rrect(8, 8, w - 16, h - 24, 48, "none", cd, 6) +
           rrect(40, 20, w - 80, 18, 9, WHITE, extra='opacity="0.25"') +
           line(14, band, w - 14, band, dark, 6))
    if title:
        out += shadow_text(w / 2, band / 2 + title_size * 0.36 + 6, title_size, title, WHITE, dark, 8, 4)
    return out


def chef_hat(cx, cy, s, fill=WHITE, stroke="#CBBFAE"):
    """Puffy chef hat; (cx, cy) is the middle of the band, s the band width."""
    r = s * 0.32
    puffs = (circle(cx - s * 0.33, cy - s * 0.55, r, fill, stroke, s * 0.04) +
             circle(cx + s * 0.33, cy - s * 0.55, r, fill, stroke, s * 0.04) +
             circle(cx, cy - s * 0.75, r * 1.15, fill, stroke, s * 0.04))
    cover = (circle(cx - s * 0.33, cy - s * 0.55, r - s * 0.02, fill) +
             circle(cx + s * 0.33, cy - s * 0.55, r - s * 0.02, fill) +
             circle(cx, cy - s * 0.75, r * 1.15 - s * 0.02, fill) +
             rrect(cx - s * 0.42, cy - s * 0.6, s * 0.84, s * 0.5, s * 0.1, fill))
    band = rrect(cx - s * 0.45, cy - s * 0.18, s * 0.9, s * 0.36, s * 0.08, fill, stroke, s * 0.04)
    pleats = "".join(line(cx + k * s * 0.18, cy - s * 0.12, cx + k * s * 0.18, cy + s * 0.12,
                          stroke, s * 0.03) for k in (-1, 0, 1))
    shine = ellipse(cx - s * 0.12, cy - s * 0.92, s * 0.16, s * 0.07, "#FFFFFF", extra='opacity="0.9"')
    return puffs + cover + band + pleats + shine


def gear(cx, cy, r, teeth, fill, stroke, sw=5):
    outer, inner = r, r * 0.78
    p = []
    for k in range(teeth * 4):
        a = 2 * math.pi * (k - 0.5) / (teeth * 4)
        rr = outer if k % 4 in (1, 2) else inner
        p.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return poly(p, fill, stroke, sw) + circle(cx, cy, r * 0.34, stroke) + circle(cx, cy, r * 0.22, fill)


def heart(cx, cy, s, fill, stroke, sw=5):
    d = (f"M{f2(cx)},{f2(cy + s * 0.9)} C{f2(cx - s * 1.3)},{f2(cy + s * 0.1)} "
         f"{f2(cx - s * 0.9)},{f2(cy - s * 0.9)} {f2(cx)},{f2(cy - s * 0.35)} "
         f"C{f2(cx + s * 0.9)},{f2(cy - s * 0.9)} {f2(cx + s * 1.3)},{f2(cy + s * 0.1)} "
         f"{f2(cx)},{f2(cy + s * 0.9)} Z")
    return path(d, fill, stroke, sw)


def padlock(cx, cy, s):
    gold, dark = "#F6C443", "#A8771A"
    return (path(f"M{f2(cx - s * 0.55)},{f2(cy)} V{f2(cy - s * 0.55)} "
                 f"a{f2(s * 0.55)},{f2(s * 0.55)} 0 0 1 {f2(s * 1.1)},0 V{f2(cy)}",
                 "none", dark, s * 0.3) +
            path(f"M{f2(cx - s * 0.55)},{f2(cy)} V{f2(cy - s * 0.55)} "
                 f"a{f2(s * 0.55)},{f2(s * 0.55)} 0 0 1 {f2(s * 1.1)},0 V{f2(cy)}",
                 "none", "#D7DADF", s * 0.17) +
            rrect(cx - s * 0.85, cy - s * 0.1, s * 1.7, s * 1.3, s * 0.22, gold, dark, s * 0.07) +
            rrect(cx - s * 0.7, cy - s * 0.02, s * 1.4, s * 0.3, s * 0.12, WHITE, extra='opacity="0.35"') +
            circle(cx, cy + s * 0.45, s * 0.17, dark) +
            rrect(cx - s * 0.07, cy + s * 0.5, s * 0.14, s * 0.35, s * 0.06, dark))


def wrap_lines(x, y, size, lines, fill=BROWN_TEXT, gap=1.45, bold=False, anchor="middle"):
    return "".join(text(x, y + i * size * gap, size, ln, fill, bold=bold, anchor=anchor)
                   for i, ln in enumerate(lines))


def bite_hole(cx, cy, rx, ry, wobble, tooth, grow, fill):
    """One layer of a bite's scalloped hole, grown by `grow`: a centre ellipse with a round tooth
    mark of radius about `tooth` on its edge for each entry of `wobble` (how much it strays)."""
    teeth = len(wobble)
    out = ellipse(cx, cy, rx + grow, ry + grow, fill)
    for k in range(teeth):
        a = 2 * math.pi * k / teeth
        out += circle(cx + (rx - 6) * math.cos(a), cy + (ry - 6) * math.sin(a),
                      tooth + wobble[k] * 0.5 + grow, fill)
    return out


def bite_crumbs(rnd, cx, cy, rx, ry, n, reach, size, fill, stroke):
    """n crumbs around a bite's hole, between reach[0] and reach[1] times its radii out, each
    size[0] to size[1] across."""
    out = ""
    for _ in range(n):
        a = rnd.uniform(0, 2 * math.pi)
        d = rnd.uniform(*reach)
        x, y = cx + d * rx * math.cos(a), cy + d * ry * math.sin(a)
        s = rnd.uniform(*size)
        out += poly([(x - s, y - s * 0.5), (x + s * 0.2, y - s), (x + s, y - s * 0.1),
                     (x + s * 0.3, y + s * 0.8), (x - s * 0.8, y + s * 0.6)], fill, stroke, 2)
    return out


def linear(id_, stops, x2=0, y2=1):
    s = "".join(f'<stop offset="{o}" stop-color="{c}"/>' for o, c in stops)
    return f'<linearGradient id="{id_}" x1="0" y1="0" x2="{x2}" y2="{y2}">{s}</linearGradient>'


def radial(id_, stops):
    s = "".join(f'<stop offset="{o}" stop-color="{c}" stop-opacity="{a}"/>' for o, c, a in stops)
    return f'<radialGradient id="{id_}">{s}</radialGradient>'


def pointing_hand(outline="#5A3418", fill=WHITE):
    """White-glove hand with the index finger pointing straight down, about 90x150, tip at (0, 0)."""
    sw = 5
    return (rrect(-13, -80, 26, 82, 13, fill, outline, sw) +                # index finger
            rrect(-28, -150, 74, 30, 10, "#F5B835", "#B9821A", sw) +        # cuff
            path("M-30,-124 H40 Q52,-124 52,-110 V-76 Q52,-52 30,-50 H-8 Q-30,-50 -30,-72 Z",
                 fill, outline, sw) +                                       # palm
            rrect(10, -70, 22, 34, 11, fill, outline, sw) +                 # curled fingers
            rrect(30, -76, 20, 30, 10, fill, outline, sw) +
            path("M-30,-100 Q-52,-96 -50,-76 Q-46,-62 -26,-70", fill, outline, sw) +  # thumb
            rrect(-8, -74, 14, 6, 3, "#E3DCD3") +
            line(-20, -116, 30, -116, "#E3DCD3", 5))
