#!/bin/sh
# Remakes screenshot-main.png, the picture the metainfo shows: a Professional board a few clicks in.
# Usage: take-screenshot.sh BUILT-KELVANE [OUTPUT.png]   (needs xvfb, xdotool and imagemagick)
set -eu
game=$(readlink -f -- "$1")
out=${2:-$(dirname -- "$0")/screenshot-main.png}

work=$(mktemp -d)
xvfb_pid=
game_pid=
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf -- "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
DISPLAY=:$(cat "$work/display")
export DISPLAY

# Its own working directory, so that no results file is left behind.
(cd "$work" && exec "$game") >"$work/game.log" 2>&1 &
game_pid=$!

win=
for _ in $(seq 100); do
    win=$(xdotool search --onlyvisible --name '^Kelvane$' 2>/dev/null | head -n 1) && [ -n "$win" ] && break
    sleep 0.1
done
[ -n "$win" ] || { echo "the main window did not appear" >&2; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$win")"   # X, Y of the main window

click() { xdotool mousemove $((X + $1)) $((Y + $2)) click 1; sleep 0.4; }

sleep 1.5                      # the title picture comes up a moment after the window
click 290 200                  # and a click sends it away
click 68 8                     # Options
xdotool mousemove $((X + 116)) $((Y + 30)); sleep 0.5   # You current skill...
xdotool mousemove $((X + 274)) $((Y + 30)) mousemove $((X + 274)) $((Y + 73)) click 1; sleep 0.4  # Professional
xdotool key F2; sleep 0.8
click 439 141
click 339 241
click 489 291
xdotool mousemove 1020 760; sleep 0.5
import -window "$win" -strip "$out"   # no time stamps: the same picture makes the same file
echo "wrote $out"
