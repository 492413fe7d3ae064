#!/usr/bin/env python3
"""Splits the browser build's assets into packages the page fetches one at a time: the shell
(every scene file, the art the menu, the recipe selection, the loading screen and the
always-present services draw, and the sounds they play), the menu's music and the pictures only the recipe
selection draws (both fetched once the menu's first frame is up: the menu's arming and the
loading screen before the selection cover them), the adverts' pictures, the kitchen (what two or more recipes share, and the
cooking sounds) and one package per recipe scene. What a scene needs is read from its JSON: any string in it that names a catalogue image.
The few pictures and sounds named only in code are listed below; every scene holds the whole
sound bank, so which sounds the shell plays is said here.

    web_packages.py --assets build/web/assets --out build/web/packages --scenes 2,3,4,5 \
        --menu-scenes 0,1 --selection-scene 1

A recipe scene needs the kitchen and its own package, nothing of another recipe. Writes
OUT/NAME.pack (the files end to end) and OUT/manifest.js, which tells the page each package's
files, where they sit in it and how many bytes it has, and which packages each scene of the
build list needs. The shell also carries catalogue.txt, the list of every asset file, so the
game knows every image and sound before its package has arrived.
"""
import argparse
import hashlib
import json
import os
import re
import sys

# Named in code, drawn by the always-present services: the advert overlay, the rate prompt,
# the particles' default dot.
SHELL_CODE_IMAGES = ["btn_ad_close", "btn_later", "btn_rate_now", "panel_rate", "particle_dot"]
# The adverts' pictures (the plain ones named by the advert service, the house ones by the
# recipe book): they come after the menu, and an advert shows once its picture is here.
ADVERT_PATTERN = re.compile(r"^ad_(banner|interstitial)(_|$)")
# The menu's music plays once it is here: fetched as soon as the game runs, not waited for.
MUSIC = "music"
# Played by the menu, the selection and the settings panel (and the menu's music).
SHELL_CLIPS = ["buttonClick", "select", "locked", "unlocked", "music"]
ADVERTS = "adverts"
SELECTION = "selection"
KITCHEN = "kitchen"
SHELL = "shell"
MENU = "menu"
LAZY = "lazy"
CATALOGUE = "catalogue.txt"


def strings(node, out):
    if isinstance(node, str):
        out.add(node)
    elif isinstance(node, dict):
        for v in node.values():
            strings(v, out)
    elif isinstance(node, list):
        for v in node:
            strings(v, out)


def read_json(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def catalogue(assets):
    """Image name -> path below assets/, clip name -> path below assets/."""
    images, clips = {}, {}
    for root, _, files in os.walk(os.path.join(assets, "art")):
        for f in files:
            if f.endswith(".png"):
                rel = os.path.relpath(os.path.join(root, f), assets).replace(os.sep, "/")
                images[f[:-4]] = rel
    sounds = os.path.join(assets, "sounds")
    for f in os.listdir(sounds) if os.path.isdir(sounds) else []:
        stem, ext = os.path.splitext(f)
        if ext in (".ogg", ".wav"):
            clips[stem] = "sounds/" + f
    return images, clips


def plan(assets, recipe_scenes, menu_scenes, selection_scene=None):
    """Package name -> sorted paths below assets/, build index -> the packages it needs, picture
    -> its group, and every asset file."""
    images, clips = catalogue(assets)
    build = read_json(os.path.join(assets, "scenes", "build.json"))
    needs = {}
    for key, scene in build.items():
        found = set()
        strings(read_json(os.path.join(assets, "scenes", scene)), found)
        needs[int(key)] = found
    for name in SHELL_CODE_IMAGES + SHELL_CLIPS:
        if name not in images and name not in clips:
            sys.exit(f"web_packages.py: {name}, named in code, is not in the catalogue")

    shell = {images[n] for n in SHELL_CODE_IMAGES} | {clips[n] for n in SHELL_CLIPS if n != MUSIC}
    shell |= {"scenes/" + s for s in build.values()} | {"scenes/build.json", "art_sizes.txt"}
    adverts = {p for n, p in images.items() if ADVERT_PATTERN.match(n)}
    for index, found in needs.items():
        if index not in recipe_scenes:
            shell |= {images[n] for n in found if n in images}
    shell -= adverts
    # What only the selection draws waits for it behind the menu's first frame.
    selection = set()
    if selection_scene is not None:
        selection = {images[n] for n in needs[selection_scene] if n in images} & shell
        for index, found in needs.items():
            if index != selection_scene:
                selection -= {images[n] for n in found if n in images}
        selection -= {images[n] for n in SHELL_CODE_IMAGES}
        shell -= selection
    owners = {}
    for index in recipe_scenes:
        for n in needs[index]:
            if n in images and images[n] not in shell and images[n] not in adverts:
                owners.setdefault(images[n], set()).add(index)
    kitchen = {p for p, who in owners.items() if len(who) > 1} | (set(clips.values()) - shell - {clips[MUSIC]})

    # In the order the background fetches them: what a recipe needs first, the adverts last.
    packages = {SHELL: sorted(shell), MUSIC: [clips[MUSIC]]}
    scenes = {}
    if selection:
        packages[SELECTION] = sorted(selection)
        scenes[selection_scene] = [SELECTION]
    packages[KITCHEN] = sorted(kitchen)
    for index in sorted(recipe_scenes):
        name = os.path.splitext(build[str(index)])[0]
        packages[name] = sorted(p for p, who in owners.items() if who == {index})
        scenes[index] = [KITCHEN, name]
    packages[ADVERTS] = sorted(adverts)
    # What no scene names still ships, with the shell: the catalogue lists it.
    placed = set().union(*map(set, packages.values()))
    packages[SHELL] = sorted(set(packages[SHELL]) | (set(images.values()) - placed))

    # Which pictures stay on the GPU when. A package's pictures are one group, but the shell's
    # that only the menu and the selection draw are a group of their own ("menu"), left out
    # while a recipe plays, as are the selection's own; the adverts' are shown one at a time and made when first shown.
    menu_only = set()
    for index in menu_scenes:
        menu_only |= {images[n] for n in needs[index] if n in images and images[n] in packages[SHELL]}
    for index, found in needs.items():
        if index not in menu_scenes:
            menu_only -= {images[n] for n in found if n in images}
    menu_only -= {images[n] for n in SHELL_CODE_IMAGES}
    groups = {}
    for name, files in packages.items():
        for rel in files:
            if rel.startswith("art/"):
                groups[rel] = MENU if rel in menu_only else LAZY if name == ADVERTS else name
    check(packages, scenes, groups, needs, images, menu_scenes)
    return packages, scenes, groups, menu_scenes_groups(scenes, menu_scenes),  sorted(images.values()) + sorted(clips.values())


def menu_scenes_groups(scenes, menu_scenes):
    """Each scene's groups beyond the shell's: its packages', and the menu's for the menu scenes."""
    out = {k: list(v) for k, v in scenes.items()}
    for k in menu_scenes:
        out[k] = [MENU] + out.get(k, [])
    return out


def check(packages, scenes, groups, needs, images, menu_scenes):
    """Every picture a scene names is in a package it waits for, on pages it keeps: a scene that
    drew nothing where a picture should be would be the only sign otherwise."""
    where = {rel: name for name, files in packages.items() for rel in files}
    for index, found in needs.items():
        fetched = {SHELL} | set(scenes.get(index, []))
        kept = {SHELL, LAZY} | set(scenes.get(index, [])) | ({MENU} if index in menu_scenes else set())
        for n in sorted(found):
            rel = images.get(n)
            if not rel:
                continue
            if where.get(rel) not in fetched and groups.get(rel) != LAZY:
                sys.exit(f"web_packages.py: scene {index} draws {n}, which is in {where.get(rel)}, not fetched for it")
            if groups.get(rel) not in kept:
                sys.exit(f"web_packages.py: scene {index} draws {n}, whose pages ({groups.get(rel)}) it lets go")


def write_if_changed(path, data):
    if os.path.exists(path):
        with open(path, "rb") as f:
            if f.read() == data:
                return
    with open(path + ".tmp", "wb") as f:
        f.write(data)
    os.replace(path + ".tmp", path)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--assets", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--scenes", required=True, help="build indices of the recipe scenes, comma-separated")
    ap.add_argument("--menu-scenes", required=True, help="build indices of the menu and the selection")
    ap.add_argument("--selection-scene", type=int, help="build index of the selection: its own pictures come after the menu")
    a = ap.parse_args()
    recipe_scenes = {int(s) for s in a.scenes.split(",") if s}
    menu_scenes = {int(s) for s in a.menu_scenes.split(",") if s}
    packages, scenes, groups, scene_groups, every_file = plan(a.assets, recipe_scenes, menu_scenes, a.selection_scene)
    os.makedirs(a.out, exist_ok=True)

    # A scene's packages must be here before it starts; its groups are the pictures it draws
    # beyond the shell's.
    needs = {str(k): {"packages": scenes.get(k, []), "groups": g} for k, g in scene_groups.items()}
    manifest = {"shell": SHELL, "lazy": LAZY, "packages": [], "scenes": needs}
    for name, files in packages.items():
        blob, index = bytearray(), []
        if name == SHELL:
            listed = ("\n".join(every_file) + "\n").encode()
            index.append(["/assets/" + CATALOGUE, 0, len(listed)])
            blob += listed
        for rel in files:
            with open(os.path.join(a.assets, rel), "rb") as f:
                data = f.read()
            entry = ["/assets/" + rel, len(blob), len(data)]
            if rel in groups:
                entry.append(groups[rel])
            index.append(entry)
            blob += data
        write_if_changed(os.path.join(a.out, name + ".pack"), bytes(blob))
        manifest["packages"].append({"name": name, "url": "pk/" + name + ".pack", "bytes": len(blob),
                                     "early": name in (MUSIC, SELECTION),
                                     "sha256": hashlib.sha256(blob).hexdigest()[:16], "files": index})
    for stale in os.listdir(a.out):
        if stale.endswith(".pack") and stale[:-5] not in packages:
            os.remove(os.path.join(a.out, stale))
    js = "// Made by tools/web_packages.py: the asset packages of this build.\n" \
         "Module.cookPackageList = " + json.dumps(manifest, separators=(",", ":")) + ";\n"
    write_if_changed(os.path.join(a.out, "manifest.js"), js.encode())


if __name__ == "__main__":
    main()
