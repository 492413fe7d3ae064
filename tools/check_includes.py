#!/usr/bin/env python3
"""Fails when a runtime file includes a layer above its own, or game code.

The runtime's folders are layers, lowest first (src/platform/README.md draws them). A file may
include its own folder and the folders below it; the engine at the top (src/platform/*.h,
*.cpp) sees every folder, and the back ends (sdl/, web/) sit above the engine. No runtime
file includes game code (core/, shell/, interaction/, recipes/, app/).
"""
import pathlib
import re
import sys

# Lowest first; the two back ends share the top rank and may not include each other.
LAYERS = [["base"], ["scene"], ["time"], ["input"], ["load"], ["render"], ["audio"], ["services"], [""], ["sdl", "web"]]
GAME = ("core/", "shell/", "interaction/", "recipes/", "app/")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def layer_of(rel):
    """The layer of a path under src/platform/ ("" for the engine's own files)."""
    parts = rel.split("/")
    return parts[0] if len(parts) > 1 else ""


def main():
    root = pathlib.Path(__file__).resolve().parent.parent / "src" / "platform"
    rank = {name: i for i, names in enumerate(LAYERS) for name in names}
    faults = []
    for path in sorted(root.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        rel = path.relative_to(root).as_posix()
        own = layer_of(rel)
        if own not in rank:
            faults.append(f"src/platform/{rel}: folder '{own}' is no layer; add it to tools/check_includes.py")
            continue
        for target in INCLUDE.findall(path.read_text(encoding="utf-8")):
            if target.startswith(GAME):
                faults.append(f"src/platform/{rel}: includes game code \"{target}\"")
                continue
            if not target.startswith("platform/"):
                continue
            to = layer_of(target[len("platform/"):])
            if to not in rank:
                faults.append(f"src/platform/{rel}: includes \"{target}\" from no layer")
            elif rank[to] > rank[own] or (rank[to] == rank[own] and to != own):
                where = to or "the engine"
                faults.append(f"src/platform/{rel}: includes \"{target}\", which lies above its own layer "
                              f"({own or 'the engine'} may use only the layers below it, not {where})")
    for f in faults:
        print(f, file=sys.stderr)
    if faults:
        print(f"{len(faults)} include(s) run upward; see src/platform/README.md for the layers", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
