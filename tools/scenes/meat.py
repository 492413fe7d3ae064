"""Scene 5, the meat recipe, cooked bowl first: the meatloaf mixture in the bowl (stage 3),
then, on the stove, the onion-ginger base (stage 1) and the glaze (stage 2) while the mixture,
shaped into a loaf, rests on a tray beside the stove; the glaze is brushed onto it, then the
glazed loaf is served to eat.

Each stage object holds its items, which wait off the counter (|x| >= 12) and slide to their
homes on it; every stage object sits at the origin, unrotated and unscaled, so an item's pos2
means the same as a world and as a local position. The stages never move their two hints:
indication1 serves the left side of the counter and indication2 the right, and a child of each
keeps the hand on the side's armed item. A hint's trail reaches about 1.2 from its item towards
the bowl or pan, so two items side by side in one row stand at least 1.6 apart, or the later
one's arrow lies on the earlier.
"""
import recipelib as r
import scenelib as s
from recipelib import box, frames_animator, hint, item, layer, plate_item, pour_fx, spr

INDEX = 5
FILE = "meat.json"

SEQ1, SEQ2, SEQ3, SEQ4 = "seq1", "seq2", "seq3", "seq4"

PAN_POS, PAN_IN = r.PAN_POS, r.PAN_IN
BOWL_POS = (-0.5, -0.9)
BOWL_IN = (-0.5, -0.5)     # centre of the bowl's opening
SPOON_ROT = 200            # bowl of the spoon down and towards the pan
PAN_HOLD = 2.0             # the two pan stages hold each pour 2 s, the bowl 2.2 s
BASE_STIR, GLAZE_STIR = 3.0, 7.0  # how long the pan stages stir
SPOON_HOME = (-3.75, 0.05)
EGG_SCALE = 0.7
HAND_TIP = (0.1, 0.05)     # where the following hand's fingertip rests on an item

# Where the pours fall from, by pour pose (the stages' pour positions and angles).
RIGHT_SPOUT = (0.2, -0.05)     # a plate tipped at (0.93, 0.65) or (1.16, 0.35)
LEFT_SPOUT = (-1.35, 0.2)      # a plate tipped at (-2.3, 0.65)
BOTTLE_RIGHT = (0.4, -0.1)     # a bottle or jar upside down at (0.93, 0.65) or (1.16, 0.35)
BOTTLE_LEFT = (-1.55, 0.0)     # upside down at (-2.3, 0.65)
OIL_SPOUT = (-1.7, 0.38)       # the oil at (-2.9, 1): its stream arcs in over the rim
MASALA_SPOUT = (-1.6, 0.45)    # the masala plate at (-2.9, 1)


def hints(st, left, right, held):
    """The two side hints of a stage, each kept on its side's next item by a follower, and the
    arrow shown while an item is held."""
    def follower(name, hint_name, items):
        return s.obj(name, components=[s.component("meathint", {
            "hint": st + "/" + hint_name, "items": [st + "/" + n for n in items],
            "tip": [HAND_TIP[0], HAND_TIP[1], 0]})])
    return [hint("indication1", (-4.4, 1.0), toward=1), hint("indication2", (3.6, 1.0), toward=-1),
            follower("follow1", "indication1", left), follower("follow2", "indication2", right),
            hint("panhint", held, image="hint_arrow")]


def aim(kind, fx_kind, side):
    """Where a pour is thrown: the oil's stream arcs in along the bottle's neck, spice from the
    left falls in towards the middle rather than away from it."""
    if kind == "oil":
        return dict(r.BOTTLE_STREAM)
    if fx_kind == "specks" and side == "left":
        return {"angle": -70}
    return {}


def beats(anim, length, loop, event):
    """The animator's throb repeated into one clip of `length` seconds (a whole number of beats,
    so it ends at rest) whose start calls `event`: a clip that sounds once per play, or, looping,
    once a cycle."""
    clip = anim["clips"][0]
    period = clip["length"]
    n = max(1, round(length / period))
    track = "scale" if "scale" in clip else "color"
    keys = []
    for k in range(n):
        for key in clip[track][(1 if k else 0):]:
            keys.append([key[0] * length / (n * period) + k * length / n] + key[1:])
    out = {"name": clip["name"], "length": length, "loop": loop, track: keys,
           "events": [[0, event]]}
    return {"enabled": False, "clip": 0, "clips": [out]}


def sounding(o, clip, length, loop=False):
    """An item whose pour (or stir) animation plays `clip` as it starts, through the receiver."""
    o["animator"] = beats(o["animator"], length, loop, "sound")
    o["components"].append(s.component("meatsound", {"clip": clip}))
    return o


def stage_items(st, rows, land, hold=r.POUR_HOLD):
    """Items from rows (name, kind, art, home, entry, side, fx colour, fx kind, spout, sound);
    their pours end at the level `land` of what they fall onto, hold for `hold` seconds and
    sound `sound` from the tip on."""
    items, fx = [], []
    for name, kind, art, home, entry, side, color, fx_kind, spout, clip in rows:
        indi1, indi2 = st + "/" + ("indication1" if side == "left" else "indication2"), st + "/panhint"
        start = -12 if side == "left" else 12
        if kind == "plate":
            items.append(plate_item(name, art, home, start, entry, st, indi1, indi2, hold))
        elif kind == "bottle":
            items.append(item(name, art, 120, 300, home, start, entry, st, indi1, indi2, hold=hold))
        elif kind == "jar":
            items.append(item(name, art, 110, 220, home, start, entry, st, indi1, indi2, hold=hold))
        elif kind == "jug":
            items.append(item(name, art, 180, 300, home, start, entry, st, indi1, indi2, hold=hold))
        else:
            items.append(item(name, art, 140, 360, home, start, entry, st, indi1, indi2, hold=hold))
        if clip:
            sounding(items[-1], clip, hold)
        fx.append(pour_fx("fx_" + name, spout, color, fx_kind, land=land, **aim(kind, fx_kind, side)))
    return items, fx


def spoon(st, entry, home=SPOON_HOME):
    return item("spoon", "spoon", 104, 352, home, -12, entry, st, st + "/indication1",
                st + "/panhint", rotation=SPOON_ROT)


MIX_CLIP = 1.5  # the length of "mix": two turns of the spoon


def stirring(sp, stir):
    """A pan spoon that sounds "mix" all through its `stir` seconds, a whole number of turns so
    it stops at rest."""
    return sounding(sp, "mix", stir / max(1, round(stir / MIX_CLIP)), loop=True)


# ---- the props: bowl and stove ----------------------------------------------------------

BOWL_LAYERS = [  # pour number order; draw order keeps the milk under the bread
    ("l_bread", "bowl_bread", 3), ("l_milk", "bowl_milk", 1), ("l_beef", "bowl_beef", 4),
    ("l_egg1", "bowl_egg1", 5), ("l_egg2", "bowl_egg2", 5), ("l_coriander", "bowl_coriander", 6),
    ("l_worce", "bowl_worce", 7), ("l_sauce", "bowl_sauce", 8), ("l_salt", "bowl_salt2", 9),
    ("l_pepper", "bowl_pepper", 10)]
PAN_BASE = [("l_oil", "layer_oil", 1)]
PAN_FRY = [("l_onion", "layer_onion", 3), ("l_ginger", "layer_ginger", 4)]
PAN_SAUCE = [("l_ketchup", "layer_ketchup"), ("l_masala", "layer_masala"),
             ("l_paprika", "layer_paprika"), ("l_onionpowder", "layer_onionpowder"),
             ("l_mustard", "layer_mustard"), ("l_garlic", "layer_garlic")]


def bowl_prop():
    inside = (BOWL_IN[0] - BOWL_POS[0], BOWL_IN[1] - BOWL_POS[1])
    base = s.obj("base", position=inside, children=[
        layer(n, img, (0, 0), 380, 200, order=o, scale=0.98 if n.startswith("l_egg") else 0.0,
              active=not n.startswith("l_egg"))
        for n, img, o in BOWL_LAYERS])
    fill = s.obj("fill", children=[
        base,
        s.obj("mixlayer", position=inside, active=False, scale=0.98,
              sprite=spr("bowl_meat_1", 380, 200, order=12),
              animator=frames_animator(["bowl_meat_1", "bowl_meat_2"], 0.5)),
        s.obj("finallayer", position=inside, active=False, scale=0.98,
              sprite=spr("bowl_meat_final", 380, 200, order=13)),
    ])
    return s.obj("bowl", position=BOWL_POS, tag="plate", sprite=spr("bowl", 560, 380, "table", 0),
                 shape=box(2.8, 1.4, True, (0, 0.3)), children=[fill])


def stove_prop():
    """The stove and pan: the first stage's base, then the glaze, grow in pan/fill."""
    # The fried onion and ginger ride on the fry layer, so the masala that hides it takes them
    # along; the fry shows (alpha 1) only while its animator runs, from the stir on.
    fry = s.obj("fry", scale=0.98, sprite=spr("pan_fry_1", 400, 220, order=14, color=[1, 1, 1, 0]),
                animator={"enabled": False, "clip": 0, "clips": [{
                    "name": "fry", "length": 0.5, "loop": True,
                    "frames": ["pan_fry_1", "pan_fry_2"],
                    "color": [[0, 1, 1, 1, 1], [0.5, 1, 1, 1, 1]]}]},
                children=[layer(n, img, (0, 0), order=o) for n, img, o in PAN_FRY])
    base = s.obj("base", children=[
        layer(n, img, (0, 0), order=o) for n, img, o in PAN_BASE] + [
        s.obj("oil_layer", sprite=spr("layer_oil", 400, 220, order=2, color=[1, 1, 1, 0]),
              scale=0.98, animator=r.shimmer_animator())])
    sauce = s.obj("sauce", children=[layer(n, img, (0, 0), order=20 + i)
                                     for i, (n, img) in enumerate(PAN_SAUCE)])
    fill = s.obj("fill", position=(PAN_IN[0] - PAN_POS[0], PAN_IN[1] - PAN_POS[1]), children=[
        base, fry, sauce,
        # The glaze swirls by itself whenever it shows: the stir only swaps it in.
        s.obj("mixlayer", active=False, scale=0.98, sprite=spr("pan_glaze_1", 400, 220, order=30),
              animator=frames_animator(["pan_glaze_1", "pan_glaze_2"], 0.5, enabled=True)),
        s.obj("finallayer", active=False, scale=0.98, sprite=spr("pan_glaze", 400, 220, order=31)),
    ])
    # The pan cooks over a low flame already lit: these stages have no stove controls.
    return s.obj("stove", active=False, children=[
        r.stove_body(), r.flame(active=True), r.pan([fill])])


# ---- the loaf: shaped from the bowl's mixture, it rests by the stove until it is glazed -----

TRAY_POS = (4.6, -2.45)   # the counter's front right corner, clear of both pan stages' items
LOAF_ON_TRAY = (0, 0.12)  # the loaf stands on the tray's sheet
BRUSH_FROM = (PAN_IN[0] + 0.4, PAN_IN[1] + 0.7)   # dipped in the pan's glaze


def tray_prop():
    loaf = s.obj("loaf", position=LOAF_ON_TRAY, sprite=spr("loaf_raw", 300, 170, "table", 2),
                 children=[s.obj("glaze", sprite=spr("loaf_glaze", 300, 170, "table", 3,
                                                     color=[1, 1, 1, 0]))])
    brush_at = (TRAY_POS[0] + LOAF_ON_TRAY[0], TRAY_POS[1] + LOAF_ON_TRAY[1] + 0.95)
    return [s.obj("tray", position=TRAY_POS, active=False, sprite=spr("tray", 420, 170, "table", 1),
                  children=[loaf]),
            s.obj("brush", position=BRUSH_FROM, active=False, rotation=-20,
                  sprite=spr("brush_glaze", 90, 300, "Front", 30)),
            s.obj("brushAt", position=brush_at)]


# ---- stage 3: the mixture in the bowl (the scene opens here) ---------------------------

MIXTURE = [
    ("bread", "plate", "food_bread", (3.45, -1.05), "AddBread", "right", (0.95, 0.83, 0.6, 1),
     "bits", RIGHT_SPOUT, "bowlpour"),
    ("milk", "jug", "jug_milk", (-4.8, 0.85), "AddMilk", "left", (1, 1, 1, 1), "liquid",
     BOTTLE_LEFT, "pouring"),
    ("beef", "plate", "food_beef", (3.45, 0.45), "AddBeef", "right", (0.85, 0.4, 0.42, 1),
     "bits", RIGHT_SPOUT, "bowlpour"),
    ("coriander", "plate", "food_coriander", (-4.3, 0.6), "AddCorni", "left", (0.3, 0.7, 0.25, 1),
     "bits", LEFT_SPOUT, "powder"),
    ("worce", "plate", "food_worce", (3.45, -1.05), "AddWorce", "right", (0.35, 0.18, 0.1, 1),
     "liquid", RIGHT_SPOUT, "pouring"),
    ("sauce", "plate", "food_sauce", (-4.3, -1.1), "AddSauce", "left", (0.85, 0.2, 0.15, 1),
     "liquid", LEFT_SPOUT, "pouring"),
    ("salt", "jar", "shaker_salt", (2.8, 0.75), "AddSalt", "right", (1, 1, 1, 1), "specks",
     BOTTLE_RIGHT, "salt"),
    ("pepper", "jar", "shaker_pepper", (4.8, 0.75), "AddPepper", "right", (0.15, 0.15, 0.15, 1),
     "specks", BOTTLE_RIGHT, "salt"),
]
EGG_HOMES = {"egg1": (-3.5, -1.25), "egg": (-4.75, -1.25)}
EGG_POSE = (-2.14, 0)
EGG_DRIP = (-1.6, -0.3)  # under the egg's open shell, inside the bowl's rim


def egg(st, name, entry):
    """An egg: its crack animation plays over the bowl, its events reach the receiver."""
    home = EGG_HOMES[name]
    w, h = 140 * EGG_SCALE, 180 * EGG_SCALE
    crack = {"enabled": False, "clip": 0, "clips": [{
        "name": "crack", "length": 0.9, "loop": False,
        "frames": ["egg_1", "egg_2", "egg_3"], "events": [[0.3, "crack"], [0.9, "animend"]]}]}
    return s.obj(name, position=(-12, home[1]), sprite=spr("egg_1", w, h, order=20),
                 shape=box(w / r.PPU * 0.9, h / r.PPU * 0.9), animator=crack, components=[
                     s.component("dragmain", {"indi1": st + "/indication1", "indi2": st + "/panhint",
                                              "pos2": [home[0], home[1], 0]}),
                     s.component("forcol", {"sequnce": st, "function": entry}),
                     s.component("meategg", {"part": st})])


def stage3():
    st = SEQ3
    items, fx = stage_items(st, MIXTURE, BOWL_IN[1] + 0.05)
    by_name = {i["name"]: i for i in items}
    fx_by = {f["name"]: f for f in fx}
    # The cracked egg drips into the bowl once; its drops end on the bowl's contents.
    egg_fx = [r.particles(n, EGG_DRIP, "particle_drop", (1, 0.85, 0.3, 1), angle=-80, spread=14,
                          speed=(0.3, 0.7), gravity=4, size=(0.16, 0.08), rate=0, burst=14,
                          loop=False, lifetime=round(r.fall_time(EGG_DRIP[1], BOWL_IN[1], -80, 14,
                                                                 (0.3, 0.7), 4), 3))
              for n in ("fx_egg1", "fx_egg")]
    order = ["bread", "milk", "beef", "egg1", "egg", "coriander", "worce", "sauce", "salt", "pepper"]
    fx_paths = [st + "/" + ("fx_" + n) for n in order]
    left = ["milk", "egg1", "egg", "coriander", "sauce", "spoon"]
    right = ["bread", "beef", "worce", "salt", "pepper"]
    children = ([by_name[n] for n in ("bread", "milk", "beef")] +
                [egg(st, "egg1", "AddEgg1"), egg(st, "egg", "AddEgg")] +
                [by_name[n] for n in ("coriander", "worce", "sauce", "salt", "pepper")] +
                [spoon(st, "StirBowl")] + list(fx_by.values()) + egg_fx +
                hints(st, left, right, (BOWL_IN[0], 0.85)))
    base = "bowl/fill/base/"
    stage = s.obj(st, active=False, children=children, components=[s.component("onPart3", {
        "particles": fx_paths,
        "layer3": [base + n for n, _, _ in BOWL_LAYERS],
        "bread": st + "/bread", "milk": st + "/milk", "beef": st + "/beef",
        "egg": st + "/egg", "egg1": st + "/egg1",
        "coriander": st + "/coriander", "worce": st + "/worce", "sauce": st + "/sauce",
        "salt": st + "/salt", "pepper": st + "/pepper",
        "indication1": st + "/indication1", "indication2": st + "/indication2",
        "spoon": st + "/spoon",
        "layer": "bowl/fill/base", "mixlayer": "bowl/fill/mixlayer",
        "finallayer": "bowl/fill/finallayer",
    })])
    return stage


# ---- stage 1: the onion-ginger base in the pan -----------------------------------------

BASE = [
    ("oil", "oil", "bottle_oil", (-4.75, 0.45), "AddOil", "left", (1, 0.85, 0.3, 1), "liquid",
     OIL_SPOUT, "pouring"),
    ("onion", "plate", "food_onion", (3.3, -0.95), "AddOnion", "right", (0.86, 0.64, 0.84, 1),
     "bits", RIGHT_SPOUT, "bowlpour"),
    ("ginger", "plate", "food_ginger", (3.3, 0.55), "AddGinger", "right", (0.95, 0.84, 0.5, 1),
     "bits", RIGHT_SPOUT, "bowlpour"),
]


def stage1():
    st = SEQ1
    items, fx = stage_items(st, BASE, r.PAN_SURFACE, PAN_HOLD)
    children = items + fx + [stirring(spoon(st, "OnMixing1"), BASE_STIR)] + hints(
        st, ["oil", "spoon"], ["onion", "ginger"], (PAN_IN[0], 1.0))
    fill = "stove/pan/fill/"
    return s.obj(st, active=False, children=children, components=[s.component("onPart1", {
        "particles": [st + "/" + f["name"] for f in fx],
        "layer1": [fill + "base/l_oil", fill + "fry/l_onion", fill + "fry/l_ginger"],
        "oil": st + "/oil", "onion": st + "/onion", "ginger": st + "/ginger",
        "oil_layer": fill + "base/oil_layer",
        "indication1": st + "/indication1", "indication2": st + "/indication2",
        "spoon": st + "/spoon", "mixlayer1": fill + "fry",
    })])


# ---- stage 2: the glaze in the pan -----------------------------------------------------

GLAZE = [
    ("ketchup", "bottle", "bottle_ketchup", (3.55, 0.2), "AddKetucp", "right", (0.85, 0.2, 0.15, 1),
     "liquid", BOTTLE_RIGHT, "pouring"),
    ("masala", "plate", "food_masala", (-4.3, -0.95), "AddMasala", "left", (0.77, 0.42, 0.17, 1),
     "specks", MASALA_SPOUT, "powder"),
    ("paprika", "jar", "jar_paprika", (-5.25, 0.55), "AddPaprika", "left", (0.85, 0.28, 0.17, 1),
     "specks", BOTTLE_LEFT, "powder"),
    ("onion", "jar", "jar_onion", (3.0, 0.55), "AddOnion", "right", (0.95, 0.9, 0.78, 1),
     "specks", BOTTLE_RIGHT, "powder"),
    ("mustard", "bottle", "bottle_mustard", (4.65, 0.2), "AddMustard", "right", (0.96, 0.77, 0.19, 1),
     "liquid", BOTTLE_RIGHT, "pouring"),
    ("garlic", "jar", "jar_garlic", (-3.55, 0.55), "AddGarlic", "left", (0.98, 0.96, 0.89, 1),
     "specks", BOTTLE_LEFT, "powder"),
]


def stage2():
    st = SEQ2
    items, fx = stage_items(st, GLAZE, r.PAN_SURFACE, PAN_HOLD)
    # The spoon rests lower here: the jars take the left side's top.
    sp = stirring(spoon(st, "OnMixing2", (-3.6, -1.0)), GLAZE_STIR)
    children = items + fx + [sp] + hints(
        st, ["masala", "paprika", "garlic", "spoon"], ["ketchup", "onion", "mustard"], (PAN_IN[0], 1.0))
    fill = "stove/pan/fill/"
    return s.obj(st, active=False, children=children, components=[s.component("onPart2", {
        "particles": [st + "/" + f["name"] for f in fx],
        "layer2": [fill + "sauce/" + n for n, _ in PAN_SAUCE],
        "ketchup": st + "/ketchup", "masala": st + "/masala", "paprika": st + "/paprika",
        "mustard": st + "/mustard", "onion": st + "/onion", "garlic": st + "/garlic",
        "indication1": st + "/indication1", "indication2": st + "/indication2",
        "spoon": st + "/spoon",
        "layer": fill + "sauce", "mixlayer": fill + "mixlayer", "finallayer": fill + "finallayer",
        "mix1": fill + "base", "part1Layer": fill + "fry",
    })])


# ---- the finale and the scene ----------------------------------------------------------

DISH = (0, -1.55)  # over the bite rectangle -1.5 < x < 1.5, -2.3 < y < -1.0


def build():
    world = ([r.kitchen(), bowl_prop(), stove_prop()] + tray_prop() + [stage1(), stage2(), stage3()] +
             r.finale(SEQ4, "dish_meat", (640, 330), DISH, bite_image="bite_meat", rim=None))
    seq = s.component("meatmain", {
        "img": "img", **r.finale_fields(SEQ4),
        "seq1": SEQ1, "seq2": SEQ2, "seq3": SEQ3, "seq4": SEQ4,
        "stove": "stove", "bowl": "bowl",
        "tray": "tray", "glaze": "tray/loaf/glaze", "brush": "brush", "glazeAt": "brushAt",
    })
    return s.make_scene(world=world, ui=[r.transition_overlay()], camera_components=[seq])


if __name__ == "__main__":
    print(s.write_scene(FILE, build()))
