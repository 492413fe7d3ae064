"""Scene 1, the recipe selection: one card per recipe, locks over the recipes still to earn,
stars for a fresh unlock."""
import scenelib as s

INDEX = 1
FILE = "selection.json"
SELECTION = "Selection"

# (object, card, build index, interactable in data). The honey chilli and egg roll cards start
# locked; nothing in the game unlocks the meat, so its card is open from the start.
RECIPES = [
    ("empanadas", "card_empanadas", 2, True),
    ("honeychilli", "card_honeychilli", 3, False),
    ("eggroll", "card_eggroll", 4, False),
    ("meat", "card_meat", 5, True),
]
CARD_SIZE = (380, 480)
CARD_X = [-690, -230, 230, 690]
CARD_Y = -60


def build():
    cards = [s.button_obj(name, card, (x, 0), CARD_SIZE, [s.click(SELECTION, "selection", index)],
                          interactable=on)
             for (name, card, index, on), x in zip(RECIPES, CARD_X)]
    locks = [s.ui_obj(name, "lock", (CARD_X[i], CARD_Y), CARD_SIZE)
             for name, i in (("btn2", 1), ("btn3", 2))]
    # Locks only show; a press on one reaches nothing.
    for lock in locks:
        lock["ui"]["raycastTarget"] = False
    world = [
        s.sprite_obj("bg_selection", "bg_selection", size=s.FULL_SCREEN, layer="Background"),
        s.sprite_obj("title_select", "title_select", position=(0, 2.55), size=(5.375, 1.0)),
        s.obj("parti", position=(0, 2.2), particles={
            "image": "particle_star", "rate": 0, "burst": 45, "duration": 1.2, "loop": False,
            "lifetime": 1.6, "speed": [1.0, 2.6], "angle": 90, "spread": 160, "gravity": 1.5,
            "size": [0.35, 0.1], "colorStart": [1, 0.95, 0.6, 1], "colorEnd": [1, 1, 1, 0],
            "area": [9, 0.6], "layer": "Front", "order": 50, "playOnAwake": False}),
        s.obj(SELECTION, components=[s.component("selectionmain", {
            "select": ["SelectCanvas/select/" + name for name, _, _, _ in RECIPES],
            "parti": "parti",
            "btn2": "btn2",
            "btn3": "btn3",
        })]),
    ]
    ui = [s.canvas("SelectCanvas", [s.obj("select", position=(0, CARD_Y),
                                          ui=s.ui((1, 1), raycast=False), children=cards)] + locks)]
    return s.make_scene(world=world, ui=ui)


if __name__ == "__main__":
    print(s.write_scene(FILE, build()))
