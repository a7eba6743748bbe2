#!/usr/bin/env bash
# Plays Kelvane on Qt's Wayland platform under a real compositor: weston nested in an X server of
# our own, with a private session bus and AT-SPI registry. Positions are the compositor's on
# Wayland, so the game is driven through the accessibility tree (actions on the title picture, the
# menu items and the cells), keys sent through weston's X window, and clicks where the screen shows
# what to click. Puts the title picture away, opens the high-score window, clicks the main window
# beside it and leaves the table with Escape, opens the rules and about windows and puts each away
# with Escape, wins a Beginner game, presses the close and minimise buttons of the main window's
# title bar during the name entry, confirms a name with Enter, leaves the table, checks the main
# window back and taking F3, quits through File > EXIT, then checks the exit status, the results
# file, and that the rules and about windows
# were given the main window as their xdg parent. Screenshots of each stage go to SHOT_DIR, if given
# (or ""). Ended by compositor-gone, the game is not quit: weston is stopped under it instead, and
# the results file must hold the win all the same.
# Usage: wayland-game.sh PATH/TO/kelvane [SHOT_DIR [exit|compositor-gone]]
set -euo pipefail

[[ $# -ge 1 && $# -le 3 ]] || { echo "usage: $0 PATH/TO/kelvane [SHOT_DIR [exit|compositor-gone]]" >&2; exit 2; }
GAME=$(realpath "$1")
SHOT_DIR=${2:+$(realpath -m "$2")}
ENDING=${3:-exit}
[[ $ENDING == exit || $ENDING == compositor-gone ]] || { echo "no such ending: $ENDING" >&2; exit 2; }
HERE=$(dirname "$(realpath "$0")")
source "$HERE/lib/atspi-play.sh"
readonly PLAY_SECONDS=150          # the whole play; each wait inside it is bounded far lower

unset DISPLAY WAYLAND_DISPLAY
WORK_DIR=$(mktemp -d "${TMPDIR:-/tmp}/kelvane-wayland.XXXXXX")

source "$HERE/lib/failure.sh"
show_screen() {
  if [[ -n ${WESTON_PID-} ]] && mkdir -p "$WORK_DIR/failure" &&
    (cd "$WORK_DIR/failure" && WAYLAND_DISPLAY="$WESTON_SOCKET" weston-screenshooter) >/dev/null 2>&1; then
    echo "  screen at the failure: in $WORK_DIR/failure/" >&2
  fi
}

source "$HERE/lib/xsession.sh"
source "$HERE/lib/atspi-session.sh"
source "$HERE/lib/weston.sh"
source "$HERE/lib/game-process.sh"
source "$HERE/lib/resultsfile.sh"

cleanup() {
  stop_game
  stop_weston
  stop_atspi_session
  stop_xserver
  leave_work_dir
}
trap cleanup EXIT
trap 'fail "interrupted"' INT TERM

require_atspi_tools Xvfb xdotool
[[ -x $GAME ]] || fail "no game program at $GAME"
shot_options=(--screenshooter weston)
if [[ -n $SHOT_DIR ]]; then
  rm -rf "$SHOT_DIR"
  mkdir -p "$SHOT_DIR"
  shot_options+=(--screenshots "$SHOT_DIR")
fi
[[ $ENDING == exit ]] || shot_options+=(--stay)

STEP_TITLE="start an X server, a session bus, the AT-SPI registry and weston, then the game"
echo "$STEP_TITLE"
# A strip of X screen below weston's window: see KELVANE_POINTER_OUTSIDE below.
readonly BELOW_WESTON=32
start_xserver "${WESTON_WIDTH}x$((WESTON_HEIGHT + BELOW_WESTON))"
start_atspi_session
start_weston
echo "  working directory $PLAY_DIR"
# No DISPLAY for the game: it must come up on Wayland or not at all.
# The client's protocol log shows which windows were given a parent.
wayland_game=(-u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$WESTON_SOCKET" WAYLAND_DEBUG=client)
# In the sanitizer build, leaks are told apart by their whole stack: the toolkit's Wayland client
# and the EGL driver it loads keep allocations until exit, and their quick stacks stop inside
# libraries without frame pointers, or inside a driver already unloaded (tests/sanitizers/lsan.supp).
if [[ -n ${ASAN_OPTIONS-} ]]; then
  wayland_game+=(ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0")
fi
start_accessible_game "${wayland_game[@]}"

STEP_TITLE="play through the accessibility tree and keys through weston"
# weston's X11 backend moves its pointer by how far the X pointer moved, and takes its place afresh
# only as the X pointer comes into its window: once it is off (one run in six, here), every click
# lands elsewhere. So the pointer comes in from outside the window each time it goes somewhere.
# The test's client takes screenshots through weston, so it is told the socket too. The buttons of
# the main window's own title bar (weston draws none) are pressed during the name entry: close is
# refused, and minimised (weston has no way to bring it back) it comes back once the entry goes.
WAYLAND_DISPLAY="$WESTON_SOCKET" KELVANE_KEYS=xdotool KELVANE_KEYS_WINDOW="$WESTON_X_WINDOW" \
  KELVANE_PROTOCOL_LOG="$WORK_DIR/game.log" \
  KELVANE_POINTER_OUTSIDE="$((WESTON_WIDTH / 2)) $((WESTON_HEIGHT + BELOW_WESTON / 2))" \
  timeout -k 5 "$PLAY_SECONDS" "$PYTHON" -B "$HERE/atspi/play_game.py" "$PLAYER_NAME" \
  --title-by press --confirm-by key --visit-high-scores --click-main-window --visit-help \
  --at-entry close-button,minimise-button "${shot_options[@]}" ||
  fail "the play on Wayland stopped (its message is above)"

if [[ $ENDING == exit ]]; then
  STEP_TITLE="the game ends by itself with status 0 after File > EXIT"
  echo "$STEP_TITLE"
  expect_game_exit "File > EXIT"
else
  STEP_TITLE="stop weston under the game: it ends, and saves the table first"
  echo "$STEP_TITLE"
  stop_weston
  expect_game_exit_status any "weston's end"
fi

STEP_TITLE="check KelvaneResults.txt byte for byte"
echo "$STEP_TITLE"
expect_results_file "$PLAYER_NAME_1252" "$WINNING_CLICKS" Beginner "$BEGINNER_SCORE"

STEP_TITLE="the rules and about windows had the main window as their xdg parent"
echo "$STEP_TITLE"
# Each xdg_toplevel from its creation to its destruction: its title and whether it got a parent.
# libwayland writes an object as interface@id up to 1.22 and as interface#id from 1.23 on: the
# requests are read with one spelling, whichever this machine's prints.
parents=$(sed -E '/ -> /s/([a-z_][a-z0-9_]*)#([0-9]+)/\1@\2/g' "$WORK_DIR/game.log" | awk '
  function done(id) { if (id in title) print title[id] "\t" (id in parent ? "parent" : "none"); delete title[id]; delete parent[id] }
  /-> xdg_surface@[0-9]+\.get_toplevel\(new id xdg_toplevel@/ { match($0, /xdg_toplevel@[0-9]+/); id = substr($0, RSTART, RLENGTH); done(id); title[id] = "" }
  /-> xdg_toplevel@[0-9]+\.set_title\(/ { match($0, /xdg_toplevel@[0-9]+/); id = substr($0, RSTART, RLENGTH); t = $0; sub(/.*set_title\("/, "", t); sub(/"\).*/, "", t); title[id] = t }
  /-> xdg_toplevel@[0-9]+\.set_parent\(xdg_toplevel@/ { match($0, /xdg_toplevel@[0-9]+/); parent[substr($0, RSTART, RLENGTH)] = 1 }
  /-> xdg_toplevel@[0-9]+\.destroy\(/ { match($0, /xdg_toplevel@[0-9]+/); done(substr($0, RSTART, RLENGTH)) }
  END { for (id in title) done(id) }' | sort -u)
for window in RULES "About The Kelvane"; do
  grep -qxF "$window"$'\t'parent <<<"$parents" || fail "the window '$window' was shown without the main window as parent; toplevels seen: $(tr '\n\t' ';=' <<<"$parents")"
done

echo "e2e Wayland game: passed"
