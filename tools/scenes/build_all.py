#!/usr/bin/env python3
"""Regenerates every scene of tools/scenes (each script with INDEX, FILE and build()) and
the build list assets/scenes/build.json. Entries of the build list whose script is not here
are kept as they are."""
import glob
import importlib
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import scenelib  # noqa: E402


def main():
    build_path = os.path.join(scenelib.SCENE_DIR, "build.json")
    build = {}
    if os.path.exists(build_path):
        with open(build_path) as f:
            build = json.load(f)
    for path in sorted(glob.glob(os.path.join(HERE, "*.py"))):
        name = os.path.splitext(os.path.basename(path))[0]
        if name in ("scenelib", "build_all"):
            continue
        mod = importlib.import_module(name)
        if not all(hasattr(mod, a) for a in ("INDEX", "FILE", "build")):
            continue
        print(scenelib.write_scene(mod.FILE, mod.build()))
        build[str(mod.INDEX)] = mod.FILE
    ordered = dict(sorted(build.items(), key=lambda kv: int(kv[0])))
    with open(build_path, "w") as f:
        json.dump(ordered, f, indent=1)
        f.write("\n")
    print(build_path)


if __name__ == "__main__":
    main()
