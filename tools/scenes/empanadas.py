"""Scene 2, the empanadas recipe: the filling in the pan, the dough in the bowl, shaping on the
board, frying, then the tap-to-eat finale.

Every stage group and stage object sits at the origin, unrotated and unscaled, so an item's
pos2 means the same as a world and as a local position. Items wait off the counter (|x| >= 12)
and slide to their homes on it. The pan and bowl layers swirl by frames. The builders every
recipe scene shares are in recipelib.
"""
import recipelib as r
import scenelib as s
from recipelib import (KNOB, PAN_IN, PAN_POS, box, drag_hint, frames_animator, item, layer,
                       plate_item, pour_fx, pulse_animator, shimmer_animator, spr,
                       tap_hint, target_hint, turnoff)

INDEX = 2
FILE = "empanadas.json"

SEQ1, SEQ2, SEQ3, SEQ4, SEQ5 = "seq1", "seq2", "seq3", "seq4", "seq5"
COL1, COL2, COL3 = "col1", "col2", "col3"

# The bowl (stage 2): where its contents sit. The pan of stages 1 and 4 is the shared stove's.
BOWL_POS = (-0.5, -0.9)
BOWL_IN = (-0.5, -0.5)     # centre of the bowl's opening
BOARD_POS = (0, -0.5)
KNOB2 = "stove/btnon2"


# ---- the props shared between stages ---------------------------------------------------

FILL = ["oil", "onion", "verm", "tomato", "mushroom", "sauce", "coriander", "salt", "pepper"]


def stove_prop():
    """The stove with the pan; what stage 1 pours grows in pan/fill/base."""
    base = s.obj("base", children=[
        s.obj("oil_layer", sprite=spr("layer_oil", 400, 220, order=12, color=[1, 1, 1, 0]),
              scale=0.98, animator=shimmer_animator())]
        + [layer("l_" + n, "layer_" + n, (0, 0), order=1 + i) for i, n in enumerate(FILL)])
    fill = s.obj("fill", position=(PAN_IN[0] - PAN_POS[0], PAN_IN[1] - PAN_POS[1]), children=[
        base,
        s.obj("mixlayer", sprite=spr("layer_mix_1", 400, 220, order=14), active=False, scale=0.98,
              animator=frames_animator(["layer_mix_1", "layer_mix_2"], 0.5)),
        s.obj("mixlayerup", sprite=spr("layer_mixup", 400, 220, order=15), active=False,
              scale=0.98),
        s.obj("finallayer", sprite=spr("layer_filling", 400, 220, order=16), active=False,
              scale=0.98),
    ])
    # The knob back at rest; the frying stage turns it again and, with f, puts that flame out.
    # It belongs to the stove, so it leaves the counter with it.
    knob2 = r.knob("btnon2", SEQ4, SEQ4 + "/indion", "", KNOB2, active=False, f=True)
    return s.obj("stove", active=False,
                 children=[r.stove_body(), r.flame(), r.pan([fill]), knob2])


def bowl_prop():
    """The bowl; what stage 2 pours grows in bowl/fill/base."""
    inside = (BOWL_IN[0] - BOWL_POS[0], BOWL_IN[1] - BOWL_POS[1])
    base = s.obj("base", position=inside, children=[
        layer("l_flour", "bowl_flour", (0, 0), 380, 200, order=1),
        layer("l_salt", "bowl_salt", (0, 0), 380, 200, order=2),
        layer("l_butter", "bowl_butter", (0, 0), 380, 200, scale=0.98, order=3, active=False),
        layer("l_water", "bowl_water", (0, 0), 380, 200, order=4),
        s.obj("waterlayer", sprite=spr("bowl_water", 380, 200, order=5, color=[1, 1, 1, 0]),
              scale=0.98, animator=shimmer_animator(0.5)),
    ])
    fill = s.obj("fill", children=[
        base,
        s.obj("mixlayer", position=inside, active=False, scale=0.98,
              sprite=spr("bowl_mix_1", 380, 200, order=6),
              animator=frames_animator(["bowl_mix_1", "bowl_mix_2"], 0.5)),
        s.obj("mixlayerup", position=(inside[0], inside[1] + 0.1), active=False,
              sprite=spr("flour_cloud", 360, 240, order=7, color=[1, 1, 1, 0.55])),
        s.obj("finallayer", position=(inside[0], inside[1] + 0.15), active=False,
              sprite=spr("dough_ball", 320, 200, order=8)),
    ])
    return s.obj("bowl", position=BOWL_POS, active=False, tag="plate",
                 sprite=spr("bowl", 560, 380, "table", 0), shape=box(2.8, 1.4, True, (0, 0.3)),
                 children=[fill])


# ---- stage 1: the filling ----------------------------------------------------------------

# name, sprite (plate food or own), home, start side, entry method, hint that points at it,
# pour colour, where its pour falls from. Each home puts the item under the fingertip of the
# hint the stage places for it.
SHAKER_SPOUT = (0.5, -0.05)
FILLING = [
    ("oil", "bottle_oil", (-4.75, 0.45), -12, "AddOil", "indication1", (1, 0.85, 0.3, 1),
     r.SPOUT_BOTTLE),
    ("onion", "food_onion", (3.2, -0.6), 12, "AddOnion", "indication2", (0.86, 0.64, 0.84, 1),
     r.SPOUT_RIGHT),
    ("verm", "food_verm", (3.0, 0.5), 12, "AddVermi", "indication2", (0.96, 0.86, 0.55, 1),
     r.SPOUT_RIGHT),
    ("tomato", "food_tomato", (-4.45, -1.0), -12, "AddTomato", "indication1", (0.9, 0.2, 0.15, 1),
     r.SPOUT_LEFT),
    ("mushroom", "food_mushroom", (-4.65, 0.45), -12, "AddShrooms", "indication1",
     (0.62, 0.46, 0.3, 1), r.SPOUT_LEFT),
    ("sauce", "food_sauce", (3.2, -0.6), 12, "AddSauce", "indication2", (0.6, 0.16, 0.1, 1),
     r.SPOUT_RIGHT),
    ("coriander", "food_coriander", (-4.45, -0.85), -12, "AddCorni", "indication1",
     (0.3, 0.7, 0.25, 1), r.SPOUT_LEFT),
    ("salt", "shaker_salt", (3.5, 0.75), 12, "AddSalt", "indication2", (1, 1, 1, 1),
     SHAKER_SPOUT),
    ("pepper", "shaker_pepper", (2.55, 0.75), 12, "AddPepper", "indication2",
     (0.15, 0.15, 0.15, 1), SHAKER_SPOUT),
]
SPOON_ROT = 200  # bowl of the spoon down and towards the pan
# Pours end where they meet what is already in the bowl (the pan's level is the stove's).
BOWL_SURFACE = BOWL_IN[1] + 0.05


def stage1():
    col, st = COL1, SEQ1
    items, fx = [], []
    for i, (name, image, home, start, entry, hint_name, color, spout) in enumerate(FILLING):
        indi1, indi2 = col + "/" + hint_name, col + "/panhint"
        if image.startswith("food_"):
            items.append(plate_item(name, image, home, start, entry, st, indi1, indi2))
            kind = "bits"
        elif name == "oil":
            items.append(item(name, image, 140, 360, home, start, entry, st, indi1, indi2))
            kind = "liquid"
        else:
            items.append(item(name, image, 110, 220, home, start, entry, st, indi1, indi2))
            kind = "specks"
        aim = r.BOTTLE_STREAM if name == "oil" else {}
        fx.append(pour_fx("fx_" + name, spout, color, kind, land=r.PAN_SURFACE, **aim))
    spoon = item("spoon", "spoon", 104, 352, (-3.75, 0.25), -12, "OnMixing1", st,
                 col + "/indication1", col + "/panhint", rotation=SPOON_ROT)
    knob = r.knob("btnon", st, col + "/indistove", "onbtnstove", col + "/btnon")
    # Off control: the knob once turned; a second press here puts the flame out.
    off = s.obj("stoveoff", position=KNOB, shape=box(0.6, 0.6),
                components=[turnoff(st, col + "/indibtn", "on_off", obj=col + "/btnon")])
    group = s.obj(col, active=False, children=items + fx + [
        spoon, knob, off,
        r.stir_shine(PAN_IN, (2.0, 0.8)),
        drag_hint("indication1", (-4.4, 1.0)),
        # Its trail climbs: the salt's hint stands a trail's length right of the pepper.
        drag_hint("indication2", (3.61, -0.38), lift=12),
        target_hint("panhint", (PAN_IN[0], 1.0)),
        tap_hint("indistove", KNOB),
        tap_hint("indibtn", KNOB),
    ])
    base = "stove/pan/fill/base/"
    stage = s.obj(st, children=[s.obj("indisound")], components=[s.component("EmOnPart1", {
        "shine": col + "/shine",
        "particles": [col + "/fx_" + f[0] for f in FILLING],
        "layer3": [base + "l_" + n for n in FILL],
        "oil": col + "/oil", "onion": col + "/onion", "verm": col + "/verm",
        "tomato": col + "/tomato", "mushroom": col + "/mushroom", "sauce": col + "/sauce",
        "coriander": col + "/coriander", "salt": col + "/salt", "pepper": col + "/pepper",
        "indication1": col + "/indication1", "indication2": col + "/indication2",
        "spoon": col + "/spoon",
        "oil_layer": base + "oil_layer",
        "indisound": st + "/indisound",
        "btnon": col + "/btnon", "indistove": col + "/indistove", "btnon2": KNOB2,
        "fire": "stove/fire",
        "mixlayer": "stove/pan/fill/mixlayer", "finallayer": "stove/pan/fill/finallayer",
        "mixlayerup": "stove/pan/fill/mixlayerup", "layer12": "stove/pan/fill/base",
        "indibtn": col + "/indibtn",
        "stove": col + "/stoveoff",
    })])
    return group, stage


# ---- stage 2: the dough ----------------------------------------------------------------

def stage2():
    col, st = COL2, SEQ2
    h1, h2, ph = col + "/indication1", col + "/indication2", col + "/panhint"
    flour = item("flour", "bag_flour", 240, 300, (4.25, 0.35), 12, "AddFlour", st, h2, ph)
    salt = item("salt", "shaker_salt", 110, 220, (3.0, -0.6), 12, "AddSalt", st, h2, ph)
    # The piece rides on its dish; it never slides in, so its pos2 is only used locally. Its
    # shape covers the whole dish, so wherever the player takes hold of the dish it is the piece
    # that comes away: the dish itself is never dragged onto the bowl's rim.
    piece = s.obj("butter2", position=(0, 0.25), sprite=spr("butter_piece", 120, 80, order=22),
                  shape=box(1.65, 0.95, offset=(0, -0.22)), components=[
                      s.component("dragmain", {"indi1": h1, "indi2": ph, "pos2": [0, 0.25, 0]}),
                      s.component("forcol", {"sequnce": st, "function": "AddButter"})])
    butter = item("butter", "butter_dish", 260, 140, (-3.9, -0.2), -12, None, st, h1, ph,
                  shape=box(1.5, 0.4, offset=(0, -0.2)), children=[piece])
    water = item("water", "jug_water", 220, 280, (-4.75, 1.4), -12, "AddOil", st, h1, ph)
    spoon = item("spoon", "spoon", 104, 352, (-3.5, 0.15), -12, "OnMixing1", st, h1, ph,
                 rotation=SPOON_ROT)
    fx = [pour_fx("fx_flour", (0.35, 0.05), (1, 1, 1, 0.9), "flour", land=BOWL_SURFACE),
          pour_fx("fx_salt", SHAKER_SPOUT, (1, 1, 1, 1), "specks", land=BOWL_SURFACE),
          pour_fx("fx_butter", (-0.5, 0), (1, 0.95, 0.6, 1), "bits", land=BOWL_SURFACE),
          pour_fx("fx_water", (-1.15, 0.4), (0.7, 0.85, 1, 1), "liquid", land=BOWL_SURFACE)]
    cloud = s.obj("ata", position=(BOWL_IN[0], BOWL_IN[1] + 0.5),
                  sprite=spr("flour_cloud", 360, 240, order=30, color=[1, 1, 1, 0]),
                  animator={"enabled": False, "clip": 0, "clips": [{
                      "name": "puff", "length": 1.6, "loop": True,
                      "color": [[0, 1, 1, 1, 0], [0.8, 1, 1, 1, 0.8], [1.6, 1, 1, 1, 0]]}]})
    group = s.obj(col, active=False, children=[flour, salt, butter, water, spoon] + fx + [
        cloud,
        r.stir_shine(BOWL_IN, (2.0, 0.6)),
        drag_hint("indication1", (-4.3, 2.1)),
        drag_hint("indication2", (4.6, 1.0)),
        target_hint("panhint", (BOWL_IN[0], 0.85)),
    ])
    base = "bowl/fill/base/"
    stage = s.obj(st, active=False, children=[s.obj("indisound")],
                  components=[s.component("EmOnPart2", {
                      "shine": col + "/shine",
                      "particles": [col + "/" + f["name"] for f in fx],
                      "layer3": [base + n for n in ("l_flour", "l_salt", "l_butter", "l_water")],
                      "flour": col + "/flour", "salt": col + "/salt", "butter": col + "/butter",
                      "water": col + "/water", "butter2": col + "/butter/butter2",
                      "indication1": h1, "indication2": h2, "spoon": col + "/spoon",
                      "waterlayer": base + "waterlayer",
                      "mixlayer": "bowl/fill/mixlayer", "finallayer": "bowl/fill/finallayer",
                      "indisound": st + "/indisound", "layer22": "bowl/fill/base",
                      "ata": col + "/ata", "mixlayerup": "bowl/fill/mixlayerup",
                  })])
    return group, stage


# ---- stage 3: shaping ------------------------------------------------------------------

CUT0 = (-0.75, 0.0)    # the disc that is picked up
CUT1 = (0.8, -0.95)
CUT_HINT = (-0.3, 0.9)  # where the rolling puts the cut dough's hint
DISC = (0.3, -0.9)     # where the picked-up disc is filled and folded
PRESS_RIG = (-0.01, 0.6)                              # in the filled disc
PRESS_REST = (2.75 - DISC[0], -1.45 - DISC[1])         # beside the board, in the disc
PRESS = SEQ3 + "/empshape/pressrig/pressemp"


def stage3():
    col, st = COL3, SEQ3
    h1, h2, hi, ph = col + "/indication1", col + "/indication2", col + "/indication", col + "/panhint"
    pin = item("bailan", "rolling_pin", 520, 110, (3.75, 0.3), 12, "Flooring", st, h2, ph,
               animator=pulse_animator("scale", 0.04, 0.5))
    ring = item("ring", "ring_cutter", 200, 200, (-3.8, -0.6), -12, "Shape", st, h1, ph,
                shape=box(1.2, 1.2), animator=pulse_animator("color", 0.25, 0.3))
    bowl = item("masala1", "filling_bowl", 240, 160, (3.1, 0.3), 12, "AddMasala", st, h2, ph,
                animator=pulse_animator("color", 0.15), children=[
                    s.obj("ms", position=(0, 0.25), scale=0.8,
                          sprite=spr("filling_spoonful", 150, 100, order=21))])
    plate = item("plate", "plate_empanadas", 360, 160, (-3.5, -1.45), -12, None, st, h1, ph)
    tools = s.obj(col, active=False, children=[pin, ring, bowl, plate,
                                              drag_hint("indication1", (-3.4, -0.15)),
                                              drag_hint("indication2", (3.48, 0.6)),
                                              # Its place is above the board: the fingertip
                                              # reaches down onto the cut disc that answers.
                                              tap_hint("indication", CUT_HINT,
                                                       tip=(CUT0[0] - CUT_HINT[0],
                                                            CUT0[1] - CUT_HINT[1])),
                                              target_hint("panhint", (0, 1.2))])
    disc = lambda name, pos, active=False: s.obj(  # noqa: E731
        name, position=pos, active=active, sprite=spr("dough_disc", 200, 200, order=6))
    board = s.obj(st, active=False, children=[
        s.obj("board", position=BOARD_POS, tag="plate", sprite=spr("board", 700, 420, "table", 0),
              shape=box(3.2, 2.2, True)),
        s.obj("flour", position=BOARD_POS, sprite=spr("flour_dust", 500, 300, order=1)),
        s.obj("flour2", position=(1.3, -1.35), scale=0.5,
              sprite=spr("flour_dust", 500, 300, order=2)),
        s.obj("dough2", position=BOARD_POS, active=False,
              sprite=spr("dough_sheet", 600, 380, order=3)),
        s.obj("dough1", position=(0, -0.55), sprite=spr("dough_lump", 300, 200, order=4),
              animator=frames_animator(["dough_lump", "dough_flat"], 3.0, loop=False)),
        s.obj("temp", children=[
            s.obj("mask0", position=CUT0, active=False, sprite=spr("ring_mask", 220, 220, order=5)),
            s.obj("mask1", position=CUT1, active=False, sprite=spr("ring_mask", 220, 220, order=5)),
            disc("disc1", CUT1)]),
        # The cut dough: tapped, it flies to where it is filled.
        s.obj("empanadas1", position=CUT0, shape=box(1.2, 1.2), children=[disc("disc0", (0, 0))],
              components=[s.component("onshapes", {"obj": st + "/empshape", "part": st,
                                                   "indi": hi, "btn": False})]),
        # The filled disc carries the filling and the fork, so all three go when it is folded.
        # The fork rests beside the board; its press (a local move to (0.01, -0.33)) stands its
        # tines on the lower half of the disc. Its hint rides on it, so the same hint then
        # points at the disc to fold.
        s.obj("empshape", position=DISC, active=False, sprite=spr("emp_open", 240, 240, order=7),
              children=[
                  s.obj("masala2", position=(0, 0.05), active=False,
                        sprite=spr("filling_spoonful", 150, 100, order=8)),
                  s.obj("pressrig", position=PRESS_RIG, children=[
                      s.obj("pressemp", position=(PRESS_REST[0] - PRESS_RIG[0],
                                                  PRESS_REST[1] - PRESS_RIG[1]),
                            sprite=spr("press_tool", 100, 300, order=9), shape=box(0.6, 1.8),
                            components=[turnoff(st, PRESS + "/indiemp", "empmoved", empl=True)],
                            children=[tap_hint("indiemp", (0, 0), tip=(0.15, 0.1))])])]),
        s.obj("shapecollider", position=DISC, active=False, shape=box(1.5, 1.5, True),
              components=[s.component("onempoff", {"part": st})]),
        s.obj("empfolded", position=DISC, active=False, sprite=spr("emp_folded", 260, 160, order=7)),
        s.obj("flash", active=False, sprite=spr("overlay_transition", 1920, 1080, "Front", 90)),
    ], components=[s.component("EmOnPart3", {
        "masks": [st + "/temp/mask0", st + "/temp/mask1"],
        "shapes": [st + "/empanadas1/disc0", st + "/temp/disc1"],
        "bailan": col + "/bailan", "masala1": col + "/masala1", "masala2": st + "/empshape/masala2",
        "dough1": st + "/dough1", "dough2": st + "/dough2", "ring": col + "/ring",
        "indication1": h1, "indication2": h2, "indication": hi,
        "empanadas1": st + "/empanadas1", "ms": col + "/masala1/ms",
        "flour": st + "/flour", "flour2": st + "/flour2", "img": st + "/flash",
        "stove": "stove", "plate": col + "/plate", "temp": st + "/temp",
        "pressemp": PRESS, "indiemp": PRESS + "/indiemp",
        "empshape": st + "/empshape", "shapecollider": st + "/shapecollider",
        "empfolded": st + "/empfolded",
    })])
    return tools, board


# ---- stage 4: frying -------------------------------------------------------------------

BRUSH_RIG = (-1.6, -2.2)   # the brush's parent: its strokes are local moves
BRUSH_HOME = (-3.8, -0.4)


def stage4():
    st = SEQ4
    h1, h2, ph = st + "/indication1", st + "/indication2", st + "/panhint"
    # The oil stands at the back as scenery for the frying: no shape and no hint of its own,
    # smaller and in the wall's shade, so it does not ask to be dragged (nothing here arms it).
    oil = item("oil", "bottle_oil", 140, 360, (-5.2, 1.15), -12, None, st, h1, ph)
    del oil["shape"]
    oil["scale"] = 0.8
    oil["sprite"]["color"] = [0.78, 0.78, 0.8, 1]
    oil["sprite"]["order"] = 4
    slide = s.obj("emp2", position=(0, 0.22), sprite=spr("emp_slide", 300, 140, order=21),
                  animator={"enabled": False, "clip": 0, "clips": [{
                      "name": "slide", "length": 1.0, "loop": False,
                      "position": [[0, 0, 0.22, 0], [1.0, -1.6, -0.1, 0]],
                      "color": [[0, 1, 1, 1, 1], [0.7, 1, 1, 1, 1], [1.0, 1, 1, 1, 0]]}]})
    plate = item("emp1", "plate", 320, 130, (3.5, -1.0), 12, "AddEmps", st, h2, ph,
                 is_parent=True, animator=pulse_animator("color", 0.1), children=[slide])
    local_home = [BRUSH_HOME[0] - BRUSH_RIG[0], BRUSH_HOME[1] - BRUSH_RIG[1]]
    brush = s.obj("brush", position=local_home, sprite=spr("brush", 110, 340, order=20),
                  shape=box(0.6, 2.0), animator=pulse_animator("scale", 0.05, 0.3), components=[
                      s.component("dragmain", {"indi1": h1, "indi2": ph,
                                               "pos2": local_home + [0]}),
                      s.component("forcol", {"sequnce": st, "function": "butter"})])
    fill = s.obj("panfill", children=[
        s.obj("oil_layer", position=PAN_IN, scale=0.98,
              sprite=spr("butter_layer", 420, 230, "table", 1, color=[1, 1, 1, 0])),
        s.obj("emps", position=PAN_IN, active=False, sprite=spr("emps_raw", 400, 200, order=3),
              animator=frames_animator(["emps_raw", "emps_golden"], 3.0, loop=False)),
        s.obj("steam", position=(PAN_IN[0], PAN_IN[1] + 0.4), active=False),
        s.obj("maskfinal", position=PAN_POS, active=False, sprite=spr("mask_pan", 600, 340, order=30)),
    ])
    tap_on = s.obj("knobtap", position=KNOB, shape=box(0.6, 0.6), components=[
        turnoff(st, st + "/indion", "finish", obj=KNOB2)])
    stage = s.obj(st, active=False, children=[
        oil, plate, s.obj("brushrig", position=BRUSH_RIG, children=[brush]), fill, tap_on,
        s.obj("indisound"),
        drag_hint("indication1", (BRUSH_HOME[0] + 0.25, 0.35)),
        drag_hint("indication2", (3.9, -0.7)),
        target_hint("panhint", (PAN_IN[0], 1.0)),
        tap_hint("indion", KNOB),
    ], components=[s.component("finalemp", {
        "oil": st + "/oil", "emp1": st + "/emp1", "emps": st + "/panfill/emps",
        "emp2": st + "/emp1/emp2", "brush": st + "/brushrig/brush",
        "indication1": h1, "indication2": h2, "oil_layer": st + "/panfill/oil_layer",
        "indisound": st + "/indisound", "fire": "stove/fire",
        "empanadas": [st + "/panfill/emps"], "indion": st + "/indion",
        "btnon": st + "/knobtap", "maskfinal": st + "/panfill/maskfinal",
        "stove": KNOB2,
    })])
    return stage


# ---- the finale and the scene ----------------------------------------------------------

# The dish sized to the bite rectangle -1.5 < x < 1.5, -2.3 < y < -1.0, its lower rim just
# below it, where the rim's own tap area takes it.
DISH = (0, -1.615)
RIM = (0, -2.4)


def finale():
    return r.finale(SEQ5, "dish_empanadas", (478, 259), DISH, bite_image="bite_empanada",
                    rim=RIM, rim_size=(2.6, 0.2))


def build():
    col1, seq1 = stage1()
    col2, seq2 = stage2()
    col3, seq3 = stage3()
    world = [r.kitchen(),
             stove_prop(), bowl_prop(), seq1, seq2, seq3, stage4(), col1, col2, col3] + finale()
    ui = [r.transition_overlay()]
    seq = s.component("empanadasmain", {
        "img": "img", **r.finale_fields(SEQ5),
        "seq1": SEQ1, "seq2": SEQ2, "seq3": SEQ3, "seq4": SEQ4, "seq5": SEQ5,
        "col1": COL1, "col2": COL2, "col3": COL3,
        "stove": "stove", "bowl": "bowl",
        "mix1": "stove/pan/fill", "mix11": "stove/pan/fill/finallayer",
        "mix2": "bowl/fill", "mix21": "bowl/fill/finallayer", "layers": SEQ4 + "/panfill",
    })
    return s.make_scene(world=world, ui=ui, camera_components=[seq])


if __name__ == "__main__":
    print(s.write_scene(FILE, build()))
