#!/usr/bin/env python3
"""Renders every sprite and lays them out on one preview sheet.

Usage: python3 tools/art/contact_sheet.py OUT.png [FOLDER ...]   (FOLDER under assets/art)
"""
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def main(argv):
    out = argv[1] if len(argv) > 1 else "/tmp/contact.png"
    folders = argv[2:] or ["ui", "kitchen"]
    tmp = tempfile.mkdtemp()
    cell, cols, pad = 300, 6, 30
    items = []
    for folder in folders:
        base = os.path.join(ROOT, "assets", "art", folder)
        for dirpath, _, files in os.walk(base):
            for f in sorted(files):
                if f.endswith(".svg"):
                    src = os.path.join(dirpath, f)
                    png = os.path.join(tmp, f[:-4] + ".png")
                    subprocess.run(["rsvg-convert", "-o", png, src], check=True)
                    head = open(src).read(300)
                    w = int(re.search(r'width="(\d+)"', head).group(1))
                    h = int(re.search(r'height="(\d+)"', head).group(1))
                    items.append((f[:-4], png, w, h))
    rows = (len(items) + cols - 1) // cols
    W, H = cols * cell, rows * (cell + pad)
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
             f'width="{W}" height="{H}"><defs><pattern id="c" width="20" height="20" '
             f'patternUnits="userSpaceOnUse"><rect width="20" height="20" fill="#888"/>'
             f'<rect width="10" height="10" fill="#999"/><rect x="10" y="10" width="10" height="10" '
             f'fill="#999"/></pattern></defs><rect width="{W}" height="{H}" fill="url(#c)"/>']
    for k, (name, png, w, h) in enumerate(items):
        x, y = (k % cols) * cell, (k // cols) * (cell + pad)
        s = min((cell - 10) / w, (cell - 10) / h)
        parts.append(f'<image x="{x + (cell - w * s) / 2}" y="{y + (cell - h * s) / 2}" '
                     f'width="{w * s}" height="{h * s}" xlink:href="file://{png}"/>')
        parts.append(f'<text x="{x + cell / 2}" y="{y + cell + 22}" font-family="DejaVu Sans" '
                     f'font-size="18" text-anchor="middle" fill="#000">{name} {w}x{h}</text>')
    parts.append("</svg>")
    sheet = os.path.join(tmp, "sheet.svg")
    with open(sheet, "w") as f:
        f.write("".join(parts))
    subprocess.run(["rsvg-convert", "-o", out, sheet], check=True)
    print(out)


if __name__ == "__main__":
    main(sys.argv)
