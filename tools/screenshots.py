#!/usr/bin/env python3
"""Renders the README's screenshots with the offscreen renderer.

Usage: tools/screenshots.py [BUILD_DIR]   (default build/default)
Writes docs/screenshots/*.png at 960x540. Stage shots follow the player bot, at moments read
from its own trace, so they stay right when the recipe's timing changes; the empanadas follow
its moves made a little slower, so each shot shows the hint of what to do next.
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
    calls = {}  # each method's call times, in order
    for line in out.stdout.splitlines():
        ev = json.loads(line)
        if ev.get("ev") == "call":
            calls.setdefault(ev["method"], []).append(ev["t"])
    return calls


PAUSE = 1.5  # how long the unhurried player looks before each move, so the hints show


def unhurried_player(scene):
    """The bot's moves as a script of a player who waits PAUSE s before each one, and the
    moves of that script in order as (time, name)."""
    d = tempfile.mkdtemp()
    out = subprocess.run([GAME, "--headless", "--scene", str(scene), "--autoplay", "--data-dir", d,
                          "--trace", "-"], check=True, env=ENV, capture_output=True, text=True)
    lines, moves = [], []
    for line in out.stdout.splitlines():
        ev = json.loads(line)
        if ev.get("ev") != "bot" or ev.get("op") not in ("drag", "tap"):
            continue
        if ev.get("target", "").startswith("SettingsCanvas"):
            break  # Next: the shots end on the dish
        t = round(ev["t"] + PAUSE * (len(moves) + 1), 3)
        if ev["op"] == "drag":
            lines.append({"t": t, "drag": ev["item"], "to": ev["to"], "seconds": 0.3})
            moves.append((t, ev["item"]))
        elif "at" in ev:  # a bite on the dish
            lines += [{"t": t, "down": ev["at"]}, {"t": t + 0.05, "up": ev["at"]}]
            moves.append((t, "dish"))
        else:
            lines.append({"t": t, "tap": ev["target"]})
            moves.append((t, ev["target"]))
    return script(lines), moves


def before(moves, name, nth=0, lead=0.25):
    """`lead` s before the nth move on `name` (after it when negative): its hint is up."""
    return [t for t, n in moves if n == name][nth] - lead


def main():
    os.makedirs(OUT, exist_ok=True)
    agree = {"t": 0.5, "tap": "AdsConsent.PolicyButton"}
    shot("consent", 2)
    shot("menu", 5, "--script", script([agree]))
    shot("settings", 6, "--script", script([agree, {"t": 5, "tap": "SettingPopup.set_btn_main"}]))
    shot("loading", 6.8, "--script", script([agree, {"t": 4.5, "tap": "mainmenu.play"}]))
    shot("selection", 11, "--offline", "--script", script([agree, {"t": 4.5, "tap": "mainmenu.play"}]))
    shot("selection_unlocked", 1.2, "--scene", "1", data=unlocked_data())
    # A tap on the still locked egg roll: it shakes and says what to cook first.
    shot("selection_locked", 2.6, "--scene", "1", "--script",
         script([{"t": 2.0, "tap": "selectionmain.select[2]"}]), data=unlocked_data())

    # The empanadas as an unhurried player makes them, each shot with the hint of what to do.
    player, m = unhurried_player(2)
    for name, at in {
        "empanadas_filling": before(m, "col1/mushroom"),
        "empanadas_stir": before(m, "col1/spoon", lead=-2.5),
        "empanadas_knob": before(m, "col1/stoveoff"),
        "empanadas_transition": before(m, "col1/stoveoff", lead=-0.9),
        "empanadas_dough": before(m, "col2/butter/butter2"),
        "empanadas_shaping": before(m, "seq3/empanadas1"),
        "empanadas_frying": before(m, "stove/btnon2"),
        "empanadas_finale": before(m, "dish", nth=3),
        "empanadas_win": before(m, "dish", nth=5, lead=-0.35),
    }.items():
        shot(name, round(at, 2), "--scene", "2", "--script", player)

    # The egg roll the same way: tap hints on the eggs and the omelette, drag hints elsewhere.
    player, m = unhurried_player(4)
    for name, at in {
        "eggroll_eggs": before(m, "col1/plategg/egg1"),
        "eggroll_mixture": before(m, "col1/garlic"),
        "eggroll_ladle": before(m, "col2/mixbowl/spoon22", nth=1),
        "eggroll_flip": before(m, "col2/panStove/mix1"),
        "eggroll_finale": before(m, "dish", nth=3),
    }.items():
        shot(name, round(at, 2), "--scene", "4", "--script", player)

    # The other recipes' stage shots, at moments after the bot's calls:
    # {shot: (call, seconds after[, which call of that name, 0 the first])}.
    recipes = {
        3: {"honeychilli_cutting": ("OnCutting", 1.3), "honeychilli_frying": ("onbtnstove", 1.0),
            "honeychilli_serving": ("onfried1", 0.6), "honeychilli_sauce": ("AddHoney", 1.8),
            "honeychilli_stir": ("OnMixing1", 2.5), "honeychilli_finale": ("final", 0.9)},
        5: {"meat_bowl": ("AddEgg1", 1.5), "meat_base": ("OnMixing1", 2),
            "meat_glaze": ("AddMustard", 1.8),
            # The glaze stage done (its second report; the first opens the bowl): the brush on the loaf.
            "meat_glazing": ("seq2completed", 1.6, 1), "meat_finale": ("Eat", 0.9)},
    }
    for scene, moments in recipes.items():
        m = bot_moments(scene)
        for name, (call, after, *nth) in moments.items():
            at = m[call][nth[0] if nth else 0]
            shot(name, round(at + after, 2), "--scene", str(scene), "--autoplay")


if __name__ == "__main__":
    main()
