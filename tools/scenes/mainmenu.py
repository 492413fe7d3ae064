"""Scene 0, the main menu: Play, settings, rate and policy buttons, the policy and quit
panels, the settings panel, and the consent gate over everything on a first start."""
import scenelib as s

INDEX = 0
FILE = "mainmenu.json"
MENU = "MainMenu"


def play_pulse():
    # A gentle breathing of the Play button once the menu is armed.
    return {"enabled": False, "clip": 0, "clips": [
        {"name": "pulse", "length": 1.2, "loop": True,
         "scale": [[0, 1], [0.6, 1.07], [1.2, 1]]}]}


def build():
    world = [
        s.sprite_obj("bg_menu", "bg_menu", size=s.FULL_SCREEN, layer="Background"),
        s.sprite_obj("title_logo", "title_logo", position=(0, 1.6), size=(6.0, 1.875)),
        s.obj(MENU, components=[s.component("mainmenu", {
            "policypanel": "policypanel",
            "escape_panel": "escape_panel",
            "set_panel": s.PANEL,
            "rate": "rate",
            "policy": "policy",
            "setting": "setting",
            "play": "play",
            # One Play control: the menu's second Play field names the same button.
            "play2": "play",
        })]),
    ]
    ui = [s.canvas("MenuCanvas", [
        s.button_obj("play", "btn_play", (0, -40), (440, 170), [s.click(MENU, "playfunc")],
                     animator=play_pulse()),
        s.button_obj("rate", "btn_rate", (-850, 430), (150, 150), [s.click(s.CAMERA, "rate_us")]),
        s.button_obj("policy", "btn_policy", (-850, 260), (150, 150), [s.click(MENU, "policy_on")]),
    ])]
    # The policy and quit panels lie over the settings gear and panel, so one panel shows at a
    # time: the gear cannot open the settings over them.
    panels = [
        s.blocker("policypanel", active=False, children=[
            s.ui_obj("panel", "panel_policy", (0, 0), (1100, 820), children=[
                s.button_obj("close", "btn_close", (490, 350), (110, 110),
                             [s.click(MENU, "policy_off")]),
            ]),
        ]),
        s.blocker("escape_panel", active=False, children=[
            s.ui_obj("panel", "panel_quit", (0, 0), (900, 560), children=[
                s.button_obj("yes", "btn_yes", (-180, -160), (260, 120), [s.click(MENU, "Quit")]),
                s.button_obj("no", "btn_no", (180, -160), (260, 120), [s.click(MENU, "noQuit")]),
            ]),
        ]),
    ]
    # The consent gate lies over the settings panel too; it hides itself once agreed.
    gate = s.blocker("ConsentGate", dim=0.7, components=[
        s.component("AdsConsent", {"PolicyButton": "ConsentGate/panel/PolicyButton"})], children=[
        s.ui_obj("panel", "panel_consent", (0, 0), (1240, 820), children=[
            s.button_obj("PolicyButton", "btn_agree", (0, -300), (420, 150), []),
        ]),
    ])
    return s.make_scene(before=[s.background_music()], world=world, ui=ui, top=panels + [gate],
                        gear_name="setting")


if __name__ == "__main__":
    print(s.write_scene(FILE, build()))
