#!/usr/bin/env python3
"""Writes the game HUD, the joystick, the touch input and the game's sounds into the game scene.

Only the objects this tool owns (named in OWNED) are replaced in assets/scenes/Game.json; everything
else in the scene is kept as it is, in its order. Layout is in canvas units of a 1080 x 1920
reference screen (the canvases scale with the screen, the whole reference fitting on any shape), but
the in-play canvas (the action button) is in units of 1/160 inch and the joystick in pixels, so what
the thumb presses is the same size on any screen; the bottom 180 units stay clear for a banner.
Panels and buttons lay out inside the screen's safe area.
Sorting: in-play 10, joystick 15, top bars 20, the start, completed and failed screens 25; windows
that come over the HUD between levels (the cross-promotion) sort above 25.

Usage: python3 tools/make_hud.py [--check]
"""
import argparse
import json
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
SCENE = ROOT / "assets" / "scenes" / "Game.json"
OWNED = ["UIManager", "TopUICanvas", "InGameCanvas", "StartScreenCanvas", "LevelCompletedCanvas",
         "LevelFailedCanvas", "JoystickCanvas", "InputManager", "GameSounds"]
# Placeholders of the scene before the levels carried their own rooms and cameras.
RETIRED = ["HUD", "Floor", "Dumpster", "Hydrant", "Player", "Main Camera"]


def rect(amin, amax, pivot, pos, size, safe=False):
    r = {"type": "RectTransform", "AnchorMin": amin, "AnchorMax": amax, "Pivot": pivot,
         "AnchoredPosition": pos, "SizeDelta": size}
    if safe:  # laid out inside the screen's safe area (clear of a notch or a home bar)
        r["FitSafeArea"] = True
    return r


def full():
    return rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0])


def obj(name, components, children=None, id=None, active=None, tag=None):
    o = {"name": name}
    if id:
        o["id"] = id
    if tag:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    o["components"] = components
    if children:
        o["children"] = children
    return o


def image(colour, shape=None, raycast=True, **kw):
    i = {"type": "Image", "Colour": colour}
    if shape:
        i["Shape"] = shape
        if shape in ("RoundedRect", "Pill"):  # nine-sliced: the ends keep their shape at any width
            i["Type"] = "Sliced"
    if not raycast:
        i["RaycastTarget"] = False
    i.update(kw)
    return i


def text(s, size, colour="#FFFFFF", bold=False, align="MiddleCenter", id=None):
    t = {"type": "Text", "Text": s, "FontSize": size, "Colour": colour, "Alignment": align, "Wrap": False}
    if bold:
        t["Bold"] = True
    if id:
        t["id"] = id
    return t


def canvas(name, sort, children, active=None, pixels=False, physical=False):
    c = {"type": "Canvas", "SortingOrder": sort}
    if pixels:
        c.update({"ScaleMode": "ConstantPixelSize", "ScaleFactor": 1})
    elif physical:  # units of 1/160 inch: what the thumb presses is the same size on any screen
        c.update({"ScaleMode": "ConstantPhysicalSize"})
    else:
        # Expand: the whole reference layout fits on any shape, from a tall phone to a tablet.
        c.update({"ScaleMode": "ScaleWithScreenSize", "ReferenceResolution": [1080, 1920],
                  "ScreenMatchMode": "Expand"})
    return obj(name, [{"type": "RectTransform"}, c], children, id=name, active=active)


def bar(name, anchor_right, label, fill_colour, fill_id, text_id, start_text):
    """A labelled progress bar panel in a top corner."""
    x = -40 if anchor_right else 40
    a = [1, 1] if anchor_right else [0, 1]
    return obj(name, [rect(a, a, a, [x, -200], [470, 120], safe=True),
                      image([0, 0, 0, 0.45], "RoundedRect", raycast=False)], [
        obj("Label", [rect([0, 1], [0, 1], [0, 1], [28, -10], [300, 50]),
                      text(label, 34, "#FFFFFF", True, "MiddleLeft")]),
        obj("Value", [rect([1, 1], [1, 1], [1, 1], [-28, -10], [200, 50]),
                      text(start_text, 38, "#FFFFFF", True, "MiddleRight", id=text_id)]),
        obj("Track", [rect([0, 0], [1, 0], [0.5, 0], [0, 18], [-44, 38]),
                      image([1, 1, 1, 0.25], "Pill", raycast=False)]),
        obj("Fill", [rect([0, 0], [1, 0], [0.5, 0], [0, 18], [-44, 38]),
                     image(fill_colour, "Pill", raycast=False, FillMethod="Horizontal", FillAmount=0)],
            id=fill_id),
    ])


def screen_button(name, id, dim, title, title_colour, hint, hint_y=330, title_y=None, pulse=False, hint_top=False):
    kids = []
    if title:
        kids.append(obj("Title", [rect([0, 0.5], [1, 0.5], [0.5, 0.5], [0, title_y or 180], [0, 140]),
                                  text(title, 96, title_colour, True)]))
    # hint_top: under the top bars, where the camera never puts the cleaner (it keeps him in the
    # middle of the play area).
    hint_rect = rect([0, 1], [1, 1], [0.5, 1], [0, -hint_y], [0, 100], safe=True) if hint_top else \
        rect([0, 0], [1, 0], [0.5, 0], [0, hint_y], [0, 100])
    hint_parts = [hint_rect, text(hint, 64, "#FFFFFF", True)]
    if pulse:  # the line to tap breathes in and out
        hint_parts.append({"type": "Scaler", "FinalScale": [1.12, 1.12, 1], "Duration": 0.55, "LoopType": "Yoyo",
                           "Ease": "InOutSine", "PlayWhenEnabled": True})
    kids.append(obj("Hint", hint_parts))
    return obj(name, [full(), image([0, 0, 0, dim]), {"type": "Button", "id": id + "_button"}], kids, id=id)


def hud():
    top = canvas("TopUICanvas", 20, [
        obj("LevelText", [rect([0.5, 1], [0.5, 1], [0.5, 1], [0, -60], [700, 110], safe=True),
                          text("Level 1", 76, "#FFFFFF", True, id="level_text")]),
        bar("BodiesBar", False, "BODIES", "#F2C230", "bodies_fill", "bodies_text", "0/0"),
        bar("BloodBar", True, "CLEAN", "#3DB5FF", "blood_fill", "blood_text", "0%"),
    ])
    in_game = canvas("InGameCanvas", 10, [
        obj("TouchArea", [full(), image([0, 0, 0, 0]), {"type": "TouchArea"}]),
        # 17.5 x 7.9 mm, above the tallest banner (90 units of this canvas).
        obj("ActionButton", [rect([1, 0], [1, 0], [1, 0], [-16, 104], [110, 50], safe=True),
                             image("#FF8C1A", "RoundedRect", SliceScale=0.4),
                             {"type": "Button", "id": "action_button"}], [
            obj("Label", [full(), text("Hold", 22, "#FFFFFF", True, id="action_text")])],
            id="action", active=False),
    ], active=False, physical=True)
    start = canvas("StartScreenCanvas", 25, [
        screen_button("TapToStart", "start", 0.12, None, None, "Tap to start", hint_y=350, pulse=True, hint_top=True),
        obj("Steer", [rect([0, 1], [1, 1], [0.5, 1], [0, -450], [0, 70], safe=True),
                      text("Hold and drag to steer", 44, "#FFFFFF")]),
    ], active=False)
    # The start canvas is the welcome screen: the HUD's start screen opens it through the menu
    # manager and its own tap starts the level; the UIManager names the button but leaves its tap.
    start["components"] += [{"type": "Screen_Welcome", "TapToStart": "#start_button"}, {"type": "MenuScreensRefs"}]
    done = canvas("LevelCompletedCanvas", 25, [
        screen_button("TapToContinue", "continue", 0.45, "Level complete!", "#FFD21F", "Tap to continue"),
    ], active=False)
    failed = canvas("LevelFailedCanvas", 25, [
        screen_button("TapToRestart", "restart", 0.45, "Level failed", "#FF6B5A", "Tap to restart"),
    ], active=False)
    joystick = canvas("JoystickCanvas", 15, [
        obj("Joystick", [rect([0, 0], [0, 0], [0.5, 0.5], [0, 0], [300, 300])], [
            obj("Base", [rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0]),
                         image([0, 0, 0, 0.25], "Circle", raycast=False)], [
                obj("Rim", [full(), image([1, 1, 1, 0.7], "Ring", raycast=False)])], id="joystick_bg"),
            obj("Knob", [rect([0.3, 0.3], [0.7, 0.7], [0.5, 0.5], [0, 0], [0, 0]),
                         image([1, 1, 1, 0.9], "Circle", raycast=False)], id="joystick_knob"),
        ], id="joystick", active=False, tag="Joystick"),  # the tag lets the input settings size it
    ], pixels=True)
    for c in (top, in_game, start, done, failed, joystick):
        del c["id"]
    top["id"], in_game["id"], start["id"], done["id"], failed["id"] = "top", "in_game", "start_screen", "completed", "failed"

    manager = obj("UIManager", [{
        "type": "UIManager", "InGameCanvas": "#in_game", "StartScreenCanvas": "#start_screen",
        "LevelFailedCanvas": "#failed", "LevelCompletedCanvas": "#completed", "TopUICanvas": "#top",
        "LevelText": "#level_text", "ActionButton": "#action", "ActionButtonText": "#action_text",
        "DeadBodiesProgressBar": "#bodies_fill", "DeadBodiesProgressText": "#bodies_text",
        "BloodProgressBar": "#blood_fill", "BloodProgressText": "#blood_text",
        "TapToStartButton": "#start_button", "TapToContinueButton": "#continue_button",
        "TapToRestartButton": "#restart_button", "ActionButtonButton": "#action_button"}])
    inputs = obj("InputManager", [{"type": "InputManager", "Joystick": "#joystick", "JoystickBg": "#joystick_bg",
                                   "JoystickNipple": "#joystick_knob"}])
    sounds = obj("GameSounds", [{"type": "GameSounds", "PickUp": "sounds/pickup.wav", "Throw": "sounds/throw.wav",
                                 "LidClosed": "sounds/lid.wav", "Water": "sounds/water.wav",
                                 "Exit": "sounds/exit.wav", "LevelCompleted": "sounds/complete.wav",
                                 "Music": "sounds/music_loop.wav"}])
    return [manager, inputs, sounds, top, in_game, start, done, failed, joystick]


def quiet_music(objects):
    """The music waits for GameSounds to start it."""
    for o in objects:
        for c in o.get("components", []):
            if c.get("type") == "AudioSource" and c.get("Clip") == "sounds/music_loop.wav":
                c["PlayOnAwake"] = False
        quiet_music(o.get("children", []))


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args()
    text_now = SCENE.read_text()
    scene = json.loads(text_now)
    kept = [o for o in scene["objects"] if o["name"] not in OWNED + RETIRED]
    quiet_music(kept)
    scene["objects"] = kept + hud()
    out = json.dumps(scene, indent=2) + "\n"
    if args.check:
        if out != text_now:
            print("assets/scenes/Game.json: the HUD is out of date (run python3 tools/make_hud.py)", file=sys.stderr)
            return 1
        return 0
    SCENE.write_text(out)
    print(f"wrote {SCENE.relative_to(ROOT)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
