"""Scene 6, the loading screen every move between scenes passes: label, progress bar, and
the settings rig with its gear hidden."""
import scenelib as s

INDEX = 6
FILE = "loading.json"
HOLD_SECONDS = 4.15  # 4 s, then 0.15 s until the next scene loads
FILL_WIDTH = 6.15  # bar_fill drawn at its own size


def build():
    world = [
        s.sprite_obj("bg_loading", "bg_loading", size=s.FULL_SCREEN, layer="Background"),
        s.sprite_obj("Loading", "label_loading", position=(0, -1.1), size=(4.5, 0.8125)),
        s.obj("bar", position=(0, -2.2), sprite=s.sprite("bar_frame", (6.25, 0.4), order=0),
              components=[s.component("LoadingBar", {
                  "fill": "bar/bar_fill", "seconds": HOLD_SECONDS, "width": FILL_WIDTH})],
              children=[s.obj("bar_fill", position=(0, 0),
                              sprite=s.sprite("bar_fill", (FILL_WIDTH, 0.3), order=1))]),
        s.obj("LoadingScreen", components=[s.component("load", {
            "Loading": "Loading", "LoadingText": "label_loading",
            "loadingadtext": "label_loading_ad"})]),
    ]
    return s.make_scene(world=world)


if __name__ == "__main__":
    print(s.write_scene(FILE, build()))
