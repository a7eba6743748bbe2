#!/usr/bin/env bash
# Under a real window manager (openbox), every showing of the high-score window, the first
# included, has its outer size and sits centred on the main window, frame and all; so does the about
# window. Outer geometry is read as the window manager reports it (_NET_FRAME_EXTENTS).
# Usage: window-placement.sh PATH/TO/kelvane
set -euo pipefail

[[ $# -eq 1 ]] || { echo "usage: $0 PATH/TO/kelvane" >&2; exit 2; }
GAME=$(realpath "$1")
HERE=$(dirname "$(realpath "$0")")

STEP_TITLE="prepare"
unset DISPLAY
WORK_DIR=$(mktemp -d "${TMPDIR:-/tmp}/kelvane-placement.XXXXXX")

step() { STEP_TITLE=$1; echo "step: $STEP_TITLE"; }
fail() {
  echo "FAILED at '$STEP_TITLE': $*" >&2
  for id in $(xdotool search --name . 2>/dev/null); do echo "  window $id: $(xprop -id "$id" WM_NAME _NET_FRAME_EXTENTS WM_STATE 2>/dev/null | tr "\n" " ")" >&2; done
  import -window root "$WORK_DIR/failure.png" 2>/dev/null && echo "  screen: $WORK_DIR/failure.png" >&2
  KEEP=1
  exit 1
}

source "$HERE/lib/xsession.sh"
source "$HERE/lib/game-process.sh"
source "$HERE/lib/openbox.sh"

readonly MAIN_WIDTH=585 MAIN_HEIGHT=420
readonly SCORES_WIDTH=544 SCORES_HEIGHT=375 SCORES_TITLE="W I N N E R ! ! !"
readonly ABOUT_TITLE="About The Kelvane"
readonly SPLASH_WIDTH=670 SPLASH_HEIGHT=478
KEEP="${KELVANE_KEEP_WORK_DIR-}"   # set it to look at the screenshots afterwards

cleanup() {
  stop_game
  stop_openbox
  stop_xserver
  [[ -n $KEEP ]] && echo "  kept $WORK_DIR" >&2 || rm -rf "$WORK_DIR"
}
trap cleanup EXIT

# True when a window's frame has this outer size (if given) and is centred on the main window's
# frame, to a pixel of rounding; READING says what was measured.
READING=""
is_centred() {
  local id=$1 want_w=${2-} want_h=${3-} x y w h mx my mw mh
  read -r x y w h < <(outer_geometry "$id")
  read -r mx my mw mh < <(outer_geometry "$MAIN")
  READING="outer ${w}x${h} at ($x,$y); main ${mw}x${mh} at ($mx,$my)"
  [[ -z $want_w || ($w == "$want_w" && $h == "$want_h") ]] || return 1
  local dx=$((2 * x + w - 2 * mx - mw)) dy=$((2 * y + h - 2 * my - mh))
  ((dx >= -2 && dx <= 2 && dy >= -2 && dy <= 2))
}

# The window manager may take a moment to settle the frame, so the check is repeated until it holds.
expect_centred() {
  local what=$1
  shift
  wait_until is_centred "$@" || { is_centred "$@" || fail "the $what is not centred at its size: $READING"; }
  echo "  $what: $READING"
}

step "start an X server, a window manager and the game"
start_xserver
start_openbox
start_x11_game

step "put the title picture away"
wait_until main_id || fail "no framed main window"
# The title picture covers the middle of the main window.
read -r mx my mw mh < <(outer_geometry "$(main_id)")
sleep 0.5
click_at $((mx + mw / 2)) $((my + mh / 2))
sleep 0.3
wait_until main_id || fail "no framed main window"
MAIN=$(main_id)

for showing in first second; do
  step "the $showing showing of the high-score window"
  xdotool windowactivate --sync "$MAIN" 2>/dev/null || true
  press_keys F3
  wait_until framed_window "$SCORES_TITLE" || fail "no high-score window"
  expect_centred "high-score window ($showing showing)" "$(framed_window "$SCORES_TITLE")" "$SCORES_WIDTH" "$SCORES_HEIGHT"
  [[ $showing == first ]] && take_screenshot && cp "$SCREENSHOT" "$WORK_DIR/scores-first.png"
  press_keys Escape
  wait_until eval '! framed_window "$SCORES_TITLE"' || fail "the high-score window stayed after Escape"
done

step "the first showing of the about window"
xdotool windowactivate --sync "$MAIN" 2>/dev/null || true
# The menu bar from the keyboard: Alt opens it on File; Left wraps round to Help.
press_keys alt
press_keys Left Down Down Return
wait_until framed_window "$ABOUT_TITLE" || fail "no about window"
expect_centred "about window" "$(framed_window "$ABOUT_TITLE")"

step "the name entry after a win, and again with F3 after closing it"
press_keys alt+F4
wait_until eval '! framed_window "$ABOUT_TITLE"' || fail "the about window stayed after Alt+F4"
win_framed_beginner_game "$MAIN"
# Three seconds after the win.
sleep 3
wait_until framed_window "$SCORES_TITLE" || fail "no name entry after the win"
expect_centred "name entry" "$(framed_window "$SCORES_TITLE")" "$SCORES_WIDTH" "$SCORES_HEIGHT"
press_keys alt+F4
wait_until eval '! framed_window "$SCORES_TITLE"' || fail "the name entry stayed after Alt+F4"
xdotool windowactivate --sync "$MAIN" 2>/dev/null || true
press_keys F3
wait_until framed_window "$SCORES_TITLE" || fail "no name entry after F3"
expect_centred "name entry after F3" "$(framed_window "$SCORES_TITLE")" "$SCORES_WIDTH" "$SCORES_HEIGHT"
take_screenshot && cp "$SCREENSHOT" "$WORK_DIR/entry-again.png"
press_keys Return

step "quit"
xdotool windowactivate --sync "$MAIN" 2>/dev/null || true
press_keys alt+F4
echo "window placement checks passed"
