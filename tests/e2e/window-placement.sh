#!/usr/bin/env bash
# Under a real X11 window manager (openbox; Plasma's kwin_x11, with its usual decoration or with
# none; GNOME's mutter, and its shell), every window stands where the game puts it: the main window at its place
# with its outer size, and the title picture, every showing of the high-score window (the first
# included, and as the name entry), the rules card and the about window centred on the main
# window, frame and all. Outer geometry is read as the window manager reports it
# (_NET_FRAME_EXTENTS). Each manager runs on an X server, HOME, runtime folder and session bus of
# the test's own. Screenshots go to SHOT_DIR, if given.
# Usage: window-placement.sh openbox|kwin|kwin-bare|mutter|gnome-shell PATH/TO/kelvane [SHOT_DIR]
set -euo pipefail

[[ $# -ge 2 && $# -le 3 ]] || { echo "usage: $0 openbox|kwin|kwin-bare|mutter|gnome-shell PATH/TO/kelvane [SHOT_DIR]" >&2; exit 2; }
WM=$1
GAME=$(realpath "$2")
SHOT_DIR=${3:+$(realpath -m "$3")}
HERE=$(dirname "$(realpath "$0")")

STEP_TITLE="prepare"
unset DISPLAY
WORK_DIR=$(mktemp -d "${TMPDIR:-/tmp}/kelvane-placement-$WM.XXXXXX")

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
source "$HERE/lib/atspi-session.sh"
source "$HERE/lib/gnome-shell.sh"
source "$HERE/lib/x11-window-managers.sh"

readonly MAIN_LEFT=204 MAIN_TOP=126 MAIN_WIDTH=585 MAIN_HEIGHT=420
readonly RULES_WIDTH=321 RULES_HEIGHT=305 RULES_TITLE="RULES"
readonly SCORES_WIDTH=544 SCORES_HEIGHT=375 SCORES_TITLE="W I N N E R ! ! !"
readonly ABOUT_TITLE="About The Kelvane"
readonly SPLASH_WIDTH=670 SPLASH_HEIGHT=478
KEEP="${KELVANE_KEEP_WORK_DIR-}"   # set it to look at the screenshots afterwards

cleanup() {
  stop_game
  stop_window_manager
  stop_atspi_session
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

# A mapped window with this title and client size, framed or not (the title picture and the rules
# card have no frame, and some managers then set no frame extents).
shown_window() {
  local title=$1 width=$2 height=$3 id
  for id in $(xdotool search --onlyvisible --name "^${title//!/\\!}\$" 2>/dev/null); do
    [[ $(window_title "$id") == "$title" ]] || continue
    xwininfo -id "$id" | awk -v w="$width" -v h="$height" '/^ *Width:/ { ww = $NF } /^ *Height:/ { hh = $NF }
      END { exit !(ww == w && hh == h) }' || continue
    echo "$id"
    return 0
  done
  return 1
}

# True when the main window's frame stands where the game puts it, at its outer size.
main_in_place() {
  local x y w h
  read -r x y w h < <(outer_geometry "$MAIN")
  READING="outer ${w}x${h} at ($x,$y)"
  [[ $x == "$MAIN_LEFT" && $y == "$MAIN_TOP" && $w == "$MAIN_WIDTH" && $h == "$MAIN_HEIGHT" ]]
}

# Closes a window as its title bar's close button would: the manager asks the window to close.
close_window() { wmctrl -i -c "$1"; }

keep_screenshot() {
  [[ -n $SHOT_DIR ]] || return 0
  mkdir -p "$SHOT_DIR"
  take_screenshot && cp "$SCREENSHOT" "$SHOT_DIR/$WM-$1.png"
}

step "start an X server, $WM and the game"
for tool in Xvfb xdotool xprop xwininfo wmctrl import; do
  command -v "$tool" >/dev/null || fail "'$tool' is missing; tools/install-deps.sh installs it"
done
start_xserver
start_session_bus
start_window_manager "$WM"
start_x11_game

step "the main window and the title picture over it"
wait_until main_id || fail "no framed main window"
MAIN=$(main_id)
wait_until main_in_place || { main_in_place || fail "the main window is not where the game puts it: $READING"; }
echo "  main window: $READING"
wait_until shown_window Kelvane "$SPLASH_WIDTH" "$SPLASH_HEIGHT" || fail "no title picture"
expect_centred "title picture" "$(shown_window Kelvane "$SPLASH_WIDTH" "$SPLASH_HEIGHT")" "$SPLASH_WIDTH" "$SPLASH_HEIGHT"
keep_screenshot title-picture

step "put the title picture away"
read -r mx my mw mh < <(outer_geometry "$MAIN")
# The picture takes clicks once it has been drawn, which a loaded machine may delay: click again
# until it goes.
splash_clicked_away() {
  shown_window Kelvane "$SPLASH_WIDTH" "$SPLASH_HEIGHT" || return 0
  click_at $((mx + mw / 2)) $((my + mh / 2))
  sleep 0.5
  return 1
}
wait_until splash_clicked_away || fail "the title picture stayed after clicks on it"

for showing in first second; do
  step "the $showing showing of the high-score window"
  xdotool windowactivate --sync "$MAIN" 2>/dev/null || true
  press_keys F3
  wait_until framed_window "$SCORES_TITLE" || fail "no high-score window"
  expect_centred "high-score window ($showing showing)" "$(framed_window "$SCORES_TITLE")" "$SCORES_WIDTH" "$SCORES_HEIGHT"
  [[ $showing == first ]] && keep_screenshot table
  press_keys Escape
  wait_until eval '! framed_window "$SCORES_TITLE"' || fail "the high-score window stayed after Escape"
done

step "the rules card"
xdotool windowactivate --sync "$MAIN" 2>/dev/null || true
press_keys alt+h Down Return
wait_until shown_window "$RULES_TITLE" "$RULES_WIDTH" "$RULES_HEIGHT" || fail "Alt+H, Down, Enter opened no rules card"
expect_centred "rules card" "$(shown_window "$RULES_TITLE" "$RULES_WIDTH" "$RULES_HEIGHT")" "$RULES_WIDTH" "$RULES_HEIGHT"
keep_screenshot rules
press_keys Escape
wait_until eval '! shown_window "$RULES_TITLE" "$RULES_WIDTH" "$RULES_HEIGHT"' || fail "the rules card stayed after Escape"

for showing in first second; do
  step "the $showing showing of the about window"
  xdotool windowactivate --sync "$MAIN" 2>/dev/null || true
  press_keys alt+h Down Down Return
  wait_until framed_window "$ABOUT_TITLE" || fail "Alt+H, Down, Down, Enter opened no about window"
  expect_centred "about window ($showing showing)" "$(framed_window "$ABOUT_TITLE")"
  [[ $showing == first ]] && keep_screenshot about
  close_window "$(framed_window "$ABOUT_TITLE")"
  wait_until eval '! framed_window "$ABOUT_TITLE"' || fail "the about window stayed after its close request"
done

step "the name entry after a win, and again with F3 after closing it"
win_framed_beginner_game "$MAIN"
# Three seconds after the win.
wait_until framed_window "$SCORES_TITLE" || fail "no name entry after the win"
expect_centred "name entry" "$(framed_window "$SCORES_TITLE")" "$SCORES_WIDTH" "$SCORES_HEIGHT"
keep_screenshot name-entry
close_window "$(framed_window "$SCORES_TITLE")"
wait_until eval '! framed_window "$SCORES_TITLE"' || fail "the name entry stayed after its close request"
xdotool windowactivate --sync "$MAIN" 2>/dev/null || true
press_keys F3
wait_until framed_window "$SCORES_TITLE" || fail "no name entry after F3"
expect_centred "name entry after F3" "$(framed_window "$SCORES_TITLE")" "$SCORES_WIDTH" "$SCORES_HEIGHT"
press_keys Return
wait_until eval '! framed_window "$SCORES_TITLE"' || fail "the name entry stayed after Return"

step "quit"
wait_until main_in_place || fail "the main window moved or changed its size: $READING"
close_window "$MAIN"
expect_game_exit "the main window's close request"
echo "window placement checks passed under $WM"
