"""Plays one game of Kelvane through the accessibility bus alone, as a screen-reader player would:
title picture, a Beginner game won by the cells' actions, the name entry, the table, and EXIT.
Each step says what it expected when it fails, and the tree is printed where a screen reader speaks.

Usage: play_game.py NAME [--title-by key|press] [--confirm-by key|press] [--visit-high-scores]
                    [--click-main-window] [--visit-help] [--check-active] [--keyboard-on-open]
                    [--at-entry click,close,minimise,close-button,minimise-button]
                    [--screenshots DIR --screenshooter x11|weston]
Keys go where KELVANE_KEYS says (see kelvane_atspi.keyboard)."""

import argparse
import faulthandler
import functools
import glob
import os
import re
import signal
import subprocess
import sys
import tempfile
import time

import kelvane_atspi as at

MAIN_WINDOW = "Kelvane"
TITLE_WINDOW = "Kelvane"
TITLE_BUTTON = "Title picture"
TITLE_DESCRIPTION = "Press Enter, Space or Escape, or click the picture, to start playing."
SCORES_WINDOW = "Winner"
ENTRY_TITLE = "W I N N E R ! ! !"   # the high-score window's title, as the toolkit gives it to the compositor
SCORES_TABLE = "High scores"
NAME_LABEL = "Insert You Name"
OK_BUTTON = "OK"
BOARD = "Board"
BEGINNER = "Beginner"
BEGINNER_SIZE = 3
TABLE_ROWS = 10
TABLE_HEADERS = ["Rank", "NAME", "Clicks", "Level", "Score"]
DEFAULT_ROW = ["Unknown", "999", "Beginner", "0"]
START_POSITION = "O.O.O.O.O"    # row by row; O ball, . empty
SOLVED_POSITION = "OOOOOOOOO"
WINNING_CLICKS = [(1, 2), (2, 1), (2, 3), (3, 2)]
BEGINNER_SCORE_AFTER_4 = "1736"
COUNTER_PREFIX = "Number of clicks :"
COUNTER_PADDING = " " * 10
COUNTER_BEFORE_FIRST_CLICK = COUNTER_PREFIX + "  "   # a new game keeps it until its first click
# The game waits three seconds after the winning click before it asks for the name.
WIN_WAIT_SECONDS = 3 + at.WAIT_SECONDS

step_number = 0
screenshots = None       # the folder, when the run keeps pictures of what it saw
screenshooter = "x11"    # or "weston"
# The screen before the game came up, given where the compositor's background is as black as the
# main window's client area (KELVANE_EMPTY_SCREEN, a picture file).
empty_screen = None


def picture_pixels(path):
    """A picture file as (width, height, RGB bytes)."""
    size = subprocess.run(["identify", "-format", "%w %h", path], check=True, capture_output=True, text=True)
    width, height = (int(n) for n in size.stdout.split())
    rgb = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout
    return width, height, rgb


def take_screen(target):
    """The screen into the file target (.png), by the screenshooter the run was given."""
    if screenshooter == "x11":
        # A nested compositor draws into its X window on our X server.
        subprocess.run(["import", "-window", "root", target], check=True)
        return
    # weston-screenshooter names its file after the clock, in the folder it runs in.
    with tempfile.TemporaryDirectory(dir=os.path.dirname(target)) as scratch:
        subprocess.run(["weston-screenshooter"], cwd=scratch, check=True, stdout=subprocess.DEVNULL)
        taken = glob.glob(os.path.join(scratch, "*.png"))
        expect(len(taken) == 1, f"one picture from weston-screenshooter, found {taken}")
        os.replace(taken[0], target)


def current_screen():
    """The screen as (width, height, RGB bytes)."""
    with tempfile.TemporaryDirectory() as scratch:
        target = os.path.join(scratch, "screen.png")
        take_screen(target)
        return picture_pixels(target)


def black_box(screen, least_run=200):
    """(left, top, right, bottom) of the rows of pure black at least least_run pixels long: the main
    window's client area, while nothing else shows that much black (the compositor's background,
    its panel and every frame are coloured)."""
    width, height, rgb = screen
    xs, ys = [], []
    for y in range(0, height, 2):
        row = rgb[y * width * 3:(y + 1) * width * 3]
        run_start = None
        for x in range(width + 1):
            black = x < width and row[3 * x:3 * x + 3] == b"\0\0\0"
            if black and run_start is None:
                run_start = x
            elif not black and run_start is not None:
                if x - run_start >= least_run:
                    xs += [run_start, x - 1]
                    ys.append(y)
                run_start = None
    expect(xs, "the main window's black client area on the screen")
    return min(xs), min(ys), max(xs), max(ys)


def changed_box(before, after, within):
    """(left, top, right, bottom) of the pixels inside the box `within` that differ between two
    screens of one size (the panel's clock, outside it, changes by itself)."""
    width, height, old = before
    _, _, new = after
    left, top, right, bottom = within
    xs, ys = [], []
    for y in range(max(0, top), min(height, bottom + 1), 2):
        start, end = y * width * 3, (y + 1) * width * 3
        if old[start:end] == new[start:end]:
            continue
        for x in range(max(0, left), min(width, right + 1), 2):
            if old[start + 3 * x:start + 3 * x + 3] != new[start + 3 * x:start + 3 * x + 3]:
                xs.append(x)
                ys.append(y)
    expect(xs, "a change on the screen")
    return min(xs), min(ys), max(xs), max(ys)


BACKGROUND_NOISE = 24   # how far a compositor's redrawn background may stray from itself, per channel


def shown_box(background, screen):
    """(left, top, right, bottom) of what stands out from the background alone: the windows. The
    background is compared loosely, since a compositor draws its gradient again a little otherwise."""
    width, height, old = background
    _, _, new = screen
    xs, ys = [], []
    for y in range(0, height, 2):
        start, end = y * width * 3, (y + 1) * width * 3
        if old[start:end] == new[start:end]:
            continue
        for x in range(0, width, 2):
            i = start + 3 * x
            if max(abs(old[i + k] - new[i + k]) for k in range(3)) > BACKGROUND_NOISE:
                xs.append(x)
                ys.append(y)
    expect(xs, "a window on the screen")
    return min(xs), min(ys), max(xs), max(ys)


SETTLE_SECONDS = 2 * at.WAIT_SECONDS
CARET_PIXELS = 64   # pixels, read every other one, that a blinking text caret changes at most


def nearly_same(before, after):
    """Whether two screens of one size differ in a caret's worth of pixels at most."""
    width, height, old = before
    _, _, new = after
    changed = 0
    for y in range(0, height, 2):
        start, end = y * width * 3, (y + 1) * width * 3
        if old[start:end] == new[start:end]:
            continue
        for x in range(0, width, 2):
            i = start + 3 * x
            if old[i:i + 3] != new[i:i + 3]:
                changed += 1
                if changed > CARET_PIXELS:
                    return False
    return True


def settled_screen(condition=lambda screen: True, what="the screen"):
    """A screen taken once two pictures in a row agree, but for a blinking text caret, and
    condition(screen) holds: the compositor fades windows in and out."""
    previous = [None]

    def settled():
        screen = current_screen()
        same = previous[0] is not None and nearly_same(previous[0], screen)
        previous[0] = screen
        return screen if same and condition(screen) else None
    # Each try takes and converts a whole screen, slow on a loaded machine: twice the usual bound.
    return at.wait_for(settled, f"{what}, settled", SETTLE_SECONDS)


def grown(box, by):
    left, top, right, bottom = box
    return left - by, top - by, right + by, bottom + by


def visible_point(main, covered, least=2):
    """The point of the main window's box farthest both from its edges and from the box that covers
    part of it (the compositor may leave only a thin strip in sight); at least `least` pixels from
    each, since both boxes are read every other pixel."""
    left, top, right, bottom = main
    c_left, c_top, c_right, c_bottom = covered
    best, best_room = None, least - 1
    for y in range(top, bottom + 1, 2):
        for x in range(left, right + 1, 2):
            clear = max(c_left - x, x - c_right, c_top - y, y - c_bottom)
            room = min(clear, x - left, right - x, y - top, bottom - y)
            if room > best_room:
                best, best_room = (x, y), room
    if best is None:
        raise at.NotFound(f"a visible part of the main window {main} beside the window over it {covered}")
    return best


POINTER_SETTLE_SECONDS = 0.3
POINTER_TRIES = 3


def pointer_to(x, y, click=False):
    """The compositor's pointer to a screen point, through its X window (KELVANE_KEYS_WINDOW)."""
    window = os.environ["KELVANE_KEYS_WINDOW"]
    # The X focus first, where the keys will be sent: a focus that moves with the pointer makes the
    # nested compositor drop its own keyboard focus as the key sender takes it back.
    subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
    # Moved and clicked in one go, a busy nested weston took the click where its pointer was before
    # (its panel's launcher, which opened a terminal over the game). So the pointer comes by way of
    # a neighbouring point, is given a moment to arrive, and only then clicks.
    logged = bool(os.environ.get("KELVANE_PROTOCOL_LOG"))
    # A screen point outside the compositor's window (KELVANE_POINTER_OUTSIDE, "x y"), if the X screen
    # has one: coming in from there, the pointer is placed afresh in the compositor.
    outside = os.environ.get("KELVANE_POINTER_OUTSIDE", "").split()
    for _ in range(POINTER_TRIES):
        presses_before = presses_and_requests()[0] if logged else 0
        if outside:
            subprocess.run(["xdotool", "mousemove", *outside], check=True)
        subprocess.run(["xdotool", "mousemove", "--window", window, str(x + 1), str(y)], check=True)
        subprocess.run(["xdotool", "mousemove", "--window", window, str(x), str(y)], check=True)
        if not click:
            return
        time.sleep(POINTER_SETTLE_SECONDS)
        subprocess.run(["xdotool", "click", "1"], check=True)
        # Where the game logs its protocol, a click that missed it shows as a press it never had.
        if not logged:
            return
        try:
            at.wait_for(lambda: presses_and_requests()[0] > presses_before, "the click in the game's protocol log",
                        POINTER_SETTLE_SECONDS * 5)
            return
        except at.NotFound:
            print("  the click did not reach the game; the pointer is moved and clicks again")
    # Where the X server has its pointer, and over which window: another window over the
    # compositor's takes its clicks.
    where = subprocess.run(["xdotool", "getmouselocation"], capture_output=True, text=True).stdout.strip()
    raise at.NotFound(f"a click at ({x},{y}) that reaches the game, in {POINTER_TRIES} tries "
                      f"(the X pointer: {where}; the compositor's window: {window})")


PRESS_EVENT = re.compile(r"^\[[0-9. ]+\]\s+wl_pointer@[0-9]+\.button\([0-9]+, [0-9]+, [0-9]+, 1\)")
ACTIVATION_ASKED = re.compile(r"-> xdg_activation_token_v1@[0-9]+\.commit\(\)")
# libwayland 1.21 writes an object interface@id; 1.23 writes interface#id and puts the event
# queue's name, such as {Default Queue}, after the time.
OBJECT_ID = re.compile(r"\b([a-z][a-z0-9_]*)#([0-9]+)")
QUEUE_NAME = re.compile(r"^(\[[0-9. ]+\])\s+\{[^}]*\}")


def protocol_log():
    """The game's protocol log (KELVANE_PROTOCOL_LOG) line by line, as libwayland 1.21 writes it."""
    with open(os.environ["KELVANE_PROTOCOL_LOG"], errors="replace") as log:
        for line in log:
            yield QUEUE_NAME.sub(r"\1", OBJECT_ID.sub(r"\1@\2", line))


def presses_and_requests():
    """From the game's protocol log: how many presses it has had, and whether it asked for an
    activation after the last of them."""
    presses, asked = 0, False
    for line in protocol_log():
        if PRESS_EVENT.match(line):
            presses, asked = presses + 1, False
        elif presses and ACTIVATION_ASKED.search(line):
            asked = True
    return presses, asked


def press_held(x, y):
    """A press at a screen point held as a player holds it, until the game has answered the press
    (or a bound), then the release. Sent at once, press and release reach the game together, and
    the request it makes on the press carries the release's serial, which GNOME's compositor does
    not take for the press."""
    pointer_to(x, y)
    presses_before, _ = presses_and_requests()

    def answered():
        presses, asked = presses_and_requests()
        return presses > presses_before and asked
    subprocess.run(["xdotool", "mousedown", "1"], check=True)
    try:
        at.wait_for(answered, "the game's request for an activation after the press", at.KEY_EFFECT_SECONDS)
        print("  while the button was held, the game asked for an activation")
    except at.NotFound:
        print("  while the button was held, the game asked for no activation")
    finally:
        subprocess.run(["xdotool", "mouseup", "1"], check=True)


# The bottom right corner of the screen, where no window of ours is placed: the pointer waits there.
POINTER_CORNER = (1020, 764)
MAIN_CLIENT_LEAST_HEIGHT = 300   # of its 420-pixel outer height, below the title bar and the menu
MENU_BAR_HEIGHT = 20             # a little less than the main window's menu bar
TITLE_AND_MENU_HEIGHT = 60       # a little more than a drawn title bar and the menu bar under it
COVER_MARGIN = 40                # a window over the main window differs from it this near at least


def screenshot(name):
    """Keeps a picture of the screen as NAME.png, for a person to look at; never judged here."""
    if screenshots is None:
        return
    target = os.path.join(screenshots, f"{step_number:02d}-{name}.png")
    take_screen(target)
    print(f"  screenshot {target}")


def step(title):
    global step_number
    step_number += 1
    print(f"step {step_number}: {title}", flush=True)


def expect(condition, message):
    if not condition:
        raise at.NotFound(message)


def speak(what, acc):
    """Prints the showing part of the tree here, as the record of what a screen reader would read."""
    print(f"  --- the tree {what} (what is showing) ---")
    for line in at.dump(acc, showing_only=True).splitlines():
        print("  | " + line)


# ---- the windows ---------------------------------------------------------------------------------

def main_window_any(app):
    """The main window's frame, showing or not."""
    return at.wait_for(lambda: next((w for w in at.windows(app) if w.name == MAIN_WINDOW
                                     and at.role(w) == at.pyatspi.ROLE_FRAME), None),
                       f"the main window (a frame named {MAIN_WINDOW!r})")


def main_frame(app):
    def frame():
        found = [w for w in at.windows(app)
                 if w.name == MAIN_WINDOW and at.role(w) == at.pyatspi.ROLE_FRAME and at.is_showing(w)]
        return found[0] if found else None
    return at.wait_for(frame, f"the main window (a showing frame named {MAIN_WINDOW!r})",
                       describe=lambda: "the application's windows: " + repr([at.describe(w) for w in at.windows(app)]))


def title_window(app):
    """The title picture's window: a showing top-level named "Kelvane" that holds the picture button."""
    def window():
        for w in at.windows(app):
            if w.name == TITLE_WINDOW and at.role(w) == at.pyatspi.ROLE_DIALOG and at.is_showing(w) \
                    and at.find_all(w, role=at.pyatspi.ROLE_PUSH_BUTTON, name=TITLE_BUTTON):
                return w
        return None
    return at.wait_for(window, f"the title picture: a showing dialog named {TITLE_WINDOW!r} "
                               f"holding a push button named {TITLE_BUTTON!r}",
                       describe=lambda: "the application:\n" + at.dump(app))


def title_gone(app):
    return not [w for w in at.windows(app) if at.is_showing(w) and at.find_all(w, name=TITLE_BUTTON)]


# Where the window system lets a program raise its windows (X11), the main window must also be the
# active one again; a Wayland compositor decides that for itself.
check_main_active = False


def wait_main_enabled(app, after):
    at.wait_for(lambda: at.is_sensitive(main_frame(app)), f"the main window enabled again after {after}",
                describe=lambda: at.describe(main_frame(app)))
    if check_main_active:
        at.wait_for(lambda: at.states(main_frame(app)).contains(at.pyatspi.STATE_ACTIVE),
                    f"the main window the active one again after {after}",
                    describe=lambda: "the windows: " + repr([at.describe(w) for w in at.windows(app)]))


# ---- the board ------------------------------------------------------------------------------------

def cell_name_prefix(r, c):
    return f"Row {r}, column {c}: "


def cells(app):
    """The showing cells, {(r, c): accessible}."""
    found = {}
    for acc in at.find_all(main_frame(app), role=at.pyatspi.ROLE_PUSH_BUTTON, showing=True,
                           name=lambda n: n.startswith("Row ")):
        head, _, _ = acc.name.partition(":")
        r, c = (int(part.split()[-1]) for part in head.split(","))
        found[(r, c)] = acc
    return found


def position(app):
    """The board row by row as O (ball) and . (empty), read from the cells' names."""
    board = cells(app)
    symbols = []
    for r in range(1, BEGINNER_SIZE + 1):
        for c in range(1, BEGINNER_SIZE + 1):
            name = board[(r, c)].name
            symbols.append({"ball": "O", "empty": "."}.get(name[len(cell_name_prefix(r, c)):], "?"))
    return "".join(symbols)


def after_click(board, r, c):
    flipped = list(board)
    for dr, dc in ((0, 0), (-1, 0), (1, 0), (0, -1), (0, 1)):
        rr, cc = r + dr, c + dc
        if 1 <= rr <= BEGINNER_SIZE and 1 <= cc <= BEGINNER_SIZE:
            i = (rr - 1) * BEGINNER_SIZE + cc - 1
            flipped[i] = "." if flipped[i] == "O" else "O"
    return "".join(flipped)


def rows_of(board):
    return "/".join(board[i:i + BEGINNER_SIZE] for i in range(0, len(board), BEGINNER_SIZE))


def counter(app):
    labels = at.find_all(main_frame(app), role=at.pyatspi.ROLE_LABEL, name=lambda n: n.startswith(COUNTER_PREFIX))
    expect(len(labels) == 1, f"one counter label starting {COUNTER_PREFIX!r}, found {len(labels)}")
    return labels[0]


def expect_counter(app, clicks=None):
    want = COUNTER_BEFORE_FIRST_CLICK if clicks is None else f"{COUNTER_PREFIX}{clicks}{COUNTER_PADDING}"
    at.wait_for(lambda: at.text(counter(app)) == want, f"the counter reading {want!r}",
                describe=lambda: "it reads " + repr(at.text(counter(app))))


# ---- the steps ------------------------------------------------------------------------------------

def put_title_away(app, keys, by):
    step(f"find the title picture and put it away with {'Enter' if by == 'key' else 'its press action'}")
    window = title_window(app)
    speak("at the title picture", window)
    screenshot_once_drawn("title-picture", empty_screen)
    picture = at.find(window, "the title picture button", role=at.pyatspi.ROLE_PUSH_BUTTON, name=TITLE_BUTTON)
    expect(picture.description == TITLE_DESCRIPTION,
           f"the title picture's description {TITLE_DESCRIPTION!r}, found {picture.description!r}")
    expect(not at.is_sensitive(main_frame(app)), "the main window disabled while the title picture is up")
    if by == "key":
        at.press_key_until(keys, "Return", lambda: title_gone(app), "the title picture gone after Enter")
    else:
        at.press(picture)
        at.wait_for(lambda: title_gone(app), "the title picture gone after its press action",
                    describe=lambda: at.dump(app))
    wait_main_enabled(app, "the title picture")


def start_beginner_game(app):
    step("start a Beginner game: Options \u2192 You current skill... \u2192 Beginner, then File \u2192 New game...")
    level = at.menu_item(app, "Options", "You current skill...", BEGINNER)
    at.press(level)
    at.wait_for(lambda: at.is_checked(level), f"the level item {BEGINNER!r} checked", describe=lambda: at.describe(level))
    at.choose(app, "File", "New game...")
    at.wait_for(lambda: len(cells(app)) == BEGINNER_SIZE ** 2 and position(app) == START_POSITION,
                f"{BEGINNER_SIZE ** 2} showing cells in the start position {rows_of(START_POSITION)}",
                describe=lambda: "the board: " + repr(sorted((k, v.name) for k, v in cells(app).items())))
    expect_counter(app)
    screenshot("beginner-board")


def win(app):
    step("solve the board by the cells' press actions: " + ", ".join(f"({r},{c})" for r, c in WINNING_CLICKS))
    board = START_POSITION
    for clicks, (r, c) in enumerate(WINNING_CLICKS, start=1):
        want = after_click(board, r, c)
        at.press(cells(app)[(r, c)])
        at.wait_for(lambda: position(app) == want,
                    f"after pressing cell ({r},{c}) the cells' names showing {rows_of(want)}",
                    describe=lambda: "they show " + rows_of(position(app)))
        expect_counter(app, clicks)
        board = want
    expect(board == SOLVED_POSITION, f"the winning clicks leave {rows_of(SOLVED_POSITION)}, not {rows_of(board)}")
    return len(WINNING_CLICKS)


def read_the_win(app, clicks):
    step("read the win from the tree: the name entry's own text and the solved board's description")
    window = at.find_window(app, SCORES_WINDOW, timeout=WIN_WAIT_SECONDS)
    speak("at the win", window)
    screenshot("name-entry")
    want = f"Board solved in {clicks} clicks. Type your name and press Enter."
    # A screen reader reads a showing label that labels nothing as the window's text; a description
    # besides would be said as well.
    words = at.find(window, f"a label {want!r}", role=at.pyatspi.ROLE_LABEL, name=want, showing=True)
    expect(not words.getRelationSet(), f"the label {want!r} labelling nothing, it has {words.getRelationSet()}")
    expect(not window.description, f"the name entry without a description, found {window.description!r}")
    board = at.find(main_frame(app), f"the board (named {BOARD!r})", name=BOARD)
    want = f"Board solved in {clicks} clicks."
    expect(board.description == want, f"the board's description {want!r}, found {board.description!r}")
    return window


def enter_name(app, window, keys, player, by):
    step(f"type {player!r} into the text box labelled {NAME_LABEL!r} and confirm with "
         f"{'Enter' if by == 'key' else 'the OK button'}")
    entry = name_box(window)
    labels = [(at.role(t), t.name) for t in at.related(entry, at.pyatspi.RELATION_LABELLED_BY)]
    expect((at.pyatspi.ROLE_LABEL, NAME_LABEL) in labels, f"the text entry labelled by {NAME_LABEL!r}; it is labelled by {labels}")
    at.set_text(entry, player)
    at.wait_for(lambda: at.text(entry) == player, f"the text entry holding {player!r}",
                describe=lambda: at.describe(entry))
    if by == "key":
        keys.send("Return")
    else:
        at.press(at.find(window, "the OK button", role=at.pyatspi.ROLE_PUSH_BUTTON, name=OK_BUTTON, showing=True))


def name_box(window):
    label = at.find(window, f"the label {NAME_LABEL!r}", role=at.pyatspi.ROLE_LABEL, name=NAME_LABEL, showing=True)
    entries = [e for e in at.related(label, at.pyatspi.RELATION_LABEL_FOR) if at.role(e) == at.pyatspi.ROLE_TEXT]
    expect(len(entries) == 1, f"the label {NAME_LABEL!r} labelling one text entry, it labels "
                              f"{[at.describe(e) for e in at.related(label, at.pyatspi.RELATION_LABEL_FOR)]}")
    return entries[0]


def toplevels_made():
    """How many xdg toplevels the game has made so far, from its protocol log (KELVANE_PROTOCOL_LOG)."""
    return sum(".get_toplevel(new id xdg_toplevel@" in line for line in protocol_log())


NEW_TOPLEVEL = re.compile(r"-> xdg_surface@[0-9]+\.get_toplevel\(new id (xdg_toplevel@[0-9]+)\)")
TOPLEVEL_REQUEST = re.compile(r"-> (xdg_toplevel@[0-9]+)\.(set_title|set_parent)\((.*)\)")


def toplevels_made_after(made_before):
    """[(title, parent given)] of the xdg toplevels the game made after its first made_before ones."""
    made = []   # [id, title, parent given], in the order made
    for line in protocol_log():
        new = NEW_TOPLEVEL.search(line)
        if new:
            made.append([new.group(1), "", False])
            continue
        request = TOPLEVEL_REQUEST.search(line)
        latest = next((m for m in reversed(made) if request and m[0] == request.group(1)), None)
        if latest is not None and request.group(2) == "set_title":
            latest[1] = request.group(3).strip('"')
        elif latest is not None:
            latest[2] = request.group(3) != "nil"
    return [(title, parent) for _, title, parent in made[made_before:]]


INCOMING_CLOSE = re.compile(r"^\[[0-9. ]+\]\s+xdg_toplevel@[0-9]+\.close\(\)")


def close_requests_seen():
    return sum(bool(INCOMING_CLOSE.match(line)) for line in protocol_log())


MINIMISE_ASKED = re.compile(r"-> xdg_toplevel@[0-9]+\.set_minimized\(\)")


def minimise_requests_made():
    return sum(bool(MINIMISE_ASKED.search(line)) for line in protocol_log())


def expect_entry_takes_keys(app, window, keys, letter, after):
    """A letter typed now lands in the name box: the entry has the keyboard."""
    entry = name_box(window)
    before = at.text(entry)
    keys.send(letter)
    at.wait_for(lambda: at.text(entry) != before and letter in at.text(entry),
                f"the letter {letter!r} typed after {after} in the name box (it held {before!r})",
                describe=lambda: "it holds " + repr(at.text(entry)))


def expect_still_waiting(app, made_before, after, minimised=False):
    """The main window and the name entry are still up, locked and waiting, and no window was made
    again. Minimised, the main window is still up to the toolkit, but may not read as showing, and
    the entry has been mapped again as a window of its own, so that it does not go with the main
    window (GNOME's compositor hides a window's dialogs with it)."""
    window = at.find_window(app, SCORES_WINDOW)
    main = main_window_any(app) if minimised else main_frame(app)
    expect(not at.is_sensitive(main), f"the main window still locked after {after}")
    name_box(window)
    if os.environ.get("KELVANE_PROTOCOL_LOG"):
        made = toplevels_made_after(made_before)
        want = [(ENTRY_TITLE, False)] if minimised else []
        expect(made == want, f"after {after}, the new toplevels (title, given a parent) {want}, made {made}")
    return window


def run_compositor(variable, what):
    command = os.environ.get(variable)
    expect(command, f"a command for {what} in {variable}")
    print(f"  {what}: {command}")
    subprocess.run(command, shell=True, check=True)


def meet_the_desktop_at_the_entry(app, window, keys, checks, main_alone, main):
    """What a player meets on a desktop while the name entry waits: a click on the main window, the
    compositor's close request for it, its minimising and restoring, the buttons of its own title
    bar. Returns the entry's window, and whether the main window was left minimised."""
    minimised = False
    for check in checks:
        made_before = toplevels_made() if os.environ.get("KELVANE_PROTOCOL_LOG") else 0
        if check == "click":
            step("click the main window during the name entry, then type: the letters go into the name box")
            click_main_window(app, SCORES_WINDOW, main_alone, main, "the name entry")
            screenshot("entry-after-a-click-on-the-main-window")
            expect_entry_takes_keys(app, window, keys, "q", "a click on the main window")
        elif check == "close":
            step("the compositor asks the main window to close during the name entry: refused, nothing made again")
            requests_before = close_requests_seen()
            run_compositor("KELVANE_CLOSE_MAIN", "the close request")
            # The refusal shows nothing; the protocol log shows that the request came.
            at.wait_for(lambda: close_requests_seen() > requests_before, "the compositor's xdg_toplevel.close in the game's protocol log")
            window = expect_still_waiting(app, made_before, "the close request")
            screenshot("entry-after-a-close-request")
            expect_entry_takes_keys(app, window, keys, "c", "the close request")
        elif check == "minimise":
            step("minimise the main window during the name entry and restore it: the entry comes back with it")
            before = settled_screen(what="the screen before minimising")
            run_compositor("KELVANE_MINIMISE_MAIN", "minimise")
            minimised = settled_screen(lambda screen: screen[2] != before[2], "the screen with the main window minimised")
            screenshot("entry-with-the-main-window-minimised")
            run_compositor("KELVANE_RESTORE_MAIN", "restore")
            settled_screen(lambda screen: screen[2] != minimised[2], "the screen with the main window restored")
            window = expect_still_waiting(app, made_before, "minimising and restoring")
            screenshot("entry-after-restoring")
            expect_entry_takes_keys(app, window, keys, "m", "restoring the main window")
        elif check == "close-button":
            step("press the close button of the main window's own title bar during the name entry: "
                 "refused, nothing made again")
            pointer_to(*title_bar_button(main_alone, "close"), click=True)
            pointer_to(*POINTER_CORNER)
            # The refusal shows nothing; a letter typed after the click reaches the game after it.
            expect_entry_takes_keys(app, window, keys, "x", "the close button")
            window = expect_still_waiting(app, made_before, "the close button")
            screenshot("entry-after-the-close-button")
        elif check == "minimise-button":
            step("press the minimise button of the main window's own title bar during the name entry: "
                 "the main window goes, the entry stays, a window of its own, and takes keys")
            asked_before = minimise_requests_made()
            pointer_to(*title_bar_button(main_alone, "minimise"), click=True)
            pointer_to(*POINTER_CORNER)
            at.wait_for(lambda: minimise_requests_made() > asked_before,
                        "the game's xdg_toplevel.set_minimized in its protocol log")
            settled_screen(lambda screen: not shows_main_client(screen), "the screen without the main window")
            screenshot("entry-with-the-main-window-minimised")
            window = expect_still_waiting(app, made_before, "the minimise button", minimised=True)
            expect_entry_takes_keys(app, window, keys, "n", "the minimise button")
            minimised = True
    return window, minimised


def read_table(app, expected_first_row=None):
    """Reads the high-score table; expected_first_row, if given, is checked as row 1."""
    window = at.find_window(app, SCORES_WINDOW)
    table = at.find(window, f"the table {SCORES_TABLE!r}", role=at.pyatspi.ROLE_TABLE, name=SCORES_TABLE, showing=True)
    at.wait_for(lambda: at.table_size(table) == (TABLE_ROWS, len(TABLE_HEADERS)),
                f"the table exposing {TABLE_ROWS} rows and {len(TABLE_HEADERS)} columns",
                describe=lambda: "it has (rows, columns) " + repr(at.table_size(table)))
    headers, rows = at.read_table(table)
    speak("at the table", window)
    screenshot("table")
    print("  table headers: " + repr(headers))
    for row in rows:
        print("  table row: " + repr(row))
    expect(headers == TABLE_HEADERS, f"the column headers {TABLE_HEADERS}, found {headers}")
    expect([row[0] for row in rows] == [str(k) for k in range(1, TABLE_ROWS + 1)],
           f"ranks 1 to {TABLE_ROWS} in the first column, found {[row[0] for row in rows]}")
    if expected_first_row is not None:
        expect(rows[0][1:] == expected_first_row, f"row 1 reading {expected_first_row}, found {rows[0][1:]}")
        expect(all(row[1:] == DEFAULT_ROW for row in rows[1:]), f"rows 2 to {TABLE_ROWS} the default {DEFAULT_ROW}")
    else:
        expect(all(row[1:] == DEFAULT_ROW for row in rows), f"every row the default {DEFAULT_ROW}")
    for row, content in enumerate(rows):
        for column in range(len(content)):
            cell = table.queryTable().getAccessibleAt(row, column)
            expect(not at.action_names(cell), f"no actions on the table's cells; ({row},{column}) has {at.action_names(cell)}")
            expect(not at.states(cell).contains(at.pyatspi.STATE_EDITABLE), f"read-only cells; ({row},{column}) is editable")
    return window


def scores_gone(app):
    return not [w for w in at.windows(app) if w.name == SCORES_WINDOW and at.is_showing(w)]


def leave_table(app, keys, just_opened=True):
    put_away_with_escape(app, keys, SCORES_WINDOW, lambda: scores_gone(app), just_opened)
    wait_main_enabled(app, "the high-score window")


def main_window_alone(app):
    """(screen, box): the screen with the main window alone on it, and the box of the main window's
    client area there, menu bar included."""
    pointer_to(*POINTER_CORNER)
    if empty_screen is not None:
        main_alone = settled_screen(lambda screen: screen[2] != empty_screen[2], "the main window alone on the screen")
        # Without the title bar a toolkit may draw (it changes as the window loses the keyboard, and a
        # press there moves the window) and the menu bar.
        left, top, right, bottom = shown_box(empty_screen, main_alone)
        # Where the background is as dark as the client area (KWin's), only the menu bar stands
        # out; the window's size, which the accessibility tree has right on Wayland too (unlike its
        # place), gives the rest.
        extents = main_frame(app).queryComponent().getExtents(at.pyatspi.DESKTOP_COORDS)
        right, bottom = max(right, left + extents.width - 1), max(bottom, top + extents.height - 1)
        return main_alone, (left, top + TITLE_AND_MENU_HEIGHT, right, bottom)
    tall = lambda screen: black_box(screen)[3] - black_box(screen)[1] >= MAIN_CLIENT_LEAST_HEIGHT
    main_alone = settled_screen(tall, "the main window alone on the screen")
    # With the menu bar above the black client area: it belongs to the window's client too.
    left, top, right, bottom = black_box(main_alone)
    return main_alone, (left, top - MENU_BAR_HEIGHT, right, bottom)


COVER_CELL = 16   # pixels a side of the squares the main window is cut into to tell what covers it


def covering_box(main, before, after):
    """(left, top, right, bottom) of the squares of the main window's box that another window now
    covers: most of the square changed. Thin changes, such as a frame drawn otherwise once the main
    window has lost the keyboard, cover no square; the covering window is one rectangle, so the
    squares inside it that happen to look the same (black over black) are taken in too."""
    width, _, old = before
    _, _, new = after
    left, top, right, bottom = main
    xs, ys = [], []
    for y0 in range(top, bottom - COVER_CELL + 2, COVER_CELL):
        for x0 in range(left, right - COVER_CELL + 2, COVER_CELL):
            samples = changed = 0
            for y in range(y0, y0 + COVER_CELL, 2):
                for x in range(x0, x0 + COVER_CELL, 2):
                    i = (y * width + x) * 3
                    samples += 1
                    changed += old[i:i + 3] != new[i:i + 3]
            if 2 * changed > samples:
                xs += [x0, x0 + COVER_CELL - 1]
                ys += [y0, y0 + COVER_CELL - 1]
    expect(xs, f"another window over part of the main window {main}")
    return min(xs), min(ys), max(xs), max(ys)


# Qt's own title bar, drawn where the compositor draws none (weston, mutter): 30 pixels high over a
# 3-pixel frame, and from its right end, 8 pixels in, its buttons, 18 pixels square and 5 apart:
# close, maximise, minimise.
TITLE_BAR_HEIGHT = 30
TITLE_BUTTON_SIZE = 18
TITLE_BUTTON_GAP = 5
TITLE_BUTTONS_RIGHT_MARGIN = 8
TITLE_BUTTONS = ("close", "maximise", "minimise")
# Pressed this far below their top edge: mutter 48 centres the name entry over the main window,
# which leaves only the top of the main window's title bar in sight.
TITLE_BUTTON_PRESS_DEPTH = 3
FRAME_LEAST_WIDTH, FRAME_MOST_WIDTH = 1, 8   # what is taken for the frame right of the client area
FRAME_COLOUR_TOLERANCE = 8                   # per channel, over the frame's own colour


def title_bar_button(screen, button):
    """The screen point where a button of Qt's own title bar over the main window is pressed, on a
    screen that shows the whole main window."""
    outer, top = title_bar_corner(screen)
    k = TITLE_BUTTONS.index(button)
    x = outer - TITLE_BUTTONS_RIGHT_MARGIN - (k + 1) * TITLE_BUTTON_SIZE - k * TITLE_BUTTON_GAP + TITLE_BUTTON_SIZE // 2
    return x, top + (TITLE_BAR_HEIGHT - TITLE_BUTTON_SIZE) // 2 + TITLE_BUTTON_PRESS_DEPTH


@functools.lru_cache(maxsize=1)
def title_bar_corner(screen):
    """(the first column right of, the top row of) the main window's frame: followed from the black
    client area out to its right edge and up to its top, above the menu bar and the title bar."""
    width, _, rgb = screen
    left, top, right, bottom = black_box(screen)

    def pixel(x, y):
        i = (y * width + x) * 3
        return rgb[i:i + 3]

    def same(a, b):
        return max(abs(p - q) for p, q in zip(a, b)) <= FRAME_COLOUR_TOLERANCE
    middle = (top + bottom) // 2
    frame = pixel(right + 1, middle)
    outer = right + 1
    while outer < width and outer - right <= FRAME_MOST_WIDTH and same(pixel(outer, middle), frame):
        outer += 1
    expect(FRAME_LEAST_WIDTH <= outer - right - 1 < FRAME_MOST_WIDTH,
           f"a frame right of the main window's client area {(left, top, right, bottom)}: {outer - right - 1} pixels")
    # Up from the menu bar, inside the right edge of the client area: the menu bar, then the title bar.
    column, row = right - 1, top - 4
    bar = pixel(column, row)
    while row > 0 and same(pixel(column, row - 1), bar):
        row -= 1
    expect(top - row > TITLE_BAR_HEIGHT, f"a title bar above the main window's menu bar; the frame reaches {top - row} pixels up")
    return outer, row


MAIN_BLACK_RUN = 200   # pixels of black in a row that only the main window's client area shows


def shows_main_client(screen):
    """Whether the main window's black client area is on the screen: a row, of every other one,
    holds a long enough run of black (searched as bytes, which is quick on a whole screen)."""
    width, height, rgb = screen
    run = b"\0" * (3 * MAIN_BLACK_RUN)
    return any(run in rgb[y * width * 3:(y + 1) * width * 3] for y in range(0, height, 2))


def click_main_window(app, holder, main_alone, main, what):
    """Clicks the part of the main window that the window over it (the holder) leaves in sight."""
    covered = settled_screen(lambda screen: screen[2] != main_alone[2], f"{what} on the screen")
    if empty_screen is not None:
        x, y = visible_point(main, covering_box(main, main_alone, covered), least=COVER_CELL // 2 + 2)
    else:
        x, y = visible_point(main, changed_box(main_alone, covered, grown(main, COVER_MARGIN)))
    print(f"  click on the main window at ({x},{y})")
    if os.environ.get("KELVANE_PROTOCOL_LOG"):
        press_held(x, y)
    else:
        pointer_to(x, y, click=True)


# Set by --keyboard-on-open: each window the game opens must have the keyboard by itself, before
# the first key; a key is then sent once, not again until it works.
keyboard_on_open = False


def is_active(window):
    return at.states(window).contains(at.pyatspi.STATE_ACTIVE)


def put_away_with_escape(app, keys, name, gone, just_opened=True):
    """Escape puts the window away: where every window must have the keyboard by itself, one Escape,
    sent once the window just opened is the active one, or straight away after a click elsewhere
    (the keys must reach it wherever the compositor left the keyboard)."""
    window = at.find_window(app, name)
    if keyboard_on_open and not just_opened:
        keys.send("Escape")
        at.wait_for(gone, f"the window {name!r} gone after one Escape")
        return
    if not keyboard_on_open:
        at.press_key_until(keys, "Escape", gone, f"the window {name!r} gone after Escape")
        return
    at.wait_for(lambda: is_active(window), f"the window {name!r} the active one, with the keyboard",
                describe=lambda: "the windows: " + repr([at.describe(w) for w in at.windows(app)]))
    keys.send("Escape")
    at.wait_for(gone, f"the window {name!r} gone after one Escape")


def visit_high_scores(app, keys, click_main):
    step("open the high-score window from File \u2192 High scores..."
         + (", click the main window" if click_main else "") + " and leave it with Escape")
    if click_main:
        main_alone, main = main_window_alone(app)
    at.choose(app, "File", "High scores...")
    read_table(app)
    if click_main:
        # The keyboard must come back to the table, or Escape is lost in the disabled main window.
        click_main_window(app, SCORES_WINDOW, main_alone, main, "the table")
        screenshot("table-after-a-click-on-the-main-window")
    leave_table(app, keys, just_opened=not click_main)
    screenshot("after-escape")


def screenshot_once_drawn(name, before):
    """A screenshot once the compositor has drawn the change a window made (the window is in the
    tree before it is on the screen); the screen `before` it, or None to take the picture at once."""
    if screenshots is not None and before is not None:
        settled_screen(lambda screen: screen[2] != before[2], f"the screen with {name}")
    screenshot(name)


def visit_help(app, keys):
    step("open Help \u2192 Rules and Help \u2192 ABOUT GAME, each put away with Escape")
    for item, window in (("Rules", "RULES"), ("ABOUT GAME", "About The Kelvane")):
        before = current_screen() if screenshots is not None and empty_screen is not None else None
        at.choose(app, "Help", item)
        at.find_window(app, window)
        screenshot_once_drawn(f"help-{window.split()[0].lower()}", before)
        put_away_with_escape(app, keys, window,
                             lambda: not [w for w in at.windows(app) if w.name == window and at.is_showing(w)])


def quit_game(app):
    step("quit through File \u2192 EXIT")
    screenshot("before-exit")
    at.choose_last(app, "File", "EXIT")


ENTRY_CHECKS = ("click", "close", "minimise", "close-button", "minimise-button")
# The checks that find their place on a picture of the main window alone, taken before the win.
MAIN_WINDOW_ON_SCREEN = {"click", "close-button", "minimise-button"}


def main_back_and_taking_keys(app, keys):
    """Minimised during the name entry, the main window is back on the screen once the entry has
    gone, and has the keyboard: F3 opens the table there, Escape leaves it."""
    step("the main window minimised during the name entry is back: F3 opens the table, Escape leaves it")
    settled_screen(shows_main_client, "the screen with the main window back")
    screenshot("main-window-back")
    opened = lambda: not scores_gone(app)
    if keyboard_on_open:
        at.wait_for(lambda: is_active(main_frame(app)), "the main window the active one, with the keyboard",
                    describe=lambda: "the windows: " + repr([at.describe(w) for w in at.windows(app)]))
        keys.send("F3")
        at.wait_for(opened, "the table open after one F3 on the main window")
    else:
        at.press_key_until(keys, "F3", opened, "the table open after F3 on the main window")
    leave_table(app, keys)


def main():
    # Should the bus ever hang, the time-out that ends the play shows where it stood.
    faulthandler.register(signal.SIGTERM, chain=True)
    parser = argparse.ArgumentParser()
    parser.add_argument("player")
    parser.add_argument("--title-by", choices=("key", "press"), default="key")
    parser.add_argument("--confirm-by", choices=("key", "press"), default="key")
    parser.add_argument("--visit-high-scores", action="store_true")
    parser.add_argument("--click-main-window", action="store_true",
                        help="with --visit-high-scores: click the main window while the table is up (weston only)")
    parser.add_argument("--visit-help", action="store_true")
    parser.add_argument("--stay", action="store_true", help="leave the game running after the table, not EXIT")
    parser.add_argument("--check-active", action="store_true",
                        help="expect the main window active again whenever another window goes")
    parser.add_argument("--screenshots", metavar="DIR")
    parser.add_argument("--screenshooter", choices=("x11", "weston"), default="x11")
    parser.add_argument("--keyboard-on-open", action="store_true",
                        help="expect every window the game opens to have the keyboard by itself")
    parser.add_argument("--activation-refused", action="store_true",
                        help="the compositor never moves the keyboard on a window's request (sway marks it "
                             "urgent): after a click on the main window at the name entry, the table that "
                             "follows has to take its Escape from where the keyboard stayed")
    parser.add_argument("--at-entry", default="",
                        help="comma-separated, in order, while the name entry waits: click (the main window), "
                             "close (KELVANE_CLOSE_MAIN), minimise (KELVANE_MINIMISE_MAIN, KELVANE_RESTORE_MAIN), "
                             "close-button and minimise-button (of the main window's own title bar)")
    options = parser.parse_args()
    global screenshots, screenshooter, check_main_active, keyboard_on_open, empty_screen
    check_main_active = options.check_active
    keyboard_on_open = options.keyboard_on_open
    screenshooter = options.screenshooter
    if os.environ.get("KELVANE_EMPTY_SCREEN"):
        empty_screen = picture_pixels(os.environ["KELVANE_EMPTY_SCREEN"])
    if options.screenshots:
        os.makedirs(options.screenshots, exist_ok=True)
        screenshots = options.screenshots
    at_entry = [check for check in options.at_entry.split(",") if check]
    for check in at_entry:
        if check not in ENTRY_CHECKS:
            parser.error(f"no such check at the name entry: {check}")
    keys = at.keyboard()

    try:
        app = at.find_app()
        main_frame(app)
        put_title_away(app, keys, options.title_by)
        if options.visit_high_scores:
            visit_high_scores(app, keys, options.click_main_window)
        if options.visit_help:
            visit_help(app, keys)
        start_beginner_game(app)
        if set(at_entry) & MAIN_WINDOW_ON_SCREEN:
            main_alone, main = main_window_alone(app)
        else:
            main_alone = main = None
        clicks = win(app)
        window = read_the_win(app, clicks)
        window, minimised = meet_the_desktop_at_the_entry(app, window, keys, at_entry, main_alone, main)
        enter_name(app, window, keys, options.player, options.confirm_by)
        step("read the new row of the table through the table interface, then leave it with Escape")
        read_table(app, [options.player, str(clicks), BEGINNER, BEGINNER_SCORE_AFTER_4])
        leave_table(app, keys, just_opened=not (options.activation_refused and "click" in at_entry))
        if minimised:
            main_back_and_taking_keys(app, keys)
        if not options.stay:
            quit_game(app)
    except at.NotFound as error:
        print(f"FAILED at step {step_number}: expected {error}", file=sys.stderr)
        return 1
    print(f"accessible play: all {step_number} steps passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
