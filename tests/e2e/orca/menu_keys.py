"""The menu keys a sighted keyboard player uses, pressed again and again with Orca running.

With Orca listening to every key, the toolkit holds a key back until Orca answers; a menu opened by
Alt and its letter must still open and stay open however late that answer comes. Each round:
Alt+O (Options), Escape; Alt+H (Help), Left (Options), Right, Right (Help), Escape; Alt+F (File),
Escape. Left from Help opens Options on its first item, the levels, so the first Right opens them, as
it does for a sighted player, and the second goes on to Help. After each key the menus are read
through the accessibility bus: exactly the menus expected are showing, and still are a moment later;
after Escape none is. Keys go as in the Orca play
(hear_game.press: xdotool, through a nested compositor's X window when one is named).

Usage: menu_keys.py ROUNDS [KEYS_WINDOW]
"""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "atspi"))

import pyatspi  # noqa: E402
import kelvane_atspi as atspi  # noqa: E402
from hear_game import press  # noqa: E402

MENUS = ("File", "Options", "Help")
LEVELS = ("Options", "You current skill...")
LEVELS_NAME = "Options > levels"
# A menu closed by a key held back and delivered late goes within this time of the Alt+letter
# being seen; the menu must still be showing after it.
STAYS_OPEN_SECONDS = 0.3
KEY_EFFECT_SECONDS = 5
TITLE_SECONDS = 30

# (keys, the menus showing after them)
ROUND = [
    (["menu:alt+o"], ["Options"]),
    (["Escape"], []),
    (["menu:alt+h"], ["Help"]),
    (["menu:Left"], ["Options"]),
    (["menu:Right"], ["Options", LEVELS_NAME]),
    (["menu:Right"], ["Help"]),
    (["Escape"], []),
    (["menu:alt+f"], ["File"]),
    (["Escape"], []),
]


def popup_of(title_item):
    """The popup menu below a menu bar title (the title itself when the bridge shows it as one)."""
    for child in atspi.children(title_item):
        if atspi.role(child) in (pyatspi.ROLE_POPUP_MENU, pyatspi.ROLE_MENU):
            return child
    return title_item


def showing_menus(popups):
    return [name for name, popup in popups.items() if atspi.is_showing(popup)]


def expect(popups, wanted, round_number, keys, held):
    """Waits for the menu wanted (a key held down through a compositor is let go once it shows),
    then checks it is still the one showing a moment later."""
    def seen():
        return "menus showing: " + repr(showing_menus(popups))

    what = f"round {round_number}, after {' '.join(keys)}: " + (f"the menus {wanted} alone showing" if wanted
                                                              else "no menu showing")
    try:
        atspi.wait_for(lambda: showing_menus(popups) == wanted, what, KEY_EFFECT_SECONDS, describe=seen)
    finally:
        if held:
            subprocess.run(["xdotool", "keyup", held], check=False)
    if wanted:
        time.sleep(STAYS_OPEN_SECONDS)
        now = showing_menus(popups)
        if now != wanted:
            raise atspi.NotFound(f"{what}: it opened, but {STAYS_OPEN_SECONDS:g}s later the menus showing"
                                 f" were {now!r}")


def main():
    rounds = int(sys.argv[1])
    keys_window = sys.argv[2] if len(sys.argv) > 2 else None
    app = atspi.find_app(timeout=TITLE_SECONDS)
    print("the title picture, put away with Enter", flush=True)
    atspi.find_window(app, atspi.APP_NAME, timeout=TITLE_SECONDS)
    press(["Return"], keys_window)
    popups = {name: popup_of(atspi.menu_item(app, name)) for name in MENUS}
    popups[LEVELS_NAME] = popup_of(atspi.menu_item(app, *LEVELS))
    try:
        atspi.wait_for(lambda: not [w for w in atspi.windows(app) if atspi.is_showing(w)
                                    and atspi.role(w) == pyatspi.ROLE_DIALOG],
                       "the title picture put away", TITLE_SECONDS)
        # Keys go to the window that has the keyboard: through a compositor the main window gets it a
        # moment after the title picture has gone.
        atspi.wait_for(lambda: [w for w in atspi.windows(app) if atspi.role(w) == pyatspi.ROLE_FRAME
                                and atspi.states(w).contains(pyatspi.STATE_ACTIVE)],
                       "the main window active", TITLE_SECONDS,
                       describe=lambda: repr([atspi.describe(w) for w in atspi.windows(app)]))
        atspi.wait_for(lambda: showing_menus(popups) == [], "no menu showing at the start", KEY_EFFECT_SECONDS)
        started = time.monotonic()
        for number in range(1, rounds + 1):
            for keys, wanted in ROUND:
                expect(popups, wanted, number, keys, press(keys, keys_window))
            print(f"round {number} of {rounds}: passed", flush=True)
    except atspi.NotFound as error:
        print(f"FAILED: {error}", file=sys.stderr)
        return 1
    print(f"menu keys: {rounds} of {rounds} rounds passed in {time.monotonic() - started:.1f}s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
