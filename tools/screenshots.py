#!/usr/bin/env python3
"""Renders the README's screenshots with the offscreen renderer.

Usage: tools/screenshots.py [BUILD_DIR]   (default build/default)
Writes docs/screenshots/*.png at 960x540. Stage shots follow the player bot, at moments read
from its own trace, so they stay right when the recipe's timing changes.
"""
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "default")
GAME = os.path.join(BUILD, "cookgame")
OUT = os.path.join(ROOT, "docs", "screenshots")
SIZE = "960x540"
ENV = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")


def run(args):
    subprocess.run([GAME, "--headless", *args], check=True, env=ENV, stdout=subprocess.DEVNULL)


def script(lines):
    f = tempfile.NamedTemporaryFile("w", suffix=".jsonl", delete=False)
    for line in lines:
        f.write(json.dumps(line) + "\n")
    f.close()
    return f.name


def shot(name, at, *args, data=None):
    data = data or tempfile.mkdtemp()
    run(["--data-dir", data, "--screenshot", os.path.join(OUT, name + ".png"), "--at", str(at),
         "--size", SIZE, *args])
    print("wrote", name)


def unlocked_data():
    # A player who has eaten the empanadas: consent given, sound on, honey chilli unlocked.
    d = tempfile.mkdtemp()
    with open(os.path.join(d, "settings.json"), "w") as f:
        json.dump({"IsFirstTime": 1, "Music": 1, "Volume": 1, "PolicyOff": 100, "ConsentSet": 1,
                   "honey": 1}, f)
    return d


def bot_moments(scene):
    d = tempfile.mkdtemp()
    out = subprocess.run([GAME, "--headless", "--scene", str(scene), "--autoplay", "--data-dir", d,
                          "--trace", "-"], check=True, env=ENV, capture_output=True, text=True)
    calls = {}
    for line in out.stdout.splitlines():
        ev = json.loads(line)
        if ev.get("ev") == "call" and ev["method"] not in calls:
            calls[ev["method"]] = ev["t"]
    return calls


def main():
    os.makedirs(OUT, exist_ok=True)
    agree = {"t": 0.5, "tap": "AdsConsent.PolicyButton"}
    shot("consent", 2)
    shot("menu", 5, "--script", script([agree]))
    shot("settings", 6, "--script", script([agree, {"t": 5, "tap": "SettingPopup.set_btn_main"}]))
    shot("loading", 6.8, "--script", script([agree, {"t": 4.5, "tap": "mainmenu.play"}]))
    shot("selection", 11, "--offline", "--script", script([agree, {"t": 4.5, "tap": "mainmenu.play"}]))
    shot("selection_unlocked", 1.2, "--scene", "1", data=unlocked_data())

    m = bot_moments(2)
    moments = {
        "empanadas_filling": m["seq1completed"] - 30,
        "empanadas_stir": m["seq1completed"] - 4,
        "empanadas_transition": m["seq1completed"] + 0.6,
        "empanadas_dough": (m["seq2start"] + m["seq2completed"]) / 2,
        "empanadas_shaping": (m["seq3start"] + m["seq3completed"]) / 2,
        "empanadas_frying": m["fryingdone"] - 2,
        "empanadas_finale": m["Eat"] + 0.9,
    }
    for name, at in moments.items():
        shot(name, round(at, 2), "--scene", "2", "--autoplay")

    m = bot_moments(3)
    moments = {
        "honeychilli_cutting": m["OnCutting"] + 1.3,
        "honeychilli_frying": m["onbtnstove"] + 1.0,
        "honeychilli_serving": m["onfried1"] + 0.6,
        "honeychilli_sauce": m["AddHoney"] + 1.8,
        "honeychilli_stir": m["OnMixing1"] + 2.5,
        "honeychilli_finale": m["final"] + 0.9,
    }
    for name, at in moments.items():
        shot(name, round(at, 2), "--scene", "3", "--autoplay")

    m = bot_moments(5)
    moments = {
        "meat_bowl": m["AddEgg1"] + 1.5,
        "meat_base": m["OnMixing1"] + 2,
        "meat_glaze": m["AddMustard"] + 1.8,
        "meat_finale": m["Eat"] + 0.9,
    }
    for name, at in moments.items():
        shot(name, round(at, 2), "--scene", "5", "--autoplay")


if __name__ == "__main__":
    main()
