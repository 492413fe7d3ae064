#!/usr/bin/env python3
"""The home-screen icons of the browser build, drawn from the game's own title art.

The steaming pot of the title logo on the kitchen's warm colours: a rounded tile for
launchers that show icons as they are, and a full-bleed square whose pot stays inside the
central circle that maskable icons are cut to.

    make_icons.py OUT_DIR   writes icon-192.png, icon-512.png and icon-maskable-512.png
"""
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
LOGO = os.path.join(ROOT, "assets", "art", "ui", "title_logo.svg")
POT = "0 36 260 260"  # the part of the logo the pot and its steam fill
BACK, GLOW, RIM = "#F5B835", "#FFF4DE", "#1C120D"


def pot(x, y, size):
    """The logo nested at (x, y), scaled so the pot fills a size-by-size square."""
    with open(LOGO) as f:
        text = f.read()
    inner = re.sub(r"^<svg[^>]*>", "", text.strip()).removesuffix("</svg>")
    return (f'<svg x="{x}" y="{y}" width="{size}" height="{size}" viewBox="{POT}" '
            f'preserveAspectRatio="xMidYMid meet">{inner}</svg>')


def tile(maskable):
    s = 512
    glow = (f'<defs><radialGradient id="g" cx="50%" cy="45%" r="60%"><stop offset="0" stop-color="{GLOW}"/>'
            f'<stop offset="1" stop-color="{BACK}"/></radialGradient></defs>')
    if maskable:
        # Launchers may cut anything outside the circle of 40% radius: the pot stays in it.
        back = f'<rect width="{s}" height="{s}" fill="url(#g)"/>'
        art = pot(s * 0.2, s * 0.18, s * 0.6)
    else:
        back = (f'<rect x="16" y="16" width="{s - 32}" height="{s - 32}" rx="96" fill="url(#g)" '
                f'stroke="{RIM}" stroke-width="12"/>')
        art = pot(s * 0.1, s * 0.08, s * 0.8)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{s}" height="{s}" viewBox="0 0 {s} {s}">'
            f'{glow}{back}{art}</svg>\n')


def render(svg_text, size, out):
    """Rasterized, quantized and deflated again like the game's art (cmake/assets.cmake), but
    with 256 colours: the tile is one wide soft glow, where 128 shows rings. The steps between
    stay out of the site's folder."""
    with tempfile.TemporaryDirectory() as tmp:
        raw, quantized = os.path.join(tmp, "full.png"), os.path.join(tmp, "quantized.png")
        subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", raw],
                       input=svg_text.encode(), check=True)
        subprocess.run(["pngquant", "--force", "--strip", "--nofs", "--output", quantized, "256", raw],
                       check=True)
        subprocess.run(["zopflipng", "-y", "--filters=0", "--iterations=1", quantized, out],
                       check=True, stdout=subprocess.DEVNULL)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    render(tile(False), 192, os.path.join(out, "icon-192.png"))
    render(tile(False), 512, os.path.join(out, "icon-512.png"))
    render(tile(True), 512, os.path.join(out, "icon-maskable-512.png"))


if __name__ == "__main__":
    main()
