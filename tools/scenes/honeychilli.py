"""Scene 3, the honey chilli recipe: the chicken cut on the board and fried (stage 1), the
sauce cooked in the pan with the fried pieces tipped in (stage 2), then the tap-to-eat finale.

Stage groups and stage objects sit at the origin, unrotated and unscaled, so an item's pos2
means the same as a world and as a local position. Items wait off the counter (|x| >= 12) and
slide to their homes on it. Stage 1 begins on the bare counter: its stove (pan, flame, knobs)
hangs under the stove-off control, which the stage shows when the board has gone.
"""
import recipelib as r
import scenelib as s
from recipelib import (KNOB, PAN_IN, PAN_POS, box, drag_hint, frames_animator, item, layer, particles,
                       plate_item, pour_fx, pulse_animator, shimmer_animator, spr, tap_hint, target_hint)

INDEX = 3
FILE = "honeychilli.json"

SEQ1, SEQ2, COL1, COL2 = "seq1", "seq2", "col1", "col2"
DISH = "served"                # the served dish, over the bite rectangle
FILL_IN = (PAN_IN[0] - PAN_POS[0], PAN_IN[1] - PAN_POS[1])  # the pan's inside, in the pan

STOVE2 = "stove2"              # stage 2's stove, shown under the first overlay
CHOP, SERVE = "chop", "serve"  # the knife's and the fried pieces' targets


def slide_animator(length=1.0, to=(-1.6, -0.1), start=(0, 0.2)):
    """Food sliding off a tipped plate and fading as it lands."""
    return {"enabled": False, "clip": 0, "clips": [{
        "name": "slide", "length": length, "loop": False,
        "position": [[0, start[0], start[1], 0], [length, to[0], to[1], 0]],
        "color": [[0, 1, 1, 1, 1], [length * 0.7, 1, 1, 1, 1], [length, 1, 1, 1, 0]]}]}


# ---- stage 1: cutting and frying ------------------------------------------------------------

KNIFE_HOME = (-3.2, -0.6)      # where the slide-in (x only) leaves it
KNIFE_UP = -0.6                # knife height before a stroke; the stroke goes down to -1.9
FOOD_Y = -2.3
# The fillet in four lengths; the strokes cut at x = 0.7, 0 and -0.7, each piece sliding right.
PIECES = [("tip", "hc_chicken_tip", 1.05, 1.6), ("mid2", "hc_chicken_mid2", 0.35, 0.8),
          ("mid1", "hc_chicken_mid1", -0.35, 0.0)]
CUTS = [0.7, 0.0, -0.7]
EGGPLATE_HOME = (3.4, -0.5)
SERVING_Y = 0.6
SERVING_X = 3.8
# fried1 and fried2 move, in their parent's frame, to (-5.4, -0.4) and (-4.44, -0.4): the parent
# sits so that those are the two places on the plate at x = 3.8.
FRI_SPOTS = [(-0.45, 0.15), (0.51, 0.15)]
COLIDE = (SERVING_X + FRI_SPOTS[0][0] + 5.4, SERVING_Y + FRI_SPOTS[0][1] + 0.4)
FRIED_IN_PAN = [(-0.95, -0.5), (-0.05, -0.65)]


# Coated, golden, fried: what lies in the pan fries while the flame burns. It takes as long as
# the stove-off control waits, so the pieces are done before the flame can go out.
FRYING = 3.0


def frying_animator(frames):
    return frames_animator(frames, FRYING, loop=False)


def stage1_board():
    food = [s.obj("end", position=(-1.05, FOOD_Y), sprite=spr("hc_chicken_end", 112, 96, order=3))]
    food += [s.obj(name, position=(x, FOOD_Y), sprite=spr(image, 112, 96, order=3))
             for name, image, x, _ in PIECES]
    return s.obj("board", children=[
        s.obj("wood", position=(0, -1.7), sprite=spr("board", 700, 420, "table", 0)),
        # What the knife has to touch: the whole fillet.
        s.obj("food", position=(0, FOOD_Y), tag=CHOP, shape=box(2.8, 0.6, True)),
    ] + food)


def stage1_stove():
    """The stove of stage 1 under its stove-off control (the knob's lit place)."""
    st, col = SEQ1, COL1
    fill = s.obj("fill", position=FILL_IN, children=[
        s.obj("oil_bowl", scale=0.0, sprite=spr("layer_oil", 400, 220, order=1)),
        s.obj("oil_layer", scale=0.98, sprite=spr("layer_oil", 400, 220, order=2, color=[1, 1, 1, 0]),
              animator=shimmer_animator()),
        s.obj("eggbowl", active=False, scale=0.98, sprite=spr("hc_pan_batter", 400, 220, order=3),
              animator=frying_animator(["hc_pan_batter", "hc_pan_batter_half", "hc_pan_batter_done"])),
    ])
    hot = {"enabled": False, "clip": 0, "clips": [{
        "name": "sizzle", "length": 0.5, "loop": True,
        "color": [[0, 1, 1, 1, 1], [0.25, 1, 0.86, 0.78, 1], [0.5, 1, 1, 1, 1]]}]}
    knob = r.knob("btnon", st, col + "/indibtn", "onbtnstove", st + "/stove/btnon")
    # Its own shape, over the knob, is the stove-off control; the lit flame shows the knob turned.
    return s.obj("stove", active=False, shape=box(0.6, 0.6, False, KNOB),
                 components=[r.turnoff(st, col + "/indibtn", "on_off", obj=st + "/stove/btnon")],
                 children=[r.stove_body(), r.flame(), r.pan([fill], animator=hot), knob])


def stage1():
    col, st = COL1, SEQ1
    h1, h2, ph = col + "/indication1", col + "/indication2", col + "/panhint"
    knife = s.obj("knife", position=(-12, KNIFE_HOME[1]), sprite=spr("hc_knife", 150, 300, order=20),
                  shape=box(0.6, 1.8), components=[
                      s.component("knifedrag", {"indi1": h1, "indi2": col + "/boardhint",
                                                "pos2": [KNIFE_HOME[0], KNIFE_HOME[1], 0]}),
                      s.component("meatcol", {"sequnce": st, "forcollision": CHOP,
                                              "function": "OnCutting"})])
    oil = item("oil", "bottle_oil", 140, 360, (-4.75, 0.45), -12, "AddOil", st, h1, ph)
    eggplate = item("eggplate", "plate", 320, 130, EGGPLATE_HOME, 12, "AddEggs", st, h2, ph,
                    is_parent=True, animator=pulse_animator("color", 0.1), children=[
                        s.obj("eggp", position=(0, 0.2), sprite=spr("hc_food_coated", 240, 100, order=21),
                              animator=slide_animator())])
    serving = s.obj("friedeggPlate", position=(12, SERVING_Y), tag=SERVE,
                    sprite=spr("plate", 320, 130, order=10), shape=box(1.9, 0.8, True), children=[
                        s.obj("fri%d" % (i + 1), position=p, active=False,
                              sprite=spr("hc_fried", 150, 100, order=11 + i))
                        for i, p in enumerate(FRI_SPOTS)])
    pieces = []
    for i, (x, y) in enumerate(FRIED_IN_PAN):
        n = str(i + 1)
        local = [x - COLIDE[0], y - COLIDE[1], 0]
        pieces.append(s.obj("fried" + n, position=local, sprite=spr("hc_fried_raw", 150, 100, order=8 + i),
                            shape=box(0.85, 0.55),
                            animator=frying_animator(["hc_fried_raw", "hc_fried_half", "hc_fried"]),
                            components=[
                                s.component("dragmain", {"indi1": col + "/indifri" + n,
                                                         "indi2": col + "/platehint", "pos2": local}),
                                s.component("meatcol", {"sequnce": st, "forcollision": SERVE,
                                                        "function": "onfried" + n})]))
    # The fried pieces in the pan: shown when the coated ones have gone in, hidden by AddFried.
    colide = s.obj("colide", position=COLIDE, active=False, children=pieces)
    # The bowl of the other ending: wired to AddFried, but nothing in this scene arms it.
    bowl = item("bowl", "bowl", 560, 380, (-4.2, 0.3), -15, "AddFried", st, h1, ph, children=[
        s.obj("friedegg", position=(0, 0.3), sprite=spr("hc_fried", 150, 100, order=21),
              animator=pulse_animator("scale", 0.08)),
        s.obj("friedeggbowl", position=(0, 0.1), sprite=spr("hc_food_fried", 240, 100, order=22),
              animator=pulse_animator("color", 0.2))])
    group = s.obj(col, children=[
        knife, oil, eggplate, serving, colide, bowl,
        # The bottle tips at (-1.9, 0.85), over the pan's rim: the oil drops straight in.
        pour_fx("fx_oil", (-0.95, 0.3), (1, 0.85, 0.3, 1), "liquid", land=r.PAN_SURFACE),
        pour_fx("fx_fried", (0.9, 0.1), (0.85, 0.5, 0.2, 1), "bits"),
        # The knife rests at x = -3.2; the oil's hint comes to (-4.25, 2) and the plate's to
        # (3.4, 0), so their fingertips sit down and left of the parent.
        drag_hint("indication1", (-2.7, 0.5), tip=(-0.5, -0.7)),
        drag_hint("indication2", (3.4, 0), tip=(0, -0.2)),
        target_hint("boardhint", (0, -1.3)),
        target_hint("panhint", (PAN_IN[0], 1.0)),
        target_hint("platehint", (SERVING_X, SERVING_Y + 1.1)),
        tap_hint("indibtn", KNOB),
        # Climbing, so its trail does not end on the second piece beside it.
        drag_hint("indifri1", FRIED_IN_PAN[0], lift=25),
        drag_hint("indifri2", FRIED_IN_PAN[1]),
    ])
    stage = s.obj(st, children=[s.obj("indisound"), stage1_board(), stage1_stove()],
                  components=[s.component("hepart1", {
                      "partioil": col + "/fx_oil", "partiegg": col + "/fx_fried",
                      "pos1": [[c + 0.44, KNIFE_UP, 0] for c in CUTS],
                      "xpos": [to for _, _, _, to in PIECES],
                      "egg": [st + "/board/" + name for name, _, _, _ in PIECES],
                      "knife": col + "/knife", "board": st + "/board", "bowl": col + "/bowl",
                      "img": "img", "oil": col + "/oil",
                      "oil_layer": st + "/stove/pan/fill/oil_layer",
                      "oil_bowl": st + "/stove/pan/fill/oil_bowl",
                      "eggplate": col + "/eggplate", "eggbowl": st + "/stove/pan/fill/eggbowl",
                      "eggp": col + "/eggplate/eggp", "friedeggPlate": col + "/friedeggPlate",
                      "friedegg": col + "/bowl/friedegg", "friedeggbowl": col + "/bowl/friedeggbowl",
                      "indication1": h1, "indication2": h2, "colide": col + "/colide",
                      "indisound": st + "/indisound", "stove": st + "/stove",
                      "indibtn": col + "/indibtn", "btnon": st + "/stove/btnon",
                      "fire": st + "/stove/fire", "pan": st + "/stove/pan",
                      "fried1": col + "/colide/fried1", "fried2": col + "/colide/fried2",
                      "indifri1": col + "/indifri1", "indifri2": col + "/indifri2",
                      "fri1": col + "/friedeggPlate/fri1", "fri2": col + "/friedeggPlate/fri2",
                  })])
    return group, stage


# ---- stage 2: the sauce --------------------------------------------------------------------

# name, food on the plate (None: the bottle), home, start side, entry method, hint, layer art,
# pour colour, pour kind, where the pour falls from. In pour order. Each home puts the item under
# the fingertip of the hint the stage places for it, and clear of the other hints' hands.
SAUCE = [
    ("oil", None, (-4.75, 0.75), -12, "AddOil", "indication1", "layer_oil",
     (1, 0.85, 0.3, 1), "liquid", r.SPOUT_BOTTLE),
    ("chilli", "hc_food_chilli", (-4.45, -0.55), -12, "AddChilli", "indication1", "hc_layer_chilli",
     (0.88, 0.2, 0.15, 1), "bits", r.SPOUT_LEFT),
    ("garlic", "hc_food_garlic", (3.45, 0.3), 12, "AddGarlic", "indication2", "hc_layer_garlic",
     (0.98, 0.95, 0.88, 1), "bits", r.SPOUT_RIGHT),
    ("ginger", "hc_food_ginger", (3.45, -0.65), 12, "AddGinger", "indication2", "hc_layer_ginger",
     (0.92, 0.78, 0.5, 1), "bits", r.SPOUT_RIGHT),
    ("onion", "hc_food_onion", (3.2, 0.95), 12, "AddOnion", "indication2", "hc_layer_onion",
     (0.86, 0.64, 0.84, 1), "bits", r.SPOUT_RIGHT),
    ("sauce", "hc_food_chillisauce", (-4.55, -0.05), -12, "AddChillis", "indication1",
     "hc_layer_chillisauce", (0.8, 0.2, 0.1, 1), "liquid", r.SPOUT_LEFT),
    ("honey", "hc_food_honey", (3.45, -0.35), 12, "AddHoney", "indication2", "hc_layer_honey",
     (0.97, 0.7, 0.17, 1), "liquid", r.SPOUT_RIGHT),
    ("lemon", "hc_food_lemon", (-4.5, 0.75), -12, "AddLemon", "indication1", "hc_layer_lemon",
     (1, 0.9, 0.35, 1), "liquid", r.SPOUT_LEFT),
    ("soya", "hc_food_soya", (3.3, -1.3), 12, "AddSoya", "indication2", "hc_layer_soya",
     (0.3, 0.15, 0.08, 1), "liquid", r.SPOUT_RIGHT),
]
SAUCE_DISHES = ("hc_food_chillisauce", "hc_food_honey", "hc_food_soya")
PLATE_HOME = (3.8, 0.35)
SPRING_HOME = (3.85, -0.55)


def stove_prop():
    """Stage 2's stove; what the pours grow sits in stove/pan/fill, the cooked mixture."""
    base = s.obj("layer", children=[
        s.obj("oil_layer", sprite=spr("layer_oil", 400, 220, order=12, color=[1, 1, 1, 0]),
              scale=0.98, animator=shimmer_animator())]
        + [layer("l_" + f[0], f[6], (0, 0), order=1 + i) for i, f in enumerate(SAUCE)])
    fill = s.obj("fill", position=FILL_IN, children=[
        base,
        s.obj("mixlayer", active=False, scale=0.98, sprite=spr("hc_sauce", 400, 220, order=14)),
        s.obj("mixlayerup", active=False, scale=0.98, sprite=spr("layer_mixup", 400, 220, order=15)),
        s.obj("eggs2", active=False, scale=0.98, sprite=spr("hc_pan_chicken", 400, 220, order=16)),
        layer("l_spring", "hc_layer_spring", (0, 0), order=17),
    ])
    return s.obj(STOVE2, active=False, children=[r.stove_body(), r.flame(), r.pan([fill])])


def stage2():
    col, st = COL2, SEQ2
    h1, h2, ph = col + "/indication1", col + "/indication2", col + "/panhint"
    items, fx = [], []
    for name, food, home, start, entry, hint_name, _, color, kind, spout in SAUCE:
        indi1 = col + "/" + hint_name
        if food:
            # The sauces stand in dishes of their own, which stay on the plate once poured.
            dish = "hc_bowl_empty" if food in SAUCE_DISHES else None
            items.append(plate_item(name, food, home, start, entry, st, indi1, ph, emptied=dish))
        else:
            items.append(item(name, "bottle_oil", 140, 360, home, start, entry, st, indi1, ph))
        aim = r.BOTTLE_STREAM if name == "oil" else {}
        fx.append(pour_fx("fx_" + name, spout, color, kind, land=r.PAN_SURFACE, **aim))
    fx.append(pour_fx("fx_spring", r.SPOUT_RIGHT, (0.48, 0.8, 0.31, 1), "bits", land=r.PAN_SURFACE))
    # The lemon stands behind the chilli sauce.
    for o in items:
        if o["name"] == "lemon":
            o["sprite"]["order"] = 16
            o["children"][0]["sprite"]["order"] = 17
    spoon = item("spoon", "spoon", 104, 352, (-3.75, 0.05), -12, "OnMixing1", st, h1, ph, rotation=200)
    plate = item("plate", "plate", 320, 130, PLATE_HOME, 12, "AddfryEggs", st, h2, ph, is_parent=True,
                 animator=pulse_animator("color", 0.1), children=[
                     s.obj("eggs", position=(0, 0.2), sprite=spr("hc_food_fried", 240, 100, order=21),
                           animator=slide_animator(1.5, (-1.5, -0.15)))])
    spring = plate_item("springOnions", "hc_food_spring", SPRING_HOME, 12, "AddOnionspring", st, h2, ph)
    # The lit knob hides the knob at rest and shows the stove-off control in its place, whose
    # knob shows once the flame, carrying the turned knob, goes out.
    btnon = r.knob("btnon", st, col + "/indistove", "onbtnstove", col + "/btnon")
    btn2 = r.knob("btn2", st, col + "/indistove", "ended", col + "/btn2", active=False)
    group = s.obj(col, active=False, children=items + fx + [
        spoon, plate, spring, btnon, btn2,
        particles("shine", PAN_IN, "particle_sparkle", (1, 1, 0.8, 1), angle=90, spread=360,
                  speed=(0.1, 0.5), gravity=0, size=(0.25, 0.05), rate=14, area=(2.0, 0.8),
                  order=40, active=False),
        # The oil's hint at its neck; the later places come from the entries' timers.
        drag_hint("indication1", (-4.6, 1.55)),
        drag_hint("indication2", (3.7, 0.65)),
        target_hint("panhint", (PAN_IN[0], 1.0)),
        tap_hint("indistove", KNOB),
    ])
    fill = STOVE2 + "/pan/fill/"
    stage = s.obj(st, active=False, children=[s.obj("indisound")],
                  components=[s.component("hepart2", {
                      "shine": col + "/shine",
                      "particles": [col + "/" + f["name"] for f in fx],
                      "layer3": [fill + "layer/l_" + f[0] for f in SAUCE] + [fill + "l_spring"],
                      **{f[0]: col + "/" + f[0] for f in SAUCE},
                      "indication1": h1, "indication2": h2, "spoon": col + "/spoon",
                      "oil_layer": fill + "layer/oil_layer",
                      "mixlayer": fill + "mixlayer", "layer": fill + "layer",
                      "mixlayerup": fill + "mixlayerup",
                      "springOnions": col + "/springOnions", "plate": col + "/plate",
                      "eggs": col + "/plate/eggs", "eggs2": fill + "eggs2",
                      "indisound": st + "/indisound",
                      "btnon": col + "/btnon", "indistove": col + "/indistove",
                      "fire": STOVE2 + "/fire", "btn2": col + "/btn2",
                  })])
    return group, stage


# ---- the scene ---------------------------------------------------------------------------

DISH_POS = (0, -1.49)  # the dish sized to the bite rectangle -1.5 < x < 1.5, -2.3 < y < -1.0


def build():
    col1, seq1 = stage1()
    col2, seq2 = stage2()
    world = [r.kitchen(), stove_prop(), seq1, seq2, col1, col2] + \
        r.finale(DISH, "dish_honeychilli", (456, 247), DISH_POS, bite_image="hc_bite_mark", rim=None)
    seq = s.component("honneychillimain", {
        "img": "img", **r.finale_fields(DISH),
        "seq1": SEQ1, "seq2": SEQ2, "col1": COL1, "col2": COL2,
        "stove": STOVE2, "bowl": COL1 + "/bowl",
        "mixture": STOVE2 + "/pan/fill", "plate": DISH,
    })
    return s.make_scene(world=world, ui=[r.transition_overlay()], camera_components=[seq])


if __name__ == "__main__":
    print(s.write_scene(FILE, build()))
