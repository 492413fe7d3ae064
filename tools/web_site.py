#!/usr/bin/env python3
"""Turns the browser build's output into the site: stamps one version on it, writes the
service worker with the list of the version's files, and writes precompressed copies beside
the large ones.

    web_site.py --dir build/web --src . [--salt TEXT] [PATTERN...]

PATTERNs (globs relative to --dir) say which of the build's files are the site; the cache
list is made from what they match, so a new package needs only a new pattern. The version is
a hash of the matched files' contents (and --salt, which lets a test make a second version
of the same build). Beside the folder, in DIR.meta/, site.txt lists every file the server may
send (the matched ones, sw.js and their .br and .gz copies), version.txt the version and
patterns.txt the patterns.
"""
import argparse
import glob
import gzip
import hashlib
import json
import os
import subprocess
import sys

# Files the page is made of whose text we stamp: (template in src/platform/web, output).
STAMPED = [("pwa.js", "pwa.js")]
TEMPLATES = [("manifest.webmanifest", "manifest.webmanifest")]
COMPRESSED = {".html", ".js", ".wasm", ".pack", ".webmanifest", ".json"}
MIN_COMPRESS = 1024
BEST_UP_TO = 4 << 20  # brotli's best level takes minutes on the largest package: level 9 there


def sha256(data):
    return hashlib.sha256(data).hexdigest()


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write_if_changed(path, data):
    if os.path.exists(path) and read(path) == data:
        return
    with open(path, "wb") as f:
        f.write(data)


def compress(path):
    """Writes path.br and path.gz unless they are newer than path."""
    made = []
    stamp = os.path.getmtime(path)
    size = os.path.getsize(path)
    br, gz = path + ".br", path + ".gz"
    if not os.path.exists(br) or os.path.getmtime(br) < stamp:
        level = "11" if size <= BEST_UP_TO else "9"
        subprocess.run(["brotli", "-f", "-q", level, "-o", br + ".tmp", path], check=True)
        os.replace(br + ".tmp", br)
    if not os.path.exists(gz) or os.path.getmtime(gz) < stamp:
        with open(gz + ".tmp", "wb") as f:
            f.write(gzip.compress(read(path), compresslevel=9, mtime=0))
        os.replace(gz + ".tmp", gz)
    made += [br, gz]
    return made


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--dir", required=True)
    ap.add_argument("--src", required=True)
    ap.add_argument("--salt", default="")
    ap.add_argument("patterns", nargs="*", help="default: those of the last stamp of --dir")
    a = ap.parse_args()
    site = os.path.abspath(a.dir)
    meta = site + ".meta"
    os.makedirs(meta, exist_ok=True)
    kept = os.path.join(meta, "patterns.txt")
    if a.patterns:
        write_if_changed(kept, ("\n".join(a.patterns) + "\n").encode())
    else:
        a.patterns = read(kept).decode().split()
    web_src = os.path.join(os.path.abspath(a.src), "src", "platform", "web")

    for name, out in TEMPLATES:
        write_if_changed(os.path.join(site, out), read(os.path.join(web_src, name)))

    files = set()
    for pattern in a.patterns:
        for p in glob.glob(os.path.join(site, pattern)):
            rel = os.path.relpath(p, site).replace(os.sep, "/")
            if os.path.isfile(p) and rel != "sw.js" and not rel.endswith((".br", ".gz")):
                files.add(rel)
    for _, out in STAMPED:
        files.add(out)
    files = sorted(files)
    if "index.html" not in files:
        sys.exit("web_site.py: no index.html in " + site)

    # The version: every file as it is before the version is written into it.
    templates = {out: read(os.path.join(web_src, name)) for name, out in STAMPED}
    h = hashlib.sha256(a.salt.encode())
    for rel in files:
        data = templates[rel] if rel in templates else read(os.path.join(site, rel))
        h.update(rel.encode() + b"\0" + sha256(data).encode() + b"\n")
    version = h.hexdigest()[:16]

    for rel, text in templates.items():
        write_if_changed(os.path.join(site, rel), text.replace(b"@VERSION@", version.encode()))

    listed = [{"url": rel, "sha256": sha256(read(os.path.join(site, rel)))} for rel in files]
    sw = read(os.path.join(web_src, "sw.js"))
    sw = sw.replace(b"@VERSION@", version.encode()).replace(
        b"@FILES@", json.dumps(listed, indent=1).encode())
    write_if_changed(os.path.join(site, "sw.js"), sw)

    served = files + ["sw.js"]
    for rel in list(served):
        p = os.path.join(site, rel)
        if os.path.splitext(rel)[1] in COMPRESSED and os.path.getsize(p) >= MIN_COMPRESS:
            served += [os.path.relpath(c, site) for c in compress(p)]
    with open(os.path.join(meta, "site.txt"), "w") as f:  # always: it is the build's stamp
        f.write("\n".join(sorted(served)) + "\n")
    write_if_changed(os.path.join(meta, "version.txt"), (version + "\n").encode())


if __name__ == "__main__":
    main()
