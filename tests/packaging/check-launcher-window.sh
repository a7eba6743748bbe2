#!/usr/bin/env bash
# A player whose game folder cannot be made sees why, in a window: the installed launcher, started
# as the menu starts it with a home where nothing can be made, shows the game's error box before
# anything else, in an X server of the test's own; once the player closes it, the game opens, in a
# temporary folder. The box is left in SCREENSHOT for a look at its text.
# Usage: check-launcher-window.sh PREFIX SCREENSHOT
set -uo pipefail
here=$(dirname "$0")
. "$here/lib.sh"
prefix=$1 shot=$2

WORK_DIR=$(mktemp -d)
. "$here/../e2e/lib/xsession.sh"
# The X session's helpers stop at the first failure.
fail() { echo "FAIL: $*" >&2; exit 1; }
game_pid=
cleanup() {
  [[ -n $game_pid ]] && kill "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null
  stop_xserver
  rm -rf -- "$WORK_DIR"
}
trap cleanup EXIT

home=$WORK_DIR/home
temporary=$WORK_DIR/tmp
mkdir -p "$home" "$temporary"
touch "$home/.local"   # a file where the folder has to go
start_xserver

(cd / && exec env -i PATH=/usr/bin:/bin DISPLAY="$DISPLAY" HOME="$home" TMPDIR="$temporary" \
  "$prefix/$LAUNCHER") >"$WORK_DIR/game.log" 2>&1 &
game_pid=$!

# The game's first window, which is its only one while the box waits for the player.
first_dialog() {
  local id rest
  while read -r id rest; do
    window_is_dialog "$id" && { echo "$id"; return 0; }
  done < <(visible_windows)
  return 1
}
wait_until first_dialog || fail "no window came up (log: $(tail -3 "$WORK_DIR/game.log"))"
box=$(first_dialog)
sleep 0.5   # let it paint before the picture is taken
import -window root "$shot" 2>/dev/null
game_windows() { xdotool search --onlyvisible --pid "$game_pid" 2>/dev/null; }
expect "the box is the game's only window on the screen (are: $(game_windows | xargs))" \
  test "$(game_windows | xargs)" = "$box"
expect "its caption is the game's name (is: $(window_title "$box"))" test "$(window_title "$box")" = Kelvane
expect "it is the game's own process that shows it" \
  test "$(readlink "/proc/$game_pid/exe")" = "$(readlink -f "$prefix/$GAME")"
cwd=$(readlink "/proc/$game_pid/cwd")
expect "the game runs in a temporary folder under TMPDIR (runs in: $cwd)" \
  bash -c '[[ $1 == "$2"/kelvane.* ]]' _ "$cwd" "$temporary"
expect "standard error names the folder too (log: $(cat "$WORK_DIR/game.log"))" \
  grep -qF "$home/.local/share/kelvane" "$WORK_DIR/game.log"
box_width=$(xwininfo -id "$box" | awk '/^ *Width:/ { print $NF }')
expect "the box is wide enough for a sentence ($box_width pixels)" test "$box_width" -ge 300

# Enter takes the box's OK button; then the game itself opens.
xdotool windowfocus --sync "$box" 2>/dev/null
press_keys Return
other_window() { game_windows | grep -qvx "$box"; }
expect "the box goes when the player answers it" wait_until bash -c '! xwininfo -id "$1" | grep -q IsViewable' _ "$box"
expect "the game's windows open after the box" wait_until other_window
expect "the game is still running" kill -0 "$game_pid"
finish
