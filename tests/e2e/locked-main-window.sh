#!/usr/bin/env bash
# Under a real window manager (openbox): while the title picture or the name entry holds the main
# window, activating the main window hands the keyboard back to the window that holds it, and the
# window manager's close request to it quits nothing; after the name, each Enter ranks nothing
# again; the rules and about windows stay above the main window when it is clicked (transient for
# it); F10 opens the File menu. Screenshots of the stages are kept in SHOT_DIR, if given.
# Usage: locked-main-window.sh PATH/TO/kelvane [SHOT_DIR]
set -euo pipefail

[[ $# -eq 1 || $# -eq 2 ]] || { echo "usage: $0 PATH/TO/kelvane [SHOT_DIR]" >&2; exit 2; }
GAME=$(realpath "$1")
SHOT_DIR=${2:+$(realpath -m "$2")}
HERE=$(dirname "$(realpath "$0")")

STEP_TITLE="prepare"
unset DISPLAY
WORK_DIR=$(mktemp -d "${TMPDIR:-/tmp}/kelvane-locked.XXXXXX")
KEEP="${KELVANE_KEEP_WORK_DIR-}"

step() { STEP_TITLE=$1; echo "step: $STEP_TITLE"; }
fail() {
  echo "FAILED at '$STEP_TITLE': $*" >&2
  import -window root "$WORK_DIR/failure.png" 2>/dev/null && echo "  screen: $WORK_DIR/failure.png" >&2
  KEEP=1
  exit 1
}

source "$HERE/lib/xsession.sh"
source "$HERE/lib/game-process.sh"
source "$HERE/lib/openbox.sh"
source "$HERE/lib/resultsfile.sh"

readonly SPLASH_WIDTH=670 SPLASH_HEIGHT=478
readonly RULES_WIDTH=321 RULES_HEIGHT=305
readonly SCORES_TITLE="W I N N E R ! ! !" ABOUT_TITLE="About The Kelvane"
readonly BEGINNER_SCORE=1736

cleanup() {
  stop_game
  stop_openbox
  stop_xserver
  [[ -n $KEEP ]] && echo "  kept $WORK_DIR" >&2 || rm -rf "$WORK_DIR"
}
trap cleanup EXIT

keep_screenshot() {
  [[ -n $SHOT_DIR ]] || return 0
  take_screenshot && cp "$SCREENSHOT" "$SHOT_DIR/$1.png" && echo "  screenshot $SHOT_DIR/$1.png"
}

hex_id() { printf '0x%x' "$1"; }

# True when the window manager keeps window A above window B (its stacking list runs bottom to top).
stacked_above() {
  local a b order
  a=$(hex_id "$1") b=$(hex_id "$2")
  order=$(xprop -root _NET_CLIENT_LIST_STACKING | sed -n 's/.*# *//p' | tr -d ',' | tr ' ' '\n' |
    awk -v a="$a" -v b="$b" '{ sub(/^0x0*/, "0x") } $0 == a { ia = NR } $0 == b { ib = NR } END { print ia + 0, ib + 0 }')
  read -r ia ib <<<"$order"
  ((ia > 0 && ib > 0 && ia > ib))
}

transient_for_main() {
  xprop -id "$1" WM_TRANSIENT_FOR 2>/dev/null | grep -qi "window id # $(hex_id "$MAIN")\$"
}

# Under a window manager the top-level windows are its frames; this finds the client window itself.
client_of_size() {
  local width=$1 height=$2 id
  for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
    xwininfo -id "$id" | awk -v w="$width" -v h="$height" '/^ *Width:/ { ww = $NF } /^ *Height:/ { hh = $NF }
      END { exit !(ww == w && hh == h) }' || continue
    echo "$id"
    return 0
  done
  return 1
}
splash_id() { client_of_size "$SPLASH_WIDTH" "$SPLASH_HEIGHT"; }
rules_id() { client_of_size "$RULES_WIDTH" "$RULES_HEIGHT"; }
main_viewable() { xwininfo -id "$MAIN" | grep -q 'IsViewable'; }
main_iconic() { ! main_viewable; }

# A click on the main window's client area, to the left of anything centred on it.
click_main_window() {
  local x y w h
  read -r x y w h < <(xwininfo -id "$MAIN" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
      /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print x, y, w, h }')
  click_at $((x + 30)) $((y + h / 2))
}

# Activates the main window as a task bar or the window manager's keys do.
activate_main() { xdotool windowactivate "$MAIN" 2>/dev/null || true; }

[[ -x $GAME ]] || fail "no game program at $GAME"
command -v wmctrl >/dev/null || fail "'wmctrl' is missing; tools/install-deps.sh installs it"
[[ -z $SHOT_DIR ]] || { rm -rf "$SHOT_DIR"; mkdir -p "$SHOT_DIR"; }

step "start an X server, a window manager and the game"
start_xserver
start_openbox
start_x11_game
wait_until main_id || fail "no framed main window"
MAIN=$(main_id)
wait_until splash_id || fail "no title picture"
SPLASH=$(splash_id)

step "the main window activated under the title picture hands the keyboard back to it"
wait_until focus_is "$SPLASH" || fail "the title picture did not get the keyboard"
activate_main
wait_until focus_is "$SPLASH" || fail "the keyboard stayed in the locked main window ($(xdotool getwindowfocus))"
press_keys Return
wait_until eval '! splash_id' || fail "Enter did not put the title picture away"
wait_until focus_is "$MAIN" || fail "the main window did not get the keyboard back"

step "F10 opens the File menu"
before=$(visible_windows | cut -d' ' -f1 | sort)
press_keys F10
new_window() { comm -13 <(echo "$before") <(visible_windows | cut -d' ' -f1 | sort) | grep -q .; }
wait_until new_window || fail "F10 opened no menu"
keep_screenshot file-menu-f10
# A key can come before the menu has taken the keyboard; Escape is pressed again until it goes.
menu_closed() {
  new_window || return 0
  press_keys Escape
  return 1
}
wait_until menu_closed || fail "Escape did not close the menu"

step "the about window stays above the main window when the main window is clicked"
press_keys alt+h Down Down Return
wait_until framed_window "$ABOUT_TITLE" || fail "Alt+H, Down, Down, Enter opened no about window"
ABOUT=$(framed_window "$ABOUT_TITLE")
transient_for_main "$ABOUT" || fail "the about window is not transient for the main window: $(xprop -id "$ABOUT" WM_TRANSIENT_FOR)"
click_main_window
wait_until focus_is "$MAIN" || fail "a click did not give the main window the keyboard"
sleep 0.3
stacked_above "$ABOUT" "$MAIN" || fail "after a click on the main window the about window is below it"
keep_screenshot about-after-click-on-main
xdotool windowactivate --sync "$ABOUT" 2>/dev/null || true
wait_until focus_is "$ABOUT" || fail "the about window did not take the keyboard"
press_keys Escape
wait_until eval '! framed_window "$ABOUT_TITLE"' || fail "Escape did not close the about window"

step "the rules card stays above the main window when the main window is clicked"
activate_main
press_keys alt+h Down Return
wait_until rules_id || fail "Alt+H, Down, Enter opened no rules card"
RULES=$(rules_id)
transient_for_main "$RULES" || fail "the rules card is not transient for the main window"
click_main_window
wait_until focus_is "$MAIN" || fail "a click did not give the main window the keyboard"
sleep 0.3
stacked_above "$RULES" "$MAIN" || fail "after a click on the main window the rules card is below it"
read -r rx ry < <(xwininfo -id "$RULES" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF } END { print x, y }')
click_at $((rx + 20)) $((ry + 20))
wait_until eval '! rules_id' || fail "a click did not put the rules card away"

step "win a Beginner game"
win_framed_beginner_game "$MAIN"
sleep 3
wait_until framed_window "$SCORES_TITLE" || fail "no name entry after the win"
ENTRY=$(framed_window "$SCORES_TITLE")
wait_until focus_is "$ENTRY" || fail "the name entry did not get the keyboard"

step "the window manager's close request to the locked main window quits nothing"
wmctrl -i -c "$(hex_id "$MAIN")"
sleep 1
game_running || fail "the game ended on a close request to its locked main window"
main_viewable || fail "the main window went on a close request while locked"
framed_window "$SCORES_TITLE" >/dev/null || fail "the name entry went on a close request to the main window"
wait_until focus_is "$ENTRY" || fail "the name entry did not keep the keyboard"

step "restored from minimised, the main window hands the keyboard to the name entry"
xdotool windowminimize "$MAIN"
wait_until main_iconic || fail "the main window did not go to the task bar"
activate_main
wait_until main_viewable || fail "the main window was not restored"
wait_until focus_is "$(framed_window "$SCORES_TITLE")" || fail "the keyboard stayed in the locked main window"
press_keys ctrl+a a b c Return
sleep 0.5

step "three Enters after the name: the first leaves the table, none ranks again"
press_keys Return
wait_until eval '! framed_window "$SCORES_TITLE"' || fail "Enter did not leave the table"
press_keys Return
press_keys Return
sleep 0.3
keep_screenshot after-name-and-three-enters
wait_until focus_is "$MAIN" || fail "the main window did not get the keyboard back"
press_keys F3
wait_until framed_window "$SCORES_TITLE" || fail "F3 opened no table"
sleep 0.3
keep_screenshot table-after-f3
press_keys Escape
wait_until eval '! framed_window "$SCORES_TITLE"' || fail "Escape did not leave the table"

step "quit with Alt+F4 and check the table: one row for the one win"
wait_until focus_is "$MAIN" || fail "the main window did not get the keyboard back"
press_keys alt+F4
expect_game_exit "Alt+F4"
expect_results_file abc 4 Beginner "$BEGINNER_SCORE"
echo "locked main window checks passed"
