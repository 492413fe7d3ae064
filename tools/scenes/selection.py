"""Scene 1, the recipe selection: one card per recipe, locks over the recipes still to earn
(a tap shakes the card), stars for a fresh unlock and a "New!" mark the first time."""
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


# Each locked card carries its lock, its "New!" mark and the bubble that says what to cook
# first: (card, lock, mark, bubble, its art, entry in select).
LOCKS = [("honeychilli", "btn2", "new2", "first2", "bubble_first_empanadas", 1),
         ("eggroll", "btn3", "new3", "first3", "bubble_first_honeychilli", 2)]


def cooked_mark():
    """The "Cooked" ribbon along a card's foot, shown while the recipe was eaten once."""
    return s.obj("cooked", position=(-90, 205), active=False,
                 ui=s.ui((208, 72), "badge_cooked", raycast=False))


def first_bubble(name, art):
    """Over a locked card, shown with its shake: what to cook to open it."""
    return s.obj(name, position=(0, 300), active=False, ui=s.ui((340, 162), art, raycast=False))


def new_mark(name):
    """The "New!" badge on a card's corner, shown once when the recipe is first found open."""
    return s.obj(name, position=(150, 215), active=False, ui=s.ui((170, 170), "badge_new",
                                                                  raycast=False),
                 animator={"enabled": True, "clip": 0, "clips": [{
                     "name": "throb", "length": 0.9, "loop": True,
                     "scale": [[0, 1], [0.45, 1.12], [0.9, 1]]}]})


def build():
    extras = {card: [
        # A tap on the lock shakes the card: locked, not broken.
        s.button_obj(lock, "lock", (0, 0), CARD_SIZE, [s.click(SELECTION, "shakeCard", entry)]),
        new_mark(mark), first_bubble(bubble, art)] for card, lock, mark, bubble, art, entry in LOCKS}
    cards = [s.button_obj(name, card, (x, 0), CARD_SIZE, [s.click(SELECTION, "selection", index)],
                          interactable=on, children=[cooked_mark()] + extras.get(name, []))
             for (name, card, index, on), x in zip(RECIPES, CARD_X)]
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
            "btn2": "SelectCanvas/select/honeychilli/btn2",
            "btn3": "SelectCanvas/select/eggroll/btn3",
            "new2": "SelectCanvas/select/honeychilli/new2",
            "new3": "SelectCanvas/select/eggroll/new3",
            "first2": "SelectCanvas/select/honeychilli/first2",
            "first3": "SelectCanvas/select/eggroll/first3",
            "cooked": ["SelectCanvas/select/" + name + "/cooked" for name, _, _, _ in RECIPES],
        })]),
    ]
    ui = [s.canvas("SelectCanvas", [s.obj("select", position=(0, CARD_Y),
                                          ui=s.ui((1, 1), raycast=False), children=cards)])]
    return s.make_scene(world=world, ui=ui)


if __name__ == "__main__":
    print(s.write_scene(FILE, build()))
