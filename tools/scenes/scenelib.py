"""Small helpers for writing scene JSON: objects, sprites, UI elements, buttons, components,
and the rig every scene shares (main camera with the settings component, sound service,
settings gear and panel).

A scene script builds its own content and hands it to make_scene():

    import scenelib as s
    doc = s.make_scene(
        world=[s.sprite_obj("kitchen", "kitchen_bg", size=s.FULL_SCREEN, layer="Background")],
        ui=[...],                                  # the scene's own UI, under the settings rig
        camera_components=[s.component("EmpanadasMain", {...})],
        top=[...])                                 # drawn over the settings panel as well
    s.write_scene("empanadas.json", doc)

UI positions are design pixels (1920x1080, origin centre, y up); world positions are world
units (x -6..6, y -3.375..3.375).
"""
import json
import math
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCENE_DIR = os.path.join(ROOT, "assets", "scenes")

PACKAGE_ID = "com.happycooking.kitchen"
CAMERA = "Main Camera"
SOUND = "SoundManager"
PANEL = "SettingPanelPopup"
FULL_SCREEN = [12, 6.75]
SCREEN_PX = [1920, 1080]
# The smallest control a thumb hits surely: 44 px on a phone 390 px high held sideways, where
# the 1080 px high picture is shrunk to 390 px, plus a little for rounding. Controls may look
# smaller; their touch areas grow to this, the art stays as drawn.
MIN_TOUCH_PX = 124
MIN_TOUCH_WORLD = MIN_TOUCH_PX / 160.0  # world units at 160 design pixels per unit
# Component types that answer a press on their object's collision shape.
PRESS_COMPONENTS = {"dragmain", "knifedrag", "turnoff", "onshapes", "onempoff", "eat", "MyButton"}
LOADING_SCENE = 6

# Every clip slot of the sound service, wired to the clip of the same name.
CLIP_SLOTS = ["buttonClick", "pouring", "salt", "bailan", "mix", "powder", "boiling", "bite",
              "cut", "eggcrack", "fall", "lvlwin", "select", "doughcut", "butter", "back",
              "back2", "mov", "bread", "bowlpour", "gas1", "gasloop", "flour", "thingbread",
              "locked", "unlocked"]


# ---- objects ---------------------------------------------------------------------------

def obj(name, position=None, children=None, components=None, active=True, scale=None, **parts):
    """A scene object. `parts` are the optional parts: sprite, shape, animator, particles,
    audio, ui, camera, tag, rotation."""
    o = {"name": name}
    if not active:
        o["active"] = False
    if position is not None:
        o["position"] = list(position)
    if scale is not None:
        o["scale"] = scale
    for k, v in parts.items():
        if v is not None:
            o[k] = v
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def component(type_name, fields=None):
    c = {"type": type_name}
    if fields:
        c["fields"] = dict(fields)
    return c


def sprite(image, size=None, layer="Default", order=0, color=None):
    s = {"image": image, "layer": layer, "order": order}
    if size is not None:
        s["size"] = list(size)
    if color is not None:
        s["color"] = list(color)
    return s


def sprite_obj(name, image, position=(0, 0), size=None, layer="Default", order=0, **kw):
    return obj(name, position=position, sprite=sprite(image, size, layer, order), **kw)


def click(target, method, arg=None):
    c = {"target": target, "method": method}
    if arg is not None:
        c["arg"] = arg
    return c


def ui(size, image="", color=None, raycast=True, button=None):
    u = {"size": list(size), "image": image, "raycastTarget": raycast}
    if color is not None:
        u["color"] = list(color)
    if button is not None:
        u["button"] = button
    return u


def ui_obj(name, image, position, size, children=None, **kw):
    """A UI image that takes presses (so the world under it does not)."""
    return obj(name, position=position, ui=ui(size, image), children=children, **kw)


def button_obj(name, image, position, size, on_click, interactable=True, children=None, **kw):
    """A UI button; on_click is a list of click() bindings. A button drawn smaller than a thumb
    is an invisible touch area of the least size round its picture (the child "look")."""
    b = {"interactable": interactable, "onClick": list(on_click)}
    if min(size) >= MIN_TOUCH_PX:
        return obj(name, position=position, ui=ui(size, image, button=b), children=children, **kw)
    area = [max(v, MIN_TOUCH_PX) for v in size]
    look = obj("look", position=(0, 0), ui=ui(size, image, raycast=False))
    return obj(name, position=position, ui=ui(area, button=b), children=[look] + list(children or []),
               **kw)


def canvas(name, children, active=True, **kw):
    """A full-screen UI root that lets presses through to whatever lies under it."""
    return obj(name, position=(0, 0), ui=ui(SCREEN_PX, raycast=False), children=children,
               active=active, **kw)


def blocker(name, children, active=True, dim=0.55, **kw):
    """A full-screen UI root that swallows every press, dimming what lies under it."""
    # A tiny white image stretched and tinted: a dim needs no full-screen picture to decode.
    return obj(name, position=(0, 0),
               ui=ui(SCREEN_PX, "solid_white", color=[0, 0, 0, dim]),
               children=children, active=active, **kw)


def audio(clip=None, loop=False, play_on_awake=False, volume=1.0, channel=None):
    a = {"loop": loop, "playOnAwake": play_on_awake, "volume": volume}
    if clip:
        a["clip"] = clip
    if channel:
        a["channel"] = channel
    return a


# ---- the shared rig --------------------------------------------------------------------

def sound_manager():
    """The scene's sound service: one effect channel and two loop channels."""
    fields = {"effectSource": SOUND + "/effect", "loopSource": SOUND + "/loop",
              "loopSource2": SOUND + "/loop2"}
    fields.update({slot: slot for slot in CLIP_SLOTS})
    return obj(SOUND, components=[component("SoundManager", fields)], children=[
        obj("effect", audio=audio(loop=False, channel="effect")),
        obj("loop", audio=audio(loop=True, channel="loop")),
        obj("loop2", audio=audio(loop=True, channel="loop2")),
    ])


def background_music():
    """The music keeper "BgS"; the first one made lives for the whole run."""
    return obj("BgS", components=[component("BgSoundController")],
               audio=audio("music", loop=True, play_on_awake=True, channel="music"))


def settings_gear(name="set_btn_main", interactable=True):
    return button_obj(name, "btn_settings", (850, 430), (140, 140),
                      [click(CAMERA, "settingPanelOpen")], interactable=interactable)


def settings_panel(close_extra=()):
    """The pause panel: sound and music switches, Home, replay, rate, close. Hidden at start."""
    cam = CAMERA
    return blocker(PANEL, active=False, children=[
        ui_obj("panel", "panel_settings", (0, 0), (980, 720), children=[
            button_obj("VolumeButton", "sw_sound_on", (-170, 110), (180, 180),
                       [click(cam, "VolumeBtn")]),
            button_obj("MusicButton", "sw_music_on", (170, 110), (180, 180),
                       [click(cam, "MusicBtn")]),
            button_obj("HomeButton", "btn_home", (-250, -160), (180, 180), [click(cam, "HomeBtn")]),
            button_obj("ReplayButton", "btn_replay", (0, -160), (180, 180), [click(cam, "re")]),
            button_obj("RateButton", "btn_store", (250, -160), (180, 180), [click(cam, "rate_us")]),
            button_obj("CloseButton", "btn_close", (430, 300), (110, 110),
                       [click(cam, "settingPanelClose")] + list(close_extra)),
        ]),
    ])


def camera(components=(), background=(0.95, 0.89, 0.8, 1)):
    return obj(CAMERA, position=(0, 0, -10), tag="MainCamera",
               camera={"size": 3.375, "background": list(background)},
               components=list(components))


def settings_popup(gear_name):
    return component("SettingPopup", {
        "SettingPanelPopup": PANEL,
        "set_btn_main": gear_name,
        "next_btn": "next_btn",
        "GooglePackage": PACKAGE_ID,
        "MusicButton": PANEL + "/panel/MusicButton",
        "MusicOn": "sw_music_on",
        "MusicOff": "sw_music_off",
        "VolumeButton": PANEL + "/panel/VolumeButton",
        "VolumeOn": "sw_sound_on",
        "VolumeOff": "sw_sound_off",
    })


def shell_rig(camera_components=(), gear_name="set_btn_main", gear_interactable=True,
              panel_close_extra=()):
    """The part every scene shares, as (head, overlay): head goes first in the scene (camera
    with the settings component and the given components, sound service), overlay after the
    scene's own UI (gear, Next button, settings panel), so the panel is drawn over it."""
    head = [camera([settings_popup(gear_name)] + list(camera_components)), sound_manager()]
    overlay = [canvas("SettingsCanvas", [
        settings_gear(gear_name, gear_interactable),
        button_obj("next_btn", "btn_next", (740, -400), (340, 150), [click(CAMERA, "next")],
                   active=False),
    ]), settings_panel(panel_close_extra)]
    return head, overlay


def make_scene(world=(), ui=(), camera_components=(), top=(), before=(), **rig):
    """A whole scene: `before` (objects that must exist first, such as the music keeper),
    the rig's camera and sound service, the scene's world objects and UI, the rig's gear and
    panel, then `top`, drawn over everything."""
    head, overlay = shell_rig(camera_components, **rig)
    objects = list(before) + head + list(world) + list(ui) + overlay + list(top)
    for o in objects:
        widen_touch_areas(o)
    return {"objects": objects}


def _scale(o):
    sc = o.get("scale", 1)
    return (sc, sc) if isinstance(sc, (int, float)) else (sc[0], sc[1])


def _up(v):
    return math.ceil(v * 1000) / 1000


def widen_touch_areas(o, parent_scale=(1.0, 1.0)):
    """Grows every box that answers a press to a thumb's width on both axes, about its own
    centre, in world units as drawn (through the scales of its parents). An object that grows
    from nothing counts at its full size."""
    own = _scale(o)
    sx, sy = parent_scale[0] * own[0], parent_scale[1] * own[1]
    shape = o.get("shape")
    kinds = {c["type"] for c in o.get("components", [])}
    if shape and "box" in shape and kinds & PRESS_COMPONENTS:
        ax, ay = abs(sx) or abs(parent_scale[0]) or 1, abs(sy) or abs(parent_scale[1]) or 1
        shape["box"] = [max(shape["box"][0], _up(MIN_TOUCH_WORLD / ax)),
                        max(shape["box"][1], _up(MIN_TOUCH_WORLD / ay))]
    for c in o.get("children", []):
        widen_touch_areas(c, (sx, sy))


def write_scene(file_name, doc):
    os.makedirs(SCENE_DIR, exist_ok=True)
    path = os.path.join(SCENE_DIR, file_name)
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")
    return path
