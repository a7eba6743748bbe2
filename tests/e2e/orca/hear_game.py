"""Plays Kelvane with keys alone, as a blind player does, and checks what the real Orca says.

Each step presses keys through the X server (xdotool, so XTest) and waits until Orca has spoken the
step's phrases, in order, after the keys; Orca's echo of the keys themselves is left out. Orca's
speech is read from its debug log while it runs. At the end, or at a failure, the whole transcript
of what Orca spoke is written to the file named on the command line.

Usage: hear_game.py ORCA_DEBUG_LOG TRANSCRIPT_FILE [KEYS_WINDOW]
KEYS_WINDOW: an X window given the keyboard before each key (a nested compositor's output window,
which passes keys on to its focused client).
"""

import re
import subprocess
import sys
import time

STEP_SECONDS = 12      # bound for one step's speech; the first window can take longer to come up
FIRST_STEP_SECONDS = 30
POLL_SECONDS = 0.1
HOLD_SECONDS = 2.0
PLAYER = "Zoe"
SECOND_PLAYER = "Ann"
REFUSED_LETTER = "\u0436"   # a Cyrillic letter, outside the results file's code page
# A step typing a letter off the keyboard layout: xdotool lends it a spare key of the X server's
# layout for the moment, which a nested compositor, holding the layout it read at its start, does not
# see; such steps run on X alone.
OFF_THE_LAYOUT = "off the layout: "
# xdotool lends the letter its key by changing the keyboard mapping just before the key; a client
# that reads the new mapping after the key takes it for the key's old symbol, none, and types
# nothing. Such a step types again after a while without its phrases; the player is told once
# however often the letter is refused.
RETYPE_SECONDS = 3
RETYPE_TIMES = 3
# A step whose keys the window manager takes (openbox closes a window at Alt+F4); weston binds no key
# to closing a window, so through it these steps are left out, as a group.
WINDOW_MANAGER_KEYS = "window manager's keys: "
X_ONLY = (OFF_THE_LAYOUT, WINDOW_MANAGER_KEYS)
# Once a window has been named, the board behind it is not heard again before its text: a focus
# report of the main window in passing would be spoken there. Checked until a while after the step's
# phrases, as such a report is spoken just after them.
A_CELL = re.compile(r"Row \d+, column \d+")
SETTLE_SECONDS = 1.5


class AfterFirstPhrase:
    """Words a step must not make Orca say once its first phrase has been said."""

    def __init__(self, pattern):
        self.pattern = pattern

    def __repr__(self):
        return f"{self.pattern.pattern} after the first phrase"
ENTRY_WORDS = "Board solved in 4 clicks. Type your name and press Enter."


class Once(str):
    """A phrase heard once where it is said: never twice in one utterance, nor again in the utterance
    right after (a window read again after the focus has been elsewhere is another matter)."""


# How long a step with such phrases listens on after them, for a repeat spoken as an utterance of
# its own a few milliseconds later.
ONCE_SETTLE_SECONDS = 1.0

SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)'\s*\{")
# A spoken text holding a line break goes on over the log's next lines, indented, up to its end.
# (A text echoed as typed ends in "'[{": left out, as before.)
SPOKEN_START = re.compile(r"SPEECH OUTPUT: '(.*)")
SPOKEN_ENDED = re.compile(r"'\s*\[?\{")
SPOKEN_END = re.compile(r"^\s*(.*)'\s*\{")
LOG_ENTRY = re.compile(r"^\d\d:\d\d:\d\d\.\d+ - ")
# A dialog's showing state gone, as Orca 43 ("[dialog | NAME]") and Orca 48 ("[dialog: 'NAME']") log it.
DIALOG_HIDDEN = re.compile(r"object:state-changed:showing .*\(0, 0, \[dialog(?: \| |: ')([^]']*)'?\]\)")
GONE_SECONDS = 12
KEY_ECHO = "DEFAULT: Presenting keyboard event"

# step title, keys pressed (xdotool names), phrases heard after them, in this order (a window's words
# marked Once must not come twice in a row), and optionally phrases the step must not make Orca say.
# "gone:NAME" waits until Orca has heard that the game's dialog of that name no longer shows: a window
# manager closes a window a moment after its key, Orca takes in the change later still, and what it
# says meanwhile belongs to the closing, not to the next step's keys.
# "menu:KEY" opens a menu. Through a nested compositor the key stays down until the step's phrases
# are heard: there a menu is a popup that grabs the keyboard with the serial of the key that opened
# it, and weston refuses that grab, closing the popup at once, when the key's release reached it
# first; a game slowed by a loaded machine asks for the grab after a quick tap's release. (The
# tests' weston repeats no key. On X, with no such race, it is tapped: the X server would repeat it.)
STEPS = [
    ("the title picture", [], ["Kelvane dialog", "Title picture",
                               "Press Enter, Space or Escape, or click the picture, to start playing."]),
    ("Enter puts it away: where the player is and how to begin", ["Return"],
     ["Kelvane frame", "Press F2 to start a new game."]),
    ("F2: a Beginner game, the keyboard on cell (1, 1)", ["F2"],
     ["Row 1, column 1: ball", "New game: Beginner, 3 by 3."]),
    ("the first arrow shows the frame where the keyboard is", ["Right"], ["Row 1, column 1: ball"]),
    ("up from the top row: an edge", ["Up"], ["Top edge."]),
    ("right", ["Right"], ["Row 1, column 2: empty"]),
    ("Space clicks (1, 2)", ["space"], ["ball", "1 click."]),
    ("down", ["Down"], ["Row 2, column 2: empty"]),
    ("left", ["Left"], ["Row 2, column 1: empty"]),
    ("Space clicks (2, 1)", ["space"], ["ball", "2 clicks."]),
    ("right", ["Right"], ["Row 2, column 2: ball"]),
    ("right again", ["Right"], ["Row 2, column 3: empty"]),
    ("Space clicks (2, 3)", ["space"], ["ball", "3 clicks."]),
    ("down", ["Down"], ["Row 3, column 3: empty"]),
    ("left", ["Left"], ["Row 3, column 2: empty"]),
    ("the winning click on (3, 2)", ["space"], ["Board solved in 4 clicks."]),
    ("three seconds later, the name entry", [],
     ["Winner dialog", Once(ENTRY_WORDS), "Insert You Name text", "Unknown selected"]),
    ("a name typed over the offered one", ["type:" + PLAYER], []),
    (OFF_THE_LAYOUT + "a letter the results file cannot keep is not typed, and the player is told",
     ["type:" + REFUSED_LETTER], ["The results file cannot keep that letter."]),
    ("Enter confirms: the new row, each cell with its column's name", ["Return"],
     [f"Rank 1, NAME {PLAYER}, Clicks 4, Level Beginner, Score 1736."]),
    ("Escape leaves the table", ["Escape"], ["Kelvane frame"]),
    ("F3 names the table and reads its first row", ["F3"],
     ["Winner dialog", f"High scores. Rank 1, NAME {PLAYER}, Clicks 4, Level Beginner, Score 1736."],
     [AfterFirstPhrase(A_CELL)]),
    ("down a row", ["Down"], ["Rank 2, NAME Unknown, Clicks 999, Level Beginner, Score 0."]),
    ("right along the row: one cell, after its column's name", ["Right"], ["NAME Unknown."]),
    ("Escape leaves the table", ["Escape"], ["Kelvane frame"]),
    ("Alt, then right twice: the Help menu's title", ["alt", "Right", "Right"], ["Help"]),
    ("Down opens it on Rules", ["menu:Down"], ["Rules."]),
    ("Enter chooses Rules: the rules read", ["Return"],
     ["RULES dialog", Once("Rules are very simple: Click on a square. This square, top square, left square, right "
                           "square, down square will change. You need to fill ALL the squares with balls.")],
     [AfterFirstPhrase(A_CELL)]),
    ("down: the first line", ["Down"], ["Rules are very simple:"]),
    ("down: the second line", ["Down"], ["Click on a square. This square, top"]),
    ("Escape puts the rules away", ["Escape"], ["Kelvane frame"]),
    ("the Help menu again, opened on Rules", ["alt", "Right", "Right", "menu:Down"], ["Rules."]),
    ("the about window from it: its texts, then the first link", ["Down", "Return"],
     ["About The Kelvane dialog", Once("Idea, pictures and program by the Kelvane author"),
      Once("every player who sent a puzzle"), "mailto:kelvane@example.org link", Once("kelvane@example.org")]),
    ("Tab to the home page's link", ["Tab"], ["http://www.example.org/kelvane link", Once("www.example.org/kelvane")]),
    ("Escape closes it", ["Escape"], ["Kelvane frame"]),
    # Opened by its letter a menu shows no item chosen; the first Down chooses its first.
    ("Alt+O opens Options", ["menu:alt+o"], ["Options"]),
    ("Down: its first item", ["menu:Down"], ["You current skill"]),
    ("Right opens the levels", ["menu:Right"], ["Beginner"]),
    ("Enter chooses Beginner: the level and how to go on", ["Return"],
     ["Level: Beginner, 3 by 3. Press F2 to start a new game."]),
    ("Alt+H opens Help", ["menu:alt+h"], ["Help"]),
    ("Left to Options", ["menu:Left"], ["You current skill"]),
    ("Up to Clear Results", ["menu:Up"], ["Clear Results"]),
    ("Enter clears the table", ["Return"], ["High scores cleared."]),
    # The first arrow after F2 only shows the frame when it is hidden; up from the top row goes nowhere
    # either way, so the keyboard is on (1, 1) for the same four clicks as before.
    (WINDOW_MANAGER_KEYS + "F2 and a second win in four clicks",
     ["F2", "Up", "Right", "space", "Down", "Left", "space", "Right", "Right", "space", "Down", "Left", "space"],
     ["Board solved in 4 clicks."]),
    (WINDOW_MANAGER_KEYS + "three seconds later, the name entry again", [],
     ["Winner dialog", Once(ENTRY_WORDS), "Insert You Name text", f"{PLAYER} selected"]),
    (WINDOW_MANAGER_KEYS + "another name typed over the offered one", ["type:" + SECOND_PLAYER], []),
    (WINDOW_MANAGER_KEYS + "Alt+F4 closes the entry", ["alt+F4", "gone:Winner"], ["Kelvane frame"]),
    (WINDOW_MANAGER_KEYS + "F3 shows the table, the win ranked under the typed name, not an entry", ["F3"],
     [f"High scores. Rank 1, NAME {SECOND_PLAYER}, Clicks 4, Level Beginner, Score 1736."],
     ["Type your name", "Insert You Name"]),
    (WINDOW_MANAGER_KEYS + "Escape leaves the table", ["Escape"], ["Kelvane frame"]),
    ("the File menu, opened on its first item", ["alt", "menu:Down"], ["New game..."]),
    ("EXIT, up from there", ["Up"], ["EXIT"]),
    # A folder stands where the results file belongs (orca-game.sh): the save on the way out fails.
    ("Enter on EXIT: the save fails, and its box says why", ["Return"],
     [Once("File access denied"), Once("The high scores could not be saved."),
      Once("KelvaneResults.txt: Is a directory")],
     [A_CELL]),
    ("Tab to Quit without saving", ["Tab"], ["Quit without saving"]),
    # Held a moment, as a hand does: the game ends at the press, before the key comes up. (A key's
    # release that arrives while the game ends is kept by the accessibility bridge until the screen
    # reader answers, which may be after the end.)
    ("Enter ends the game", ["hold:Return"], []),
]


class Transcript:
    """What Orca spoke, read from its debug log as it grows; key echo set apart."""

    def __init__(self, path):
        self.path = path
        self.offset = 0
        self.pending = ""
        self.echo_next = False
        self.unfinished = None   # the lines so far of a spoken text that goes on over several
        self.heard = []   # (time, text, is_key_echo)
        self.hidden = []   # the dialogs Orca was told no longer show, in order

    def read(self):
        with open(self.path, encoding="utf-8", errors="replace") as log:
            log.seek(self.offset)
            chunk = log.read()
            self.offset = log.tell()
        lines = (self.pending + chunk).split("\n")
        self.pending = lines.pop()
        for line in lines:
            if self.unfinished is not None and LOG_ENTRY.search(line):
                self.unfinished = None   # not a spoken text after all
            if self.unfinished is not None:
                end = SPOKEN_END.search(line)
                self.unfinished.append(end.group(1) if end else line.strip())
                if end:
                    self.hear(" ".join(self.unfinished))
                    self.unfinished = None
                continue
            if hidden := DIALOG_HIDDEN.search(line):
                self.hidden.append(hidden.group(1))
            if KEY_ECHO in line:
                self.echo_next = True
                continue
            match = SPOKEN.search(line)
            if match:
                self.hear(match.group(1))
            elif (start := SPOKEN_START.search(line)) and not SPOKEN_ENDED.search(line):
                self.unfinished = [start.group(1)]

    def hear(self, text):
        self.heard.append((time.monotonic(), text, self.echo_next))
        self.echo_next = False

    def speech_since(self, index):
        return [text for _, text, echo in self.heard[index:] if not echo]

    def write(self, target, marks):
        with open(target, "w", encoding="utf-8") as out:
            mark = 0
            for index, (_, text, echo) in enumerate(self.heard):
                while mark < len(marks) and marks[mark][0] <= index:
                    out.write(f"--- {marks[mark][1]}\n")
                    mark += 1
                out.write(("  (key echo) " if echo else "  ") + text + "\n")
            for _, title in marks[mark:]:
                out.write(f"--- {title}\n")


def said_twice(spoken, phrases):
    """The phrases marked Once that are said twice in a row."""
    twice = []
    for phrase in phrases:
        if not isinstance(phrase, Once):
            continue
        counts = [text.count(phrase) for text in spoken]
        if any(count > 1 for count in counts) or any(a and b for a, b in zip(counts, counts[1:])):
            twice.append(str(phrase))
    return twice


def heard_in_order(spoken, phrases):
    """True when each phrase is part of an utterance, in order (one utterance may hold several)."""
    position = 0
    for phrase in phrases:
        while position < len(spoken) and phrase not in spoken[position]:
            position += 1
        if position == len(spoken):
            return False
    return True


def said_of(unsaid, spoken, phrases):
    """The words of `unsaid` found in what was spoken: a text anywhere, a pattern anywhere, or a
    pattern after the utterance holding the first phrase."""
    first = next((index for index, text in enumerate(spoken) if phrases and phrases[0] in text), 0)
    said = []
    for words in unsaid:
        if isinstance(words, AfterFirstPhrase):
            texts, found = spoken[first:], lambda text, words=words: words.pattern.search(text)
        elif isinstance(words, re.Pattern):
            texts, found = spoken, lambda text, words=words: words.search(text)
        else:
            texts, found = spoken, lambda text, words=words: words in text
        said += [text for text in texts if found(text)]
    return said


def wait_hidden(transcript, name):
    """Waits until Orca has been told that the dialog no longer shows; False if it never is."""
    seen = len(transcript.hidden)
    deadline = time.monotonic() + GONE_SECONDS
    while time.monotonic() < deadline:
        transcript.read()
        if name in transcript.hidden[seen:]:
            return True
        time.sleep(POLL_SECONDS)
    return False


def press(keys, window=None, transcript=None):
    """Presses the keys; returns a "menu:" key left down, for the caller to release."""
    for key in keys:
        if key.startswith("gone:"):
            if not wait_hidden(transcript, key[len("gone:"):]):
                raise RuntimeError(f"Orca was never told that the dialog {key[len('gone:'):]!r} went")
            continue
        if window:
            subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
        if key.startswith("menu:") and window:
            subprocess.run(["xdotool", "keydown", "--clearmodifiers", key[len("menu:"):]], check=True)
            return key[len("menu:"):]
        key = key[len("menu:"):] if key.startswith("menu:") else key
        if key.startswith("hold:"):
            subprocess.run(["xdotool", "keydown", "--clearmodifiers", key[len("hold:"):]], check=True)
            time.sleep(HOLD_SECONDS)
            subprocess.run(["xdotool", "keyup", key[len("hold:"):]], check=False)
        elif key.startswith("type:"):
            subprocess.run(["xdotool", "type", "--delay", "60", "--", key[len("type:"):]], check=True)
        else:
            subprocess.run(["xdotool", "key", "--clearmodifiers", key], check=True)
        time.sleep(0.25)
    return None


def main():
    log, target = sys.argv[1], sys.argv[2]
    keys_window = sys.argv[3] if len(sys.argv) > 3 else None
    transcript = Transcript(log)
    marks = []
    try:
        for number, (title, keys, phrases, *unsaid) in enumerate(STEPS, start=1):
            unsaid = unsaid[0] if unsaid else []
            if keys_window and title.startswith(X_ONLY):
                print(f"step {number}: {title} (left out through a nested compositor)", flush=True)
                continue
            transcript.read()
            start = len(transcript.heard)
            marks.append((start, f"step {number}: {title}" + (f" [{' '.join(keys)}]" if keys else "")))
            print(f"step {number}: {title}", flush=True)
            held = press(keys, keys_window, transcript)
            deadline = time.monotonic() + (FIRST_STEP_SECONDS if number == 1 else STEP_SECONDS)
            retypes = RETYPE_TIMES if title.startswith(OFF_THE_LAYOUT) else 0
            retype_at = time.monotonic() + RETYPE_SECONDS
            try:
                while True:
                    if retypes and time.monotonic() >= retype_at:
                        press(keys, keys_window, transcript)
                        retypes -= 1
                        retype_at = time.monotonic() + RETYPE_SECONDS
                    transcript.read()
                    spoken = transcript.speech_since(start)
                    if heard_in_order(spoken, phrases):
                        break
                    if time.monotonic() >= deadline:
                        print(f"FAILED at step {number} ({title}): expected Orca to say {phrases}, in order;"
                              f" it said {spoken}", file=sys.stderr)
                        return 1
                    time.sleep(POLL_SECONDS)
            finally:
                if held:
                    subprocess.run(["xdotool", "keyup", held], check=False)
            settle = max([SETTLE_SECONDS if any(not isinstance(words, str) for words in unsaid) else 0,
                          ONCE_SETTLE_SECONDS if any(isinstance(phrase, Once) for phrase in phrases) else 0])
            if settle:
                time.sleep(settle)
                transcript.read()
                spoken = transcript.speech_since(start)
            twice = said_twice(spoken, phrases)
            if twice:
                print(f"FAILED at step {number} ({title}): Orca said {twice} twice in a row; it said {spoken}",
                      file=sys.stderr)
                return 1
            said = said_of(unsaid, spoken, phrases)
            if said:
                print(f"FAILED at step {number} ({title}): Orca said {said}, which this step must not make it"
                      f" say; it said {spoken}", file=sys.stderr)
                return 1
            if not phrases:
                time.sleep(0.5)
        print(f"heard game: all {len(STEPS)} steps heard")
        return 0
    finally:
        transcript.read()
        transcript.write(target, marks)


if __name__ == "__main__":
    sys.exit(main())
