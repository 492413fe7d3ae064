"""Scene 4, the egg roll recipe: the egg mixture in the bowl (four eggs, a whisk, eight
ingredients, a spoon), then the pan on the stove (oil, three ladles, the flip, the roll onto the
plate), then the tap-to-eat finale.

Stage groups sit at the origin, unrotated and unscaled, so an item's pos2 is a world and a
local position alike. Two things ride on a parent on purpose: the eggs on their plate (its home
puts the local point (2.36, 1.06) over the bowl, where an egg is cracked) and the ladle in its
bowl (its local point (-3.42, 0.6) brings the scoop over the pan on the stove).
"""
import math

import recipelib as r
import scenelib as s
from recipelib import box, frames_animator, hint, item, layer, particles, plate_item, pour_fx, spr

INDEX = 4
FILE = "eggroll.json"

SEQ1, SEQ2, COL1, COL2 = "seq1", "seq2", "col1", "col2"
PPU = r.PPU

# ---- stage 1: the egg mixture ------------------------------------------------------------

BOWL_POS = (-0.35, -0.95)
BOWL_IN = (-0.35, -0.51)          # the middle of the bowl's opening
BOWL_SURFACE = BOWL_IN[1] + 0.05  # where pours meet the mixture, before the bowl's front wall
CRACK = (2.36, 1.06)              # local to the egg plate: an egg over the bowl
PLATEGG_HOME = (-0.45 - CRACK[0], 0.35 - CRACK[1])
EGG_SPOTS = [(0.6, 0.3), (0.2, 0.34), (-0.2, 0.3), (-0.6, 0.34)]  # egg 0 nearest the bowl
EGG_PX = (96, 116)
# On the eggs (the last one too, whose box is its own), the whisk and the chili.
INDI1_START = (PLATEGG_HOME[0] - 0.5, PLATEGG_HOME[1] + 0.6)


def egg_tap_box(n):
    """The box of egg n: it spans every egg still waiting, as the stage gives the next one."""
    w, h = EGG_PX[0] / PPU, EGG_PX[1] / PPU
    ox, oy = EGG_SPOTS[n]
    xs = [x - ox for x, _ in EGG_SPOTS[n:]]
    ys = [y - oy for _, y in EGG_SPOTS[n:]]
    x0, x1 = min(xs) - w / 2, max(xs) + w / 2
    y0, y1 = min(ys) - h / 2, max(ys) + h / 2
    return box(x1 - x0, y1 - y0, False, ((x0 + x1) / 2, (y0 + y1) / 2))


def egg(n, stage, indi):
    crack = {"enabled": False, "clip": 0, "clips": [{
        "name": "crack", "length": 0.6, "loop": False,
        "frames": ["egg", "egg_crack_1", "egg_crack_2"],
        "rotation": [[0, 0], [0.25, -12], [0.45, 6], [0.6, 0]],
        "events": [[0.6, "animend"]]}]}
    return s.obj("egg%d" % n, position=EGG_SPOTS[n], sprite=spr("egg", *EGG_PX, order=24 - n),
                 shape=egg_tap_box(n) if n == 0 else None, animator=crack,
                 components=[s.component("onEgg", {"part": stage}),
                             r.turnoff(stage, indi, "EggStart", empl=True)],
                 children=[s.obj("yolk", position=(0, -0.1), active=False,
                                 sprite=spr("yolk_drop", 80, 90, order=26))])


def bowl_prop():
    """The mixing bowl; everything the first stage puts in grows in bowl/fill."""
    inside = (BOWL_IN[0] - BOWL_POS[0], BOWL_IN[1] - BOWL_POS[1])
    yolk_spots = [(-0.45, 0.02), (0.4, 0.06), (-0.05, -0.14), (0.1, 0.2)]
    yolks = s.obj("layer", children=[
        s.obj("eggpos%d" % k, position=p, active=False, sprite=spr("yolk_bowl_%d" % k, 150, 100, order=2 + k))
        for k, p in enumerate(yolk_spots)])
    ripple = s.obj("ripple", sprite=spr("egg_ripple_1", 380, 200, order=7),
                   animator=frames_animator(["egg_ripple_1", "egg_ripple_2"], 0.8, enabled=True))
    fill = s.obj("fill", position=inside, children=[
        yolks,
        s.obj("mixlayer", active=False, sprite=spr("egg_mix", 380, 200, order=6), children=[ripple]),
    ] + [layer("l_" + name, image, (0, 0), 380, 200, order=8 + i)
         for i, (name, image) in enumerate(BITS)] + [
        s.obj("mixlayerup", active=False, sprite=spr("egg_swirl_1", 380, 200, order=20),
              animator=frames_animator(["egg_swirl_1", "egg_swirl_2"], 0.4, enabled=True)),
        s.obj("mixlayer2", active=False, sprite=spr("egg_mix_full", 380, 200, order=18)),
        s.obj("mixlayerup2", active=False, sprite=spr("egg_swirl_2", 380, 200, order=21),
              animator=frames_animator(["egg_swirl_2", "egg_swirl_1"], 0.4, enabled=True)),
        s.obj("layer2", active=False, sprite=spr("egg_mix_final", 380, 200, order=19)),
    ])
    return s.obj("bowl", position=BOWL_POS, tag="plate", sprite=spr("bowl", 560, 380, "table", 0),
                 shape=box(2.8, 1.4, True, (0, 0.3)), children=[fill])


# (item, entry method, image, home, start side, hint, pour colour)
BITS = [("capsicum", "bits_capsicum"), ("chili", "bits_chili"), ("onion", "bits_onion"),
        ("garlic", "bits_garlic"), ("salt", "specks_salt"), ("pepper", "specks_pepper"),
        ("herb", "bits_herb"), ("flakes", "specks_flakes")]
RIGHT_SPOUT, LEFT_SPOUT = (0.3, -0.05), (-0.95, -0.05)
SHAKER_R, SHAKER_L = (0.5, -0.05), (-1.27, -0.05)
GROUP1 = [
    ("capsicum", "AddCap", "food_capsicum", (3.05, -1.45), 12, "indication2", (0.4, 0.75, 0.25, 1), RIGHT_SPOUT),
    ("chili", "AddChilli", "food_chili", (-3.3, 0.15), -12, "indication1", (0.85, 0.2, 0.15, 1), LEFT_SPOUT),
    ("onion", "AddOnion", "food_onion", (3.6, -0.3), 12, "indication2", (0.86, 0.64, 0.84, 1), RIGHT_SPOUT),
    ("garlic", "AddGarlic", "food_garlic", (-4.45, -0.75), -12, "indication1", (1, 0.97, 0.88, 1), LEFT_SPOUT),
]
GROUP2 = [
    ("salt", "AddSalt", "shaker_salt", (3.3, 0.05), 12, "indiR", (1, 1, 1, 1), SHAKER_R),
    ("pepper", "AddPepper", "shaker_pepper", (2.25, -0.55), 12, "indiR", (0.15, 0.15, 0.15, 1), SHAKER_R),
    ("herb", "AddHerb", "jar_herb", (-3.5, -0.1), -12, "indiL", (0.42, 0.75, 0.29, 1), SHAKER_L),
    ("flakes", "AddFlake", "jar_flakes", (-2.4, -0.65), -12, "indiL", (0.88, 0.33, 0.18, 1), SHAKER_L),
]
SPOON_ROT = 200  # the working end down and towards the bowl
STIR_AT = (-0.88, 0.0)  # where both mixes hold the spoon


def stir_animator(period=0.6, rx=0.22, ry=0.1):
    """Round and round the bowl. The keys are absolute, and the animator runs only while the
    stage holds the spoon at STIR_AT, so the circle starts and ends there."""
    keys = [[period * k / 8, STIR_AT[0] - rx + rx * math.cos(2 * math.pi * k / 8),
             STIR_AT[1] + ry * math.sin(2 * math.pi * k / 8), 0] for k in range(9)]
    return {"enabled": False, "clip": 0, "clips": [{"name": "stir", "length": period, "loop": True,
                                                     "position": keys}]}


def stage1():
    col, st = COL1, SEQ1
    items, fx = [], []
    for name, entry, image, home, start, hint_name, color, spout in GROUP1 + GROUP2:
        indi1, indi2 = col + "/" + hint_name, col + "/bowlhint"
        if image.startswith("food_"):
            items.append(plate_item(name, image, home, start, entry, st, indi1, indi2))
            kind = "bits"
        else:
            items.append(item(name, image, 110, 220, home, start, entry, st, indi1, indi2))
            kind = "specks"
        fx.append(pour_fx("fx_" + name, spout, color, kind, land=BOWL_SURFACE))
    h1 = col + "/indication1"
    plategg = s.obj("plategg", position=(-12, PLATEGG_HOME[1]), sprite=spr("plate", 280, 114, order=10),
                    components=[s.component("dragmain", {"indi1": h1, "indi2": h1,
                                                         "pos2": list(PLATEGG_HOME) + [0]})],
                    children=[egg(n, st, h1) for n in range(4)])
    whisk = item("spoon", "whisk", 110, 352, (INDI1_START[0] - 0.15, INDI1_START[1] + 0.15), -12,
                 "OnMixing1", st, h1, col + "/bowlhint", rotation=SPOON_ROT, animator=stir_animator())
    spoon2 = item("spoon2", "spoon", 104, 352, (-3.65, 0.25), -12, "mix2", st, h1, col + "/bowlhint",
                  rotation=SPOON_ROT, animator=stir_animator(0.7))
    sparkle = dict(angle=90, spread=360, speed=(0.1, 0.5), gravity=0, size=(0.25, 0.05), rate=14,
                   area=(2.2, 0.7), order=40, active=False)
    group = s.obj(col, children=[plategg] + items + fx + [
        whisk, spoon2,
        particles("shine", BOWL_IN, "particle_sparkle", (1, 1, 0.8, 1), **sparkle),
        particles("shine2", BOWL_IN, "particle_sparkle", (1, 0.95, 0.7, 1), **sparkle),
        *r.tap_or_drag_hint("indication1", INDI1_START, col,
                            [col + "/plategg/egg%d" % n for n in range(4)], follow=True),
        # On the capsicum's left half: its hand then stays clear of the onion behind.
        hint("indication2", (GROUP1[0][3][0] - 0.4, GROUP1[0][3][1] + 0.15)),
        hint("indiL", (GROUP2[2][3][0], GROUP2[2][3][1] + 0.2)),
        hint("indiR", (GROUP2[0][3][0], GROUP2[0][3][1] + 0.2)),
        hint("bowlhint", (BOWL_IN[0], 0.9), image="hint_arrow"),
    ])
    fill = "bowl/fill/"
    stage = s.obj(st, children=[s.obj("indisound")], components=[s.component("eggPart1", {
        "shine": col + "/shine", "shine2": col + "/shine2",
        "particles": [col + "/fx_" + b[0] for b in BITS],
        "layer3": [fill + "l_" + b[0] for b in BITS] + [fill + "mixlayer/ripple"],
        "eggs": [col + "/plategg/egg%d" % n for n in range(4)],
        "yolk": [col + "/plategg/egg%d/yolk" % n for n in range(4)],
        "eggpos": [fill + "layer/eggpos%d" % n for n in range(4)],
        "plategg": col + "/plategg",
        **{name: col + "/" + name for name, *_ in GROUP1 + GROUP2},
        "mixlayer": fill + "mixlayer", "layer": fill + "layer", "mixlayerup": fill + "mixlayerup",
        "mixlayer2": fill + "mixlayer2", "layer2": fill + "layer2", "mixlayerup2": fill + "mixlayerup2",
        "indication1": h1, "indication2": col + "/indication2",
        "indiL": col + "/indiL", "indiR": col + "/indiR",
        "spoon": col + "/spoon", "indisound": st + "/indisound", "spoon2": col + "/spoon2",
    })])
    return group, stage


# ---- stage 2: pan, flip and roll ---------------------------------------------------------

STOVE_POS = (-0.3, -1.45)
PAN_STOVE = (-1.6, -0.55)
PAN_PX = (520, 295)
PAN_IN = (PAN_STOVE[0] + 0.27, PAN_STOVE[1] + 0.03)
PAN_HOME = (3.9, -0.3)
KNOB = r.KNOB  # where the knob's slide ends, so it stays put when lit
BOWL2_HOME_X, BOWL2_Y = 3.4, -0.6
LADLE_PX = (480, 290)
SCOOP = ((50 - 240) / PPU, -(240 - 145) / PPU)       # the scoop, from the ladle's middle
LADLE_HOME = (-SCOOP[0], 0.31 - SCOOP[1])              # scoop in the mixture, in the bowl
PLATE_Y = -1.55


def ladle_outline():
    """The scoop and the handle as one convex outline, local to the ladle."""
    sx, sy = SCOOP
    hx, hy = (460 - 240) / PPU, -(30 - 145) / PPU
    return [[sx - 0.32, sy - 0.3], [sx + 0.34, sy - 0.3], [hx + 0.12, hy - 0.05], [hx - 0.05, hy + 0.14],
            [sx - 0.32, sy + 0.12]]


def stove_prop():
    return s.obj("stove", active=False, children=[
        s.obj("body", position=STOVE_POS, tag="stove", sprite=spr("stove", 900, 420, "Background", 5),
              shape=box(2.3, 1.3, True, (-1.14, 0.35))),
        r.flame("fire", x=PAN_IN[0])])


def stage2():
    col, st = COL2, SEQ2
    h1, h2, hi = col + "/indication1", col + "/indication2", col + "/indication"
    panhint = col + "/panhint"
    pan = s.obj("pan", position=PAN_HOME, sprite=spr("pan", *PAN_PX, "table", 1),
                shape=box(2.6, 1.5, False, (0.25, 0)), components=[
                    s.component("dragmain", {"indi1": h2, "indi2": col + "/stovehint",
                                             "pos2": list(PAN_HOME) + [0]}),
                    s.component("meatcol", {"sequnce": st, "forcollision": "stove", "function": "OnPan"})])
    in_pan = (PAN_IN[0] - PAN_STOVE[0], PAN_IN[1] - PAN_STOVE[1])
    pan_stove = s.obj("panStove", position=PAN_STOVE, active=False, tag="pan",
                      sprite=spr("pan", *PAN_PX, "table", 1), shape=box(2.6, 1.5, True, (0.25, 0)),
                      children=[
                          layer("oilpan", "layer_oil", in_pan, 400, 220, order=2),
                          s.obj("oil_layer", position=in_pan, scale=0.98,
                                sprite=spr("layer_oil", 400, 220, order=3, color=[1, 1, 1, 0]),
                                animator=r.shimmer_animator()),
                          s.obj("mix1", position=in_pan, scale=0.0, sprite=spr("omelette_raw", 400, 220, order=4),
                                shape=box(2.2, 1.2), components=[r.turnoff(st, hi, "Flip", empl=True)],
                                children=[s.obj("bubbles", sprite=spr("egg_ripple_1", 380, 200, order=5),
                                                animator=frames_animator(["egg_ripple_1", "egg_ripple_2"], 0.5,
                                                                         enabled=True))]),
                      ])
    flipon = s.obj("flipon", position=PAN_IN, active=False, sprite=spr("omelette_flipped", 400, 220, order=6),
                   shape=box(2.0, 1.1), components=[
                       s.component("dragmain", {"indi1": hi, "indi2": col + "/platehint",
                                                "pos2": list(PAN_IN) + [0]}),
                       s.component("forcol", {"sequnce": st, "function": "AddRoll"})])
    oil = item("oil", "bottle_oil", 140, 360, (-4.3, 1.05), -12, None, st, h1, panhint,
               animator=r.pulse_animator("scale", 0.04, 0.4))
    oil["components"].append(s.component("meatcol", {"sequnce": st, "forcollision": "pan", "function": "AddOil"}))
    load = s.obj("spoonmix", position=(SCOOP[0], SCOOP[1] + 0.06), active=False,
                 sprite=spr("ladle_load", 110, 50, order=31),
                 animator={"enabled": False, "clip": 0, "clips": [{
                     "name": "slosh", "length": 0.6, "loop": True,
                     "scale": [[0, 1], [0.3, 1.08], [0.6, 1]]}]})
    ladle = s.obj("spoon22", position=LADLE_HOME, sprite=spr("ladle", *LADLE_PX, order=30),
                  shape={"polygon": ladle_outline(), "enabled": False}, children=[load], components=[
                      s.component("knifedrag", {"indi1": h2, "indi2": panhint, "mixB": col + "/mixbowl/mix2",
                                                "IsPoon": True, "x": 0, "pos2": list(LADLE_HOME) + [0]}),
                      s.component("meatcol", {"sequnce": st, "forcollision": "pan", "function": "AddMixture"})])
    bowl = s.obj("mixbowl", position=(16, BOWL2_Y), active=False, sprite=spr("bowl", 400, 271, "table", 0),
                 children=[s.obj("mix2", position=(0, 0.31), active=False,
                                 sprite=spr("egg_mix_final", 290, 150, order=2)), ladle])
    plate = s.obj("plate", position=(12, PLATE_Y), tag="plate", sprite=spr("plate", 320, 130, order=2),
                  shape=box(1.9, 0.75, True), children=[
                      s.obj("fliplate", position=(0, 0.2), active=False, sprite=spr("egg_roll", 300, 130, order=4))])
    knob = s.obj("btnOn", position=KNOB, sprite=spr("stove_knob", 75, 75, "Default", 30), shape=box(0.55, 0.55),
                 components=[r.turnoff(st, col + "/indi", "finish", obj=col + "/btnOn")])
    group = s.obj(col, active=False, children=[
        pan, pan_stove, flipon, oil, bowl, plate, knob,
        pour_fx("fx_oil", (-1.9, 0.35), (1, 0.85, 0.3, 1), "liquid", land=PAN_IN[1] + 0.05),
        hint("indication1", (-4.15, 2.0)),
        hint("indication2", (PAN_HOME[0], PAN_HOME[1] + 0.3)),
        *r.tap_or_drag_hint("indication", (PAN_IN[0] + 0.2, PAN_IN[1] + 0.1), col,
                            [col + "/panStove/mix1"]),
        r.tap_hint("indi", KNOB),
        hint("panhint", (PAN_IN[0], 1.0), image="hint_arrow"),
        hint("stovehint", (PAN_IN[0], 1.0), image="hint_arrow"),
        hint("platehint", (3.8, -0.3), image="hint_arrow"),
    ])
    stage = s.obj(st, active=False, children=[s.obj("indisound")], components=[s.component("eggPart2", {
        "fire": "stove/fire", "oilparti": col + "/fx_oil", "pan": col + "/pan", "bowl": col + "/mixbowl",
        "panStove": col + "/panStove", "spoon": col + "/mixbowl/spoon22",
        "spoonmix": col + "/mixbowl/spoon22/spoonmix", "mix1": col + "/panStove/mix1", "oil": col + "/oil",
        "oil_layer": col + "/panStove/oil_layer", "oilpan": col + "/panStove/oilpan",
        "mix2": col + "/mixbowl/mix2", "plate": col + "/plate", "flipon": col + "/flipon",
        "fliplate": col + "/plate/fliplate", "indication1": h1, "indication2": h2, "indi": col + "/indi",
        "btnOn": col + "/btnOn", "indication": hi, "indisound": st + "/indisound",
    })])
    return group, stage


# ---- the finale and the scene ------------------------------------------------------------

DISH_Y = -1.4  # the dish sized to the bite rectangle -1.3 < x < 1.3, -1.9 < y < -1.0
DISH_PX = (416, 208)


def build():
    col1, seq1 = stage1()
    col2, seq2 = stage2()
    dish = s.obj("taptoeat", position=(12, DISH_Y), sprite=spr("dish_eggroll", *DISH_PX, order=5))
    world = [r.kitchen(), stove_prop(), bowl_prop(), seq1, seq2, col1, col2, dish,
             r.tap_to_eat("taptext", (0, 0.35), dish_pos=(0, DISH_Y)), r.bite_template("bite_eggroll"),
             r.win_particles(), r.cheer((0, DISH_Y), DISH_PX)]
    seq = s.component("sproutmain", {
        "img": "img", "next": "SettingsCanvas/next_btn", "taptext": "taptext", "bite": "bite",
        "parti": "parti", "seq1": SEQ1, "seq2": SEQ2, "col1": COL1, "col2": COL2,
        "stove": "stove", "bowl": "bowl", "taptoeat": "taptoeat",
        "dish": "taptoeat", "cheer": "cheer",
    })
    return s.make_scene(world=world, ui=[r.transition_overlay()], camera_components=[seq])


if __name__ == "__main__":
    print(s.write_scene(FILE, build()))
