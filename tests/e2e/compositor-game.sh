#!/usr/bin/env bash
# Plays Kelvane on Qt's Wayland platform under GNOME's compositor (mutter), GNOME's shell, Plasma's
# compositor (KWin) or sway, each nested in an X server of our own, with a private session bus and AT-SPI registry; the
# game is driven through the accessibility tree, the pointer and keys through the compositor's X
# window. Checks what a player meets there: each window the game opens (title picture aside) has
# the keyboard by itself, and the table, Rules and About go with one Escape; a click on the main
# window while the table is up and while the name entry waits leaves the keyboard with them; on
# GNOME's shell, KWin and sway, the compositor's own close request for the main window during the
# name entry (on sway its `kill`) is refused without any window made again, and on the shell and
# KWin the main window minimised and restored brings the entry back with it; on mutter the close
# and minimise buttons of the main window's own title bar during the name entry: close refused,
# minimised the main window comes back once the entry goes. The win is then confirmed, the table
# left, the game
# quit through File > EXIT, and the results file checked. Screenshots of each stage go to SHOT_DIR,
# if given.
# Usage: compositor-game.sh mutter|gnome-shell|kwin|sway PATH/TO/kelvane [SHOT_DIR]
set -euo pipefail

[[ $# -ge 2 && $# -le 3 ]] || { echo "usage: $0 mutter|gnome-shell|kwin|sway PATH/TO/kelvane [SHOT_DIR]" >&2; exit 2; }
WHICH=$1
GAME=$(realpath "$2")
SHOT_DIR=${3:+$(realpath -m "$3")}
HERE=$(dirname "$(realpath "$0")")
source "$HERE/lib/atspi-play.sh"
readonly PLAY_SECONDS=200          # the whole play; each wait inside it is bounded far lower

unset DISPLAY WAYLAND_DISPLAY
WORK_DIR=$(mktemp -d "${TMPDIR:-/tmp}/kelvane-$WHICH.XXXXXX")

readonly MAIN_CAPTION=Kelvane

source "$HERE/lib/failure.sh"
show_screen() {
  if [[ -n ${DISPLAY-} ]] && mkdir -p "$WORK_DIR/failure" && import -window root "$WORK_DIR/failure/screen.png" 2>/dev/null; then
    echo "  screen at the failure: $WORK_DIR/failure/screen.png" >&2
  fi
}

source "$HERE/lib/xsession.sh"
source "$HERE/lib/atspi-session.sh"
source "$HERE/lib/gnome-shell.sh"
source "$HERE/lib/nested-compositor.sh"
source "$HERE/lib/game-process.sh"
source "$HERE/lib/resultsfile.sh"

cleanup() {
  stop_game
  stop_compositor
  stop_atspi_session
  stop_xserver
  leave_work_dir
}
trap cleanup EXIT
trap 'fail "interrupted"' INT TERM

require_atspi_tools Xvfb xdotool import
[[ -x $GAME ]] || fail "no game program at $GAME"
activation=()
confirm_by=press
case $WHICH in
mutter)
  # mutter has no way to be asked from outside to close or minimise a window of a Wayland client,
  # and draws no title bar for the game: the buttons of Qt's own are pressed instead. Minimised,
  # the main window has no task bar to come back from; it does once the entry goes, and the name
  # is confirmed with Enter, typed where the minimising left the keyboard.
  at_entry=click,close-button,minimise-button
  confirm_by=key ;;
gnome-shell)
  # The shell's own requests, asked for through its scripting (gnome-shell-window.sh).
  at_entry=click,close,minimise
  export KELVANE_CLOSE_MAIN="bash $HERE/gnome-shell-window.sh close $MAIN_CAPTION"
  export KELVANE_MINIMISE_MAIN="bash $HERE/gnome-shell-window.sh minimise $MAIN_CAPTION"
  export KELVANE_RESTORE_MAIN="bash $HERE/gnome-shell-window.sh restore $MAIN_CAPTION" ;;
kwin)
  at_entry=click,close,minimise
  export KELVANE_CLOSE_MAIN="bash $HERE/kwin-window.sh close $MAIN_CAPTION"
  export KELVANE_MINIMISE_MAIN="bash $HERE/kwin-window.sh minimise $MAIN_CAPTION"
  export KELVANE_RESTORE_MAIN="bash $HERE/kwin-window.sh restore $MAIN_CAPTION" ;;
sway)
  # It only marks a window urgent when the game asks for the keyboard (focus_on_window_activation).
  activation=(--activation-refused)
  # Its `kill` sends the window the compositor's close request (xdg_toplevel.close).
  at_entry=click,close
  export KELVANE_CLOSE_MAIN="swaymsg '[title=\"^$MAIN_CAPTION\$\"] kill'" ;;
*) fail "no such compositor: $WHICH" ;;
esac
shot_options=(--screenshooter x11)
if [[ -n $SHOT_DIR ]]; then
  rm -rf "$SHOT_DIR"
  mkdir -p "$SHOT_DIR"
  shot_options+=(--screenshots "$SHOT_DIR")
fi

STEP_TITLE="start an X server, a session bus, the AT-SPI registry and $WHICH, then the game"
echo "$STEP_TITLE"
start_xserver
start_atspi_session
start_compositor "$WHICH"
# The compositor's background alone, once it has settled, with its pointer where the play keeps it
# waiting (the bottom right corner): the main window is told apart from it.
export KELVANE_EMPTY_SCREEN="$WORK_DIR/empty.png"
xdotool mousemove --window "$COMPOSITOR_X_WINDOW" $((COMPOSITOR_WIDTH - 4)) $((COMPOSITOR_HEIGHT - 4))
previous=""
for _ in $(seq 40); do
  import -window root "$KELVANE_EMPTY_SCREEN"
  current=$(md5sum <"$KELVANE_EMPTY_SCREEN")
  [[ $current == "$previous" ]] && break
  previous=$current
  sleep 0.25
done
echo "  working directory $PLAY_DIR"
# No DISPLAY for the game: it must come up on Wayland or not at all. The client's protocol log shows
# which windows were made, and the close requests that came.
export KELVANE_PROTOCOL_LOG="$WORK_DIR/game.log"
wayland_game=(-u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$COMPOSITOR_SOCKET" WAYLAND_DEBUG=client)
if [[ -n ${ASAN_OPTIONS-} ]]; then
  wayland_game+=(ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0")
fi
start_accessible_game "${wayland_game[@]}"

STEP_TITLE="play through the accessibility tree, the pointer and keys through $WHICH"
KELVANE_KEYS=xdotool KELVANE_KEYS_WINDOW="$COMPOSITOR_X_WINDOW" \
  timeout -k 5 "$PLAY_SECONDS" "$PYTHON" -B "$HERE/atspi/play_game.py" "$PLAYER_NAME" \
  --title-by press --confirm-by "$confirm_by" --visit-high-scores --click-main-window --visit-help \
  --keyboard-on-open "${activation[@]}" --at-entry "$at_entry" "${shot_options[@]}" ||
  fail "the play on $WHICH stopped (its message is above)"

STEP_TITLE="the game ends by itself with status 0 after File > EXIT"
echo "$STEP_TITLE"
expect_game_exit "File > EXIT"

STEP_TITLE="check KelvaneResults.txt byte for byte"
echo "$STEP_TITLE"
expect_results_file "$PLAYER_NAME_1252" "$WINNING_CLICKS" Beginner "$BEGINNER_SCORE"

echo "e2e $WHICH game: passed"
