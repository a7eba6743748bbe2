#!/usr/bin/env bash
# Plays Kelvane as a blind player does, with the real Orca: an X server of our own with a window
# manager, a private session bus with the AT-SPI bus and registry, the desktop's screen-reader
# setting turned on, speech-dispatcher speaking through espeak-ng to ALSA's null device, and Orca
# itself, its speech read from its debug log. The game is started as on a desktop, with no
# accessibility setting of its own, and played with keys alone through the X server: the title
# picture, a Beginner win, a name, the table, the table again with F3, the rules, the about window,
# the levels, Clear Results, a second win whose entry is closed with Alt+F4 (X11 only), and EXIT,
# whose save fails: a folder stands where the results file belongs. Each step must make Orca say its phrases (orca/hear_game.py); the whole transcript is
# written to TRANSCRIPT and kept when a step fails.
# With --wayland the game runs on Qt's Wayland platform under weston nested in the X server (no
# window manager then), the keys going through weston's X window; Orca itself stays an X client.
# There it is heard as on X11 (the main window's cell is not announced again when the window comes
# back).
# With --menu-keys ROUNDS the same session plays the menu keys instead, ROUNDS times in a row
# (orca/menu_keys.py: Alt+O, Alt+H, Left, Right, Alt+F, each menu read through the accessibility
# bus), and the game is ended by the test; TRANSCRIPT is still what Orca said.
# Usage: orca-game.sh [--wayland] [--menu-keys ROUNDS] PATH/TO/kelvane TRANSCRIPT
set -euo pipefail

WAYLAND=""
MENU_ROUNDS=""
while [[ ${1-} == --* ]]; do
  case $1 in
    --wayland) WAYLAND=1; shift ;;
    --menu-keys) MENU_ROUNDS=${2:?--menu-keys needs a number of rounds}; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
[[ $# -eq 2 ]] || { echo "usage: $0 [--wayland] [--menu-keys ROUNDS] PATH/TO/kelvane TRANSCRIPT" >&2; exit 2; }
GAME=$(realpath "$1")
TRANSCRIPT=$(realpath -m "$2")
HERE=$(dirname "$(realpath "$0")")
readonly PYTHON=/usr/bin/python3   # Orca and pyatspi belong to the system's Python
readonly PLAY_SECONDS=240          # the whole play; each step inside it is bounded far lower

unset DISPLAY WAYLAND_DISPLAY QT_LINUX_ACCESSIBILITY_ALWAYS_ON QT_ACCESSIBILITY
WORK_DIR=$(mktemp -d "${TMPDIR:-/tmp}/kelvane-orca.XXXXXX")
WM_PID=""

source "$HERE/lib/failure.sh"
failure_extra() { [[ -s $TRANSCRIPT ]] && echo "  what Orca said: $TRANSCRIPT" >&2 || true; }

source "$HERE/lib/xsession.sh"
source "$HERE/lib/atspi-session.sh"
source "$HERE/lib/speech.sh"
source "$HERE/lib/orca.sh"
source "$HERE/lib/weston.sh"
source "$HERE/lib/game-process.sh"

stop_window_manager() {
  [[ -n $WM_PID ]] || return 0
  kill "$WM_PID" 2>/dev/null || true
  wait "$WM_PID" 2>/dev/null || true
  WM_PID=""
}

cleanup() {
  stop_game
  stop_orca
  stop_speech_dispatcher
  stop_dconf
  stop_weston
  stop_atspi_session
  stop_window_manager
  stop_xserver
  if [[ -n $KEEP_WORK_DIR ]]; then
    echo "  logs kept in $WORK_DIR (Orca's own: orca-debug.log)" >&2
  else
    rm -rf "$WORK_DIR"
  fi
}
trap cleanup EXIT
trap 'fail "interrupted"' INT TERM

require_atspi_tools Xvfb xdotool openbox import
[[ -x $GAME ]] || fail "no game program at $GAME"
mkdir -p "$(dirname "$TRANSCRIPT")"
rm -f "$TRANSCRIPT"

STEP_TITLE="start an X server with ${WAYLAND:+weston}${WAYLAND:-openbox}, a session bus, the AT-SPI registry, speech and Orca"
echo "$STEP_TITLE"
start_xserver
start_atspi_session
if [[ -n $WAYLAND ]]; then
  start_weston
else
  timeout -k 5 600 openbox --sm-disable >>"$WORK_DIR/openbox.log" 2>&1 &
  WM_PID=$!
fi
enable_screen_reader
start_speech_dispatcher
start_orca

STEP_TITLE="start the game as a desktop does, with no accessibility setting of its own"
echo "$STEP_TITLE"
# Root may write anywhere; a folder where the file belongs stops the save all the same, and the game
# starts with the default table.
mkdir -p "$PLAY_DIR/KelvaneResults.txt"
keys_window=()
if [[ -n $WAYLAND ]]; then
  wayland_game=(-u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$WESTON_SOCKET")
  # As in the Wayland play: the toolkit's Wayland client keeps allocations until exit, told apart
  # by their full stacks (tests/sanitizers/lsan.supp).
  [[ -n ${ASAN_OPTIONS-} ]] && wayland_game+=(ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0")
  start_game "${wayland_game[@]}"
  keys_window=("$WESTON_X_WINDOW")
else
  start_x11_game
fi

if [[ -n $MENU_ROUNDS ]]; then
  STEP_TITLE="the menu keys, $MENU_ROUNDS rounds in a row"
  echo "$STEP_TITLE"
  status=0
  timeout -k 5 "$PLAY_SECONDS" "$PYTHON" -B "$HERE/orca/menu_keys.py" "$MENU_ROUNDS" "${keys_window[@]}" || status=$?
  cp "$ORCA_LOG" "$TRANSCRIPT"
  ((status == 0)) || fail "a menu key did not do what a sighted player sees it do (above)"
  game_running || fail "the game ended during the menu keys"
  echo "e2e menu keys with Orca: passed"
  exit 0
fi

STEP_TITLE="play with keys alone and listen to Orca"
timeout -k 5 "$PLAY_SECONDS" "$PYTHON" -B "$HERE/orca/hear_game.py" "$ORCA_LOG" "$TRANSCRIPT" "${keys_window[@]}" ||
  fail "Orca did not say what a step needs (above)"

STEP_TITLE="the game ends by itself with status 0 after File > EXIT"
echo "$STEP_TITLE"
expect_game_exit "File > EXIT"
if grep -q "keyEventError" "$WORK_DIR/game.log"; then
  echo "  note: the toolkit waited too long for the screen reader on $(grep -c keyEventError "$WORK_DIR/game.log") keys"
fi

echo "e2e game heard through Orca: passed (transcript: $TRANSCRIPT)"
