"""Builders every recipe scene shares: sprites at the art's pixel size, shapes, the small
animators, hint indicators, draggable items and plates, pour particles, the tap controls, and
the eating finale with its bite marks and win particles.

Hints come in three looks, so a player can tell what a hint asks: drag_hint ("drag this": the
hand pulls along a dashed trail) on items and tools, tap_hint ("tap here": the fingertip
presses and a ring ripples) on tap controls such as knobs, and target_hint (the arrow) over
where a held item goes. Give each tap control its own tap_hint; never share one indicator
between a drag and a tap.

Keyframe tracks are absolute local values, so an animator never keys the position or rotation
of an object that tweens move: items pulse by scale or colour, indicators bob on a child.
"""
import math

import scenelib as s

PPU = 160.0  # art pixels per world unit


def px(w, h):
    return [w / PPU, h / PPU]


def spr(image, w, h, layer="Default", order=0, color=None):
    return s.sprite(image, px(w, h), layer, order, color)


def box(w, h, enabled=False, offset=(0, 0)):
    return {"box": [w, h], "offset": list(offset), "enabled": enabled}


# How long a pour holds the item tipped over the pan or bowl; the meat's pan stages hold 2 s.
POUR_HOLD = 2.2


def pulse_animator(kind="scale", amount=0.05, period=0.4, hold=None):
    """An item's pour animation: a gentle throb, by scale or by tint. The pour step plays it for
    `hold` seconds and stops it where it stands, so with a hold the beat is fitted to end the hold
    at rest; otherwise a poured plate would stay grey, a bottle a size too big."""
    if hold:
        period = hold / max(1, round(hold / period))
    if kind == "scale":
        keys = {"scale": [[0, 1], [period / 2, 1 + amount], [period, 1]]}
    else:
        keys = {"color": [[0, 1, 1, 1, 1], [period / 2, 1 - amount, 1 - amount, 1 - amount, 1],
                          [period, 1, 1, 1, 1]]}
    clip = {"name": "pour", "length": period, "loop": True}
    clip.update(keys)
    return {"enabled": False, "clip": 0, "clips": [clip]}


def frames_animator(frames, length, loop=True, enabled=False):
    return {"enabled": enabled, "clip": 0,
            "clips": [{"name": "frames", "length": length, "loop": loop, "frames": frames}]}


def bob_animator(height=0.18, period=0.8, base=(0, 0)):
    x, y = base
    return {"enabled": True, "clip": 0, "clips": [{
        "name": "bob", "length": period, "loop": True,
        "position": [[0, x, y, 0], [period / 2, x, y + height, 0], [period, x, y, 0]]}]}


# The hand's fingertip sits this far left of and below the middle of its art.
HAND_TIP = (-0.32, -0.47)


def _hand(base, animator):
    return s.obj("look", position=base, sprite=spr("hint_hand", 150, 170, "Front", 40),
                 animator=animator)


def _loop(name, length, **tracks):
    clip = {"name": name, "length": length, "loop": True}
    clip.update(tracks)
    return {"enabled": True, "clip": 0, "clips": [clip]}


def drag_hint(name, pos, active=False, tip=(0, 0), toward=None, lift=0):
    """"Drag this": the hand's fingertip rests on the item, then pulls it a short way along a
    dashed arc, fades and starts again.

    The stages place the parent; the fingertip rests on the parent shifted by `tip` (the child
    "tip" marks it). The trail arcs towards `toward` (+1 right, -1 left), by default towards the
    middle of the counter. With `lift` (degrees) the trail climbs as it leaves, so its arrowhead
    clears an item standing a trail's length beside the one it asks for.
    """
    d = toward if toward is not None else (1 if pos[0] + tip[0] < 0 else -1)
    bx, by = tip[0] - HAND_TIP[0], tip[1] - HAND_TIP[1]
    lift = math.radians(lift * d)

    def turn(wx, wy):
        return (wx * math.cos(lift) - wy * math.sin(lift), wx * math.sin(lift) + wy * math.cos(lift))

    # Three points along the trail's arc, from the fingertip to the arrowhead.
    way = [turn(*w) for w in [(0, 0), (0.5 * d, 0.2), (0.95 * d, 0.08)]]
    at = [[bx + wx, by + wy, 0] for wx, wy in way]
    hand = _hand((bx, by), _loop(
        "pull", 1.5,
        position=[[0] + at[0], [0.3] + at[0], [0.75] + at[1], [1.15] + at[2], [1.5] + at[2]],
        color=[[0, 1, 1, 1, 0], [0.12, 1, 1, 1, 1], [1.05, 1, 1, 1, 1], [1.35, 1, 1, 1, 0],
               [1.5, 1, 1, 1, 0]]))
    tx, ty = turn(0.54 * d, 0.14)
    trail = s.obj("trail", position=(tip[0] + tx, tip[1] + ty), rotation=math.degrees(lift),
                  sprite=spr("hint_drag_trail" if d > 0 else "hint_drag_trail_l", 200, 110,
                             "Front", 38))
    head = s.obj("head", position=(tip[0] + way[2][0], tip[1] + way[2][1]))
    return s.obj(name, position=pos, active=active,
                 children=[s.obj("tip", position=tip), trail, hand, head])


def tap_hint(name, pos, active=False, tip=(0, 0)):
    """"Tap here": the fingertip presses on the spot and a ring ripples out from under it.

    The stages place the parent; the fingertip lands on the parent shifted by `tip` (the child
    "tip" marks it).
    """
    bx, by = tip[0] - HAND_TIP[0], tip[1] - HAND_TIP[1]
    ux, uy = bx + 0.1, by + 0.15  # lifted along the finger
    hand = _hand((bx, by), _loop(
        "press", 1.1,
        position=[[0, ux, uy, 0], [0.18, bx, by, 0], [0.4, bx, by, 0], [0.7, ux, uy, 0],
                  [1.1, ux, uy, 0]]))
    ring = s.obj("ring", position=tip, scale=0.3,
                 sprite=spr("hint_tap_ring", 120, 120, "Front", 39, color=[1, 1, 1, 0]),
                 animator=_loop("ripple", 1.1,
                                scale=[[0, 0.3], [0.18, 0.3], [0.8, 1.2], [1.1, 1.2]],
                                color=[[0, 1, 1, 1, 0], [0.18, 1, 1, 1, 1], [0.55, 1, 1, 1, 0.85],
                                       [0.9, 1, 1, 1, 0], [1.1, 1, 1, 1, 0]]))
    return s.obj(name, position=pos, active=active,
                 children=[s.obj("tip", position=tip), ring, hand])


def tap_or_drag_hint(name, pos, group, taps, active=False, tip=(0, 0), toward=None, follow=False):
    """A hint that a stage shares between tap controls and draggable items (the eggs and the
    whisk, the omelette to flip and to carry): it wears the tap look while one of `taps` (paths)
    is still on the counter and the drag look after. With `follow` the tap look rests on the
    first of `taps` still shown (what goes next when they go in that order). `group` is the path
    of its parent. Returns [the hint, the object that chooses its look]; both go into `group`."""
    here = group + "/" + name
    # The drag look sits at the hint's origin, so its trail's side is chosen from `pos` here.
    toward = toward if toward is not None else (1 if pos[0] + tip[0] < 0 else -1)
    hint_obj = s.obj(name, position=pos, active=active, children=[
        tap_hint("tap", (0, 0), True, tip), drag_hint("drag", (0, 0), False, tip, toward)])
    chooser = s.obj(name + "_look", components=[s.component("HintLook", {
        "tap": here + "/tap", "drag": here + "/drag", "taps": list(taps), "follow": follow})])
    return [hint_obj, chooser]


def target_hint(name, pos, active=False):
    """"Put it here": the arrow that bobs over the pan, bowl or board while an item is held;
    its point is 0.43 below its parent."""
    return s.obj(name, position=pos, active=active, children=[
        s.obj("look", sprite=spr("hint_arrow", 120, 150, "Front", 40), animator=bob_animator())])


def hint(name, pos, active=False, image="hint_hand", tip=(0, 0), kind=None, toward=None, lift=0):
    """A hint indicator of one of the three kinds, "drag", "tap" or "target"; without a kind,
    an arrow image makes a target hint and anything else a drag hint."""
    kind = kind or ("target" if image == "hint_arrow" else "drag")
    if kind == "tap":
        return tap_hint(name, pos, active, tip)
    if kind == "target":
        return target_hint(name, pos, active)
    return drag_hint(name, pos, active, tip, toward, lift)


def particles(name, pos, image, color, angle=-90, spread=30, speed=(0.6, 1.4), gravity=3.0,
              size=(0.18, 0.08), rate=30, area=(0.3, 0.1), layer="Default", order=25,
              lifetime=0.9, loop=True, burst=0, active=True):
    return s.obj(name, position=pos, active=active, particles={
        "image": image, "rate": rate, "burst": burst, "duration": 1, "loop": loop,
        "lifetime": lifetime, "speed": list(speed), "angle": angle, "spread": spread,
        "gravity": gravity, "size": list(size), "colorStart": list(color),
        "colorEnd": [color[0], color[1], color[2], 0], "area": list(area), "layer": layer,
        "order": order, "playOnAwake": False})


def stir_shine(pos, area, name="shine", color=(1, 1, 0.8, 1)):
    """The sparkles over the pan or bowl while a spoon stirs it, hidden until the stir starts;
    `area` is the spread of the contents they rise from."""
    return particles(name, pos, "particle_sparkle", color, angle=90, spread=360, speed=(0.1, 0.5),
                     gravity=0, size=(0.25, 0.05), rate=14, area=area, order=40, active=False)


def item(name, image, w, h, home, start_x, trigger, stage, indi1, indi2, is_parent=False,
         children=None, animator=None, shape=None, rotation=None, order=20, hold=POUR_HOLD):
    """A draggable ingredient or tool waiting off the counter at start_x."""
    comps = [s.component("dragmain", {"indi1": indi1, "indi2": indi2, "isParent": is_parent,
                                      "pos2": [home[0], home[1], 0]})]
    if trigger:
        comps.append(s.component("forcol", {"sequnce": stage, "function": trigger}))
    sw, sh = px(w, h)
    o = s.obj(name, position=(start_x, home[1]), sprite=spr(image, w, h, order=order),
              shape=shape or box(sw * 0.9, sh * 0.9), animator=animator or pulse_animator(hold=hold),
              components=comps, children=children)
    if rotation is not None:
        o["rotation"] = rotation
    return o


def plate_item(name, food, home, start_x, trigger, stage, indi1, indi2, hold=POUR_HOLD, emptied=None):
    """A plate with its food as first child; the food fades as it is tipped into the pan. With
    `emptied` (the dish poured out) a dish stays on the plate under the food, so what is left
    once the food has faded is the empty dish, not a bare plate."""
    children = [s.obj("food", position=(0, 0.2), sprite=spr(food, 240, 100, order=22 if emptied else 21))]
    if emptied:
        children.append(s.obj("emptied", position=(0, 0.2), sprite=spr(emptied, 240, 100, order=21)))
    return item(name, "plate", 320, 130, home, start_x, trigger, stage, indi1, indi2,
                is_parent=True, animator=pulse_animator("color", 0.12, hold=hold), children=children)


def layer(name, image, pos, w=400, h=220, scale=0.0, order=1, active=True, **kw):
    return s.obj(name, position=pos, scale=scale, active=active,
                 sprite=spr(image, w, h, order=order), **kw)


def turnoff(stage, indi, function="", obj=None, empl=False, f=False):
    fields = {"part": stage, "indi": indi, "empl": empl, "f": f}
    if obj:
        fields["obj"] = obj
    if function:
        fields["function"] = function
    return s.component("turnoff", fields)


def shimmer_animator(alpha=0.45, period=0.6):
    return {"enabled": False, "clip": 0, "clips": [{
        "name": "shimmer", "length": period, "loop": True,
        "color": [[0, 1, 1, 1, 0.0], [period / 2, 1, 1, 1, alpha], [period, 1, 1, 1, 0.0]]}]}


# How each kind of pour falls: image, direction, cone, speeds, gravity, size, rate, emitter area.
POUR_KINDS = {
    "liquid": dict(image="particle_drop", angle=-80, spread=12, speed=(0.3, 0.8), gravity=5,
                   size=(0.16, 0.1), rate=40),
    "specks": dict(image="particle_dot", angle=240, spread=25, speed=(0.4, 1.0), gravity=3,
                   size=(0.07, 0.04), rate=45, area=(0.15, 0.05)),
    "flour": dict(image="particle_steam", angle=-100, spread=50, speed=(0.2, 0.7), gravity=0.6,
                  size=(0.5, 0.9), rate=18, lifetime=1.2),
    "bits": dict(image="particle_crumb", spread=30, speed=(0.5, 1.2), gravity=4,
                 size=(0.16, 0.08), rate=30),
}


def fall_time(y0, land, angle, spread, speed, gravity):
    """Seconds until the fastest, steepest drop of a cone falls from y0 to the level `land`."""
    steps = 12
    vy = min(speed[1] * math.sin(math.radians(angle - spread / 2 + spread * k / steps))
             for k in range(steps + 1))
    drop = y0 - land
    if gravity <= 0:
        return drop / -vy if vy < 0 else 1.0
    return (vy + math.sqrt(vy * vy + 2 * gravity * drop)) / gravity


def pour_fx(name, spout, color, kind, land=None, angle=None, speed=None):
    """A pour effect at the spout. With `land` (the world y of what the pour falls onto) each
    drop ends where it meets the contents, so none falls through the pan or bowl; `angle` and
    `speed` aim a stream (a tilted bottle throws it along its neck)."""
    k = dict(POUR_KINDS[kind])
    if angle is not None:
        k["angle"] = angle
    elif kind == "bits":
        k["angle"] = 200 if spout[0] > -1 else -25
    if speed is not None:
        k["speed"] = speed
    if land is not None:
        k["lifetime"] = round(fall_time(spout[1], land, k["angle"], k["spread"], k["speed"],
                                        k["gravity"]), 3)
    image = k.pop("image")
    return particles(name, spout, image, color, **k)


def finale(seq5, dish_image, dish_px, dish_pos=(0, -1.6), bite_image="bite_mark",
           rim=(0, -2.525), rim_size=(3.2, 0.4)):
    """The dish over its bite rectangle, the "Tap to eat" prompt, the cheer of the win, the bite
    template and the win particles; rim=None leaves out the rim's tap area. Returns [dish group,
    bite template, confetti]; finale_fields() wires them into the sequencer."""
    dish = s.obj(seq5, active=False, children=[
        s.obj("dish", position=dish_pos, sprite=spr(dish_image, dish_px[0], dish_px[1], order=5)),
        cheer(dish_pos, dish_px),
        # The prompt holds the rim's tap area: the last bite hides the prompt, so taps after the
        # meal count nothing.
        s.obj("taptext", children=[
            s.obj("label", position=(0, -0.15), scale=0.8,
                  sprite=spr("label_tap_to_eat", 620, 130, "Front", 50),
                  animator={"enabled": True, "clip": 0, "clips": [{
                      "name": "pulse", "length": 1.0, "loop": True,
                      "scale": [[0, 0.8], [0.5, 0.86], [1.0, 0.8]]}]}),
            eat_hand(dish_pos),
        ] + ([] if rim is None else [
            # The dish's lower rim bites too; it lies below the bite rectangle, so one press is
            # never counted by both paths. Only the empanadas sequencer answers it.
            s.obj("eatrim", position=rim, shape=rim_box(rim_size), components=[s.component("eat")])])),
    ])
    return [dish, bite_template(bite_image), win_particles()]


def rim_box(size):
    """The rim's tap area: a thumb high, grown downwards only, so its top edge stays under the
    bite rectangle."""
    h = max(size[1], s.MIN_TOUCH_WORLD)
    return box(size[0], h, True, (0, -(h - size[1]) / 2))


def bite_template(image="bite_mark"):
    """The bite mark the sequencer copies onto the dish."""
    # Copies keep the template's active flag, so the template is live but off screen.
    return s.obj("bite", position=(20, 0), rotation=-8, sprite=spr(image, 112, 112, "Front", 60))


def win_particles():
    """The confetti of a finished meal."""
    return s.obj("parti", position=(0, 3.6), particles={
        "image": "particle_star", "rate": 0, "burst": 80, "duration": 1.5, "loop": False,
        "lifetime": 2.6, "speed": [0.5, 2.0], "angle": -90, "spread": 120, "gravity": 1.2,
        "size": [0.32, 0.2], "colorStart": [1, 0.86, 0.3, 1], "colorEnd": [1, 0.5, 0.4, 0.7],
        "area": [11, 0.3], "layer": "Front", "order": 80, "playOnAwake": False})


def tap_to_eat(name="taptext", pos=(0, 0), active=False, dish_pos=(0, -1.6)):
    """The pulsing "Tap to eat" prompt on its own, for a finale that shows it by itself, with
    its hand pressing on the dish at dish_pos."""
    return s.obj(name, position=pos, active=active, children=[
        s.obj("label", scale=0.8, sprite=spr("label_tap_to_eat", 620, 130, "Front", 50),
              animator={"enabled": True, "clip": 0, "clips": [{
                  "name": "pulse", "length": 1.0, "loop": True,
                  "scale": [[0, 0.8], [0.5, 0.86], [1.0, 0.8]]}]}),
        eat_hand((dish_pos[0] - pos[0], dish_pos[1] - pos[1]))])


def eat_hand(dish_pos):
    """The prompt's "tap here": the pressing fingertip and its ring on the dish (dish_pos is
    local to the prompt), a little right of the middle so the words stay clear."""
    return tap_hint("hand", (dish_pos[0] + 0.35, dish_pos[1] + 0.1), True)


def cheer(dish_pos, dish_px):
    """What celebrates the win on the dish: a "Yummy!" badge that pops up over it and a burst
    of sparkles from it. Hidden until the sequencer shows it."""
    top = dish_pos[1] + dish_px[1] / PPU / 2
    pop = {"enabled": False, "clip": 0, "clips": [{
        "name": "pop", "length": 0.45, "loop": False,
        "scale": [[0, 0.2], [0.25, 1.15], [0.45, 1.0]],
        "position": [[0, dish_pos[0], top - 0.3, 0], [0.25, dish_pos[0], top + 0.45, 0],
                     [0.45, dish_pos[0], top + 0.35, 0]]}]}
    return s.obj("cheer", position=(dish_pos[0], top + 0.35), active=False,
                 sprite=spr("badge_yummy", 420, 190, "Front", 70), animator=pop, particles={
                     "image": "particle_sparkle", "rate": 0, "burst": 36, "duration": 1.0,
                     "loop": False, "lifetime": 1.1, "speed": [1.2, 2.6], "angle": 90,
                     "spread": 360, "gravity": 0.8, "size": [0.34, 0.08],
                     "colorStart": [1, 0.93, 0.45, 1], "colorEnd": [1, 1, 1, 0],
                     "area": [dish_px[0] / PPU * 0.6, 0.3], "layer": "Front", "order": 75,
                     "playOnAwake": False})


def finale_fields(seq5):
    """The sequencer fields that wire the finale() objects."""
    return {"next": "SettingsCanvas/next_btn", "taptext": seq5 + "/taptext", "bite": "bite",
            "parti": "parti", "dish": seq5 + "/dish", "cheer": seq5 + "/cheer"}


def transition_overlay():
    """The overlay the sequencer raises for 2 s between stages (UI layer)."""
    return s.obj("img", position=(0, 0), active=False, ui=s.ui(s.SCREEN_PX, "overlay_transition"))


def kitchen():
    return s.sprite_obj("kitchen", "kitchen_bg", size=s.FULL_SCREEN, layer="Background")


# ---- the stove, as every recipe on it draws it ----------------------------------------------

PAN_POS = (-0.8, -0.55)    # the pan on the front burner
PAN_IN = (-0.5, -0.6)      # centre of the pan's inner ellipse
# The burner knob on the front panel. A knob's tap control slides it to x = -1.33, so it sits
# there from the start and stays put; the lit flame carries the turned knob over it.
KNOB = (-1.33, -2.45)
SPOUT_RIGHT = (0.2, -0.05)  # where a plate tipped at (1.16, 0.35) by +25 lets its food go
SPOUT_LEFT = (-1.35, 0.2)   # the same for a plate tipped at (-2.3, 0.65) by -25
SPOUT_BOTTLE = (-1.8, 0.42)  # the neck of a bottle held at (-2.9, 1) by -120
PAN_SURFACE = PAN_IN[1] + 0.05  # where pours meet what is already in the pan
# That bottle's stream leaves along the neck and arcs in over the rim.
BOTTLE_STREAM = {"angle": -20, "speed": (1.2, 1.6)}


def stove_body():
    return s.obj("body", position=(0.5, -1.45), sprite=spr("stove", 900, 420, "Background", 5))


def flame(name="fire", active=False, x=PAN_IN[0]):
    """The burner's flame under a pan whose inside is centred at x, hidden until lit; it
    carries the turned knob."""
    pos = (x, -1.25)
    return s.obj(name, position=pos, active=active, sprite=spr("flame_1", 420, 180, "table", -2),
                 animator=frames_animator(["flame_1", "flame_2", "flame_3"], 0.45, enabled=True),
                 children=[s.obj("knob_on", position=(KNOB[0] - pos[0], KNOB[1] - pos[1]),
                                 sprite=spr("stove_knob_on", 75, 75, "Default", 31))])


def pan(children, tag="plate", animator=None):
    """The frying pan on the front burner, a drop target with the given tag."""
    return s.obj("pan", position=PAN_POS, tag=tag, sprite=spr("pan", 600, 340, "table", 0),
                 shape=box(2.6, 1.5, True, (0.3, 0)), animator=animator, children=children)


def knob(name, stage, hint_path, function, obj_path, active=True, enabled=False, f=False):
    """The burner knob as a tap control that calls the stage (after its slide, in place); with
    f its press also puts the stage's flame out."""
    return s.obj(name, position=KNOB, active=active,
                 sprite=spr("stove_knob", 75, 75, "Default", 30), shape=box(0.55, 0.55, enabled),
                 components=[turnoff(stage, hint_path, function, obj=obj_path, f=f)])
