"""Drives Kelvane through the accessibility bus, as a screen reader or a switch-access tool does.

A small layer over pyatspi (Debian's python3-pyatspi, for /usr/bin/python3): find the game on the
bus, find its windows and objects by role and name, invoke their actions, read their texts and
tables, send keys, and wait for something with a deadline. Whatever is not found is reported with
the part of the tree that was searched, so a failure says what a screen reader would have met.
"""

import os
import subprocess
import time

import pyatspi
from gi.repository import GLib

APP_NAME = "Kelvane"
WAIT_SECONDS = float(os.environ.get("KELVANE_ATSPI_WAIT", "15"))
POLL_SECONDS = 0.05
# Enough of the tree to find one's way in a failure message without drowning in it.
DUMP_MAX_LINES = 400
# libatspi gives up on an answer after 800 ms. An action that opens a window answers once the window
# is shown, which a sanitizer build on a busy machine can take longer to do: wait for the answer as
# long as for anything else, and let the waits below say what did not come.
CALL_TIMEOUT_MS = int(WAIT_SECONDS * 1000)
APP_STARTUP_MS = 15000
pyatspi.setTimeout(CALL_TIMEOUT_MS, APP_STARTUP_MS)


class NotFound(AssertionError):
    """Raised when an object or a condition did not turn up within its deadline."""


class Ambiguous(NotFound):
    """Raised at once when more than one object fits where one was asked for: waiting cannot help."""


# ---- waiting ------------------------------------------------------------------------------------

def wait_for(condition, what, timeout=WAIT_SECONDS, describe=None):
    """Calls condition() until it returns something true and returns that; else raises NotFound.

    Errors from the bus while the game changes its windows count as "not yet".
    describe(), if given, adds the state seen at the deadline to the message."""
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            result = condition()
            if result:
                return result
        except Ambiguous:
            raise
        except Exception as error:  # an object gone stale between two calls: look again
            last_error = error
        if time.monotonic() >= deadline:
            message = f"{what}: not within {timeout:g}s"
            if last_error is not None:
                message += f" (last error: {last_error})"
            if describe is not None:
                try:
                    message += "\n" + describe()
                except Exception as error:
                    message += f"\n(could not describe the state: {error})"
            raise NotFound(message)
        time.sleep(POLL_SECONDS)


# ---- reading one object -------------------------------------------------------------------------

def role(acc):
    """The role as pyatspi's constant (pyatspi.ROLE_PUSH_BUTTON, ...): the names at-spi2-core prints
    for them change between its versions ("push button", then "button"), the roles do not."""
    return acc.getRole()


def role_name(acc):
    """The role as this at-spi2-core spells it, for messages only."""
    return acc.getRoleName()


def states(acc):
    return acc.getState()


def is_showing(acc):
    return states(acc).contains(pyatspi.STATE_SHOWING)


def is_sensitive(acc):
    return states(acc).contains(pyatspi.STATE_SENSITIVE)


def is_checked(acc):
    return states(acc).contains(pyatspi.STATE_CHECKED)


def action_names(acc):
    try:
        action = acc.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def text(acc):
    """The text of an object with a Text interface, else its name."""
    try:
        content = acc.queryText()
    except NotImplementedError:
        return acc.name
    return content.getText(0, -1)


def related(acc, relation):
    """The objects acc points to by one relation type (pyatspi.RELATION_LABELLED_BY, ...)."""
    targets = []
    for rel in acc.getRelationSet():
        if rel.getRelationType() == relation:
            targets += [rel.getTarget(i) for i in range(rel.getNTargets())]
    return targets


DESCRIBED_STATES = (("showing", pyatspi.STATE_SHOWING), ("focused", pyatspi.STATE_FOCUSED),
                    ("checked", pyatspi.STATE_CHECKED), ("active", pyatspi.STATE_ACTIVE))


def describe(acc):
    """One line: role, name, description, text if it differs, actions and the states that matter."""
    line = f"[{role_name(acc)}] {acc.name!r}"
    if acc.description:
        line += f" description={acc.description!r}"
    content = text(acc)
    if content != acc.name:
        line += f" text={content!r}"
    actions = action_names(acc)
    if actions:
        line += f" actions={actions}"
    state_set = states(acc)
    flags = [flag for flag, state in DESCRIBED_STATES if state_set.contains(state)]
    if not state_set.contains(pyatspi.STATE_SENSITIVE):
        flags.append("insensitive")
    if flags:
        line += " (" + ", ".join(flags) + ")"
    return line


# ---- walking the tree ---------------------------------------------------------------------------

def children(acc):
    result = []
    for i in range(acc.childCount):
        try:
            child = acc.getChildAtIndex(i)
        except Exception:
            continue
        if child is not None:
            result.append(child)
    return result


def walk(acc):
    """acc and everything below it, depth first."""
    yield acc
    for child in children(acc):
        yield from walk(child)


def dump(acc, max_lines=DUMP_MAX_LINES, showing_only=False):
    """The tree below acc, one object a line; showing_only leaves out what is not on screen, which
    is what a screen reader passes over."""
    lines = []

    def visit(node, depth):
        if len(lines) >= max_lines:
            return
        try:
            if showing_only and not is_showing(node):
                return
            lines.append("  " * depth + describe(node))
        except Exception as error:
            lines.append("  " * depth + f"<unreadable: {error}>")
            return
        for child in children(node):
            visit(child, depth + 1)

    visit(acc, 0)
    if len(lines) >= max_lines:
        lines.append(f"... (cut at {max_lines} lines)")
    return "\n".join(_fold_repeats(lines))


def _fold_repeats(lines):
    """Runs of equal lines (49 hidden cells alike) as one line and a count."""
    folded = []
    i = 0
    while i < len(lines):
        j = i
        while j + 1 < len(lines) and lines[j + 1] == lines[i]:
            j += 1
        folded.append(lines[i] if j == i else f"{lines[i]}  \u00d7{j - i + 1}")
        i = j + 1
    return folded


def matches(acc, role=None, name=None, showing=None, where=None):
    if role is not None and acc.getRole() != role:
        return False
    if name is not None and (acc.name != name if isinstance(name, str) else not name(acc.name)):
        return False
    if showing is not None and is_showing(acc) != showing:
        return False
    return where is None or where(acc)


def find_all(root, **criteria):
    return [acc for acc in walk(root) if matches(acc, **criteria)]


def find(root, what=None, timeout=WAIT_SECONDS, **criteria):
    """The one object below root that fits the criteria, waited for; more than one is an error."""
    what = what or "an object with " + ", ".join(f"{k}={v!r}" for k, v in criteria.items())

    def one():
        found = find_all(root, **criteria)
        if len(found) > 1:
            raise Ambiguous(f"{what}: {len(found)} objects fit:\n" + "\n".join(describe(a) for a in found))
        return found[0] if found else None

    return wait_for(one, what, timeout, describe=lambda: "the tree searched:\n" + dump(root))


# ---- the application and its windows -----------------------------------------------------------

def find_app(name=APP_NAME, timeout=WAIT_SECONDS):
    """The application on the bus; it registers a moment after it starts."""
    desktop = pyatspi.Registry.getDesktop(0)

    def app():
        for candidate in children(desktop):
            if candidate.name == name:
                return candidate
        return None

    def seen():
        return "applications on the bus: " + repr([a.name for a in children(desktop)])

    return wait_for(app, f"application {name!r} on the accessibility bus", timeout, describe=seen)


def windows(app):
    """The application's top-level windows, whatever role each has (frame, dialog, window...)."""
    return children(app)


def find_window(app, name, showing=True, timeout=WAIT_SECONDS):
    """The top-level window of that accessible name (showing, unless told otherwise)."""
    def window():
        found = [w for w in windows(app) if w.name == name and (showing is None or is_showing(w) == showing)]
        return found[0] if found else None

    def seen():
        return "the application's windows: " + repr([describe(w) for w in windows(app)])

    state = {True: "showing ", False: "hidden ", None: ""}[showing]
    return wait_for(window, f"a {state}window named {name!r}", timeout, describe=seen)


def wait_window_gone(app, name, timeout=WAIT_SECONDS):
    def gone():
        return not [w for w in windows(app) if w.name == name and is_showing(w)]
    wait_for(gone, f"the window named {name!r} to go", timeout,
             describe=lambda: "the application's windows: " + repr([describe(w) for w in windows(app)]))


# ---- acting -------------------------------------------------------------------------------------

def do_action(acc, name):
    """Invokes the action of that name (case does not matter: toolkits spell them differently)."""
    action = acc.queryAction()
    for i in range(action.nActions):
        if action.getName(i).lower() == name.lower():
            if not action.doAction(i):
                raise NotFound(f"the {name!r} action of {describe(acc)} was refused")
            return
    raise NotFound(f"{describe(acc)} has no {name!r} action")


def press(acc):
    do_action(acc, "press")


def menu_item(app, *path, window_name=APP_NAME):
    """The menu item at the end of path ("File", "New game..."), read from the main window's menu bar.

    Qt exposes every menu below its title whether it is open or not, so no menu needs opening."""
    def menu_bar():
        # The title picture's window may share the main window's name; only one has a menu bar.
        for window in windows(app):
            if window.name == window_name and is_showing(window):
                bars = [child for child in children(window) if role(child) == pyatspi.ROLE_MENU_BAR]
                if bars:
                    return bars[0]
        return None

    node = wait_for(menu_bar, f"a showing window named {window_name!r} with a menu bar",
                    describe=lambda: "the application's windows: " + repr([describe(w) for w in windows(app)]))
    for depth, label in enumerate(path):
        step = " \u2192 ".join(path[:depth + 1])
        node = _find_menu_item(node, label, step)
    return node


MENU_ITEM_ROLES = (pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_CHECK_MENU_ITEM, pyatspi.ROLE_RADIO_MENU_ITEM,
                   pyatspi.ROLE_MENU)


def _find_menu_item(parent, label, step):
    """A menu item named label directly in parent or in the menu one level below it."""
    def item():
        for child in children(parent):
            if role(child) in (pyatspi.ROLE_MENU, pyatspi.ROLE_POPUP_MENU):
                candidates = children(child)
            else:
                candidates = [child]
            for candidate in candidates:
                if role(candidate) in MENU_ITEM_ROLES \
                        and candidate.name == label:
                    return candidate
        return None
    return wait_for(item, f"the menu item {step}", describe=lambda: "below:\n" + dump(parent))


def choose(app, *path):
    """Triggers a menu command through its item's press action."""
    press(menu_item(app, *path))


def choose_last(app, *path):
    """Triggers a menu command that ends the game. The game may be gone before its reply to the
    press crosses the bus, so a missing reply is no failure here: the caller checks how it ended."""
    try:
        press(menu_item(app, *path))
    except GLib.GError as error:
        if "reply" not in str(error).lower():
            raise
        print(f"  (the game ended before it answered the press: {error.message})", flush=True)


def set_text(acc, value):
    """Replaces the text of an editable object, as typing over a selection would."""
    if not acc.queryEditableText().setTextContents(value):
        raise NotFound(f"{describe(acc)} refused the text {value!r}")


# ---- tables -------------------------------------------------------------------------------------

def read_table(acc):
    """(headers, rows) of an object with a Table interface: the column headers' names (falling back
    to the column descriptions) and every cell's text, row by row."""
    table = acc.queryTable()
    headers = []
    for column in range(table.nColumns):
        header = table.getColumnHeader(column)
        headers.append(header.name if header is not None else table.getColumnDescription(column))
    rows = []
    for row in range(table.nRows):
        rows.append([text(table.getAccessibleAt(row, column)) for column in range(table.nColumns)])
    return headers, rows


def table_size(acc):
    table = acc.queryTable()
    return table.nRows, table.nColumns


# ---- keys ---------------------------------------------------------------------------------------

class AtspiKeys:
    """Keys through the registry's device event controller: on X11 it synthesises them with XTEST,
    so they reach the window that has the keyboard, as a real key does."""

    def send(self, keysym_name):
        keysym = _keysym(keysym_name)
        pyatspi.Registry.generateKeyboardEvent(keysym, None, pyatspi.KEY_SYM)


class XdotoolKeys:
    """Keys through xdotool on an X display; with a window id, that window is given the keyboard
    first (a nested compositor's output window passes them on to its focused client)."""

    def __init__(self, window=None):
        self.window = window

    def send(self, keysym_name):
        if self.window:
            subprocess.run(["xdotool", "windowfocus", "--sync", self.window], check=True)
        subprocess.run(["xdotool", "key", "--clearmodifiers", keysym_name], check=True)


# A key can reach a window before the toolkit has made it the active one, and is lost then; so a
# key whose effect does not show is pressed again, a few times, each with a short wait.
KEY_ATTEMPTS = 4
KEY_EFFECT_SECONDS = 3


def press_key_until(keys, keysym_name, condition, what):
    """Sends the key until condition() holds; raises NotFound naming what was expected."""
    for attempt in range(1, KEY_ATTEMPTS + 1):
        keys.send(keysym_name)
        try:
            return wait_for(condition, what, KEY_EFFECT_SECONDS)
        except NotFound:
            if attempt == KEY_ATTEMPTS:
                raise NotFound(f"{what}: not after {KEY_ATTEMPTS} presses of {keysym_name}, "
                               f"{KEY_EFFECT_SECONDS}s apart")


def _keysym(name):
    # The few keys the game listens to; X keysym values, as the device event controller takes them.
    known = {"Return": 0xff0d, "Escape": 0xff1b, "space": 0x0020, "Tab": 0xff09, "F2": 0xffbf, "F3": 0xffc0}
    if name not in known:
        raise ValueError(f"no keysym known for {name!r}")
    return known[name]


def keyboard():
    """The key sender the test's environment asks for: KELVANE_KEYS=atspi (default) or
    KELVANE_KEYS=xdotool, with KELVANE_KEYS_WINDOW naming the X window to give the keyboard."""
    kind = os.environ.get("KELVANE_KEYS", "atspi")
    if kind == "xdotool":
        return XdotoolKeys(os.environ.get("KELVANE_KEYS_WINDOW"))
    if kind == "atspi":
        return AtspiKeys()
    raise ValueError(f"unknown KELVANE_KEYS={kind!r}")


# ---- command line, for looking around by hand ---------------------------------------------------

if __name__ == "__main__":
    print(dump(find_app()))
