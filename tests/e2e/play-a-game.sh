#!/usr/bin/env bash
# Plays Kelvane as a person does: the real program in an X server of its own, real clicks and keys.
# Wins a Beginner game, enters a name, quits, checks the results file byte for byte, then starts
# again over a damaged results file and checks that the game still comes up and plays, and that
# with no window manager the table shown a second time comes up above the main window.
# Usage: play-a-game.sh PATH/TO/kelvane
set -euo pipefail

[[ $# -eq 1 ]] || { echo "usage: $0 PATH/TO/kelvane" >&2; exit 2; }
GAME=$(realpath "$1")
HERE=$(dirname "$(realpath "$0")")

STEP=0
STEP_TITLE="prepare"
KEEP_WORK_DIR=""
unset DISPLAY
WORK_DIR=$(mktemp -d "${TMPDIR:-/tmp}/kelvane-e2e.XXXXXX")

step() { STEP=$1; STEP_TITLE=$2; echo "step $STEP: $STEP_TITLE"; }

fail() {
  echo "FAILED at step $STEP ($STEP_TITLE): $*" >&2
  if [[ -n $XVFB_PID ]] && import -window root "$WORK_DIR/failure.png" 2>/dev/null; then
    echo "  screen at the failure: $WORK_DIR/failure.png" >&2
  fi
  if [[ -s $WORK_DIR/game.log ]]; then
    echo "  the game's output, last lines:" >&2
    tail -5 "$WORK_DIR/game.log" | sed 's/^/    /' >&2
  fi
  KEEP_WORK_DIR=1
  exit 1
}

source "$HERE/lib/xsession.sh"
source "$HERE/lib/resultsfile.sh"
source "$HERE/lib/game-process.sh"

# Where the game puts things: the main window's outer geometry and the Beginner board in its client
# area, below the menu bar; the other windows are known by their size.
readonly MAIN_X=204 MAIN_Y=126 MAIN_WIDTH=585 MAIN_HEIGHT=420
readonly SPLASH_WIDTH=670 SPLASH_HEIGHT=478
readonly SCORES_WIDTH=544 SCORES_HEIGHT=375 SCORES_TITLE="W I N N E R ! ! !"
readonly ERROR_TITLE="Kelvane"
readonly BOARD_LEFT=227 BOARD_TOP=90 CELL_PITCH=50 CELL_SIZE=45 BEGINNER_SIZE=3
readonly MENU_PROBE_X=560          # a client column right of the menu titles
readonly WIN_PAUSE_MS=3000         # the game waits this long between a win and the name entry
readonly WIN_PAUSE_SLACK_MS=500    # a coarse timer may fire a little early
# Points in the high-score window: inside the name box right of its text, white only while the
# box is up; and the background of a score cell, dark only while the table is up.
readonly ENTRY_PROBE_X=312 ENTRY_PROBE_Y=162
readonly TABLE_PROBE_X=500 TABLE_PROBE_Y=168
readonly TABLE_CLICK_X=300 TABLE_CLICK_Y=200
# The error box's icon sits in its top-left corner.
readonly ICON_AREA=64 ICON_MIN_RED_SHARE=0.02
# Two whole rows and the first record of the third: the reader must stop with an error.
readonly DAMAGED_RECORDS=9

readonly PLAYER_NAME="Zoë Tester"             # typed, as UTF-8
readonly KEYBOARD_LAYOUT=al                   # Albanian: ë on a key of its own
readonly PLAYER_NAME_1252=$'Zo\xeb Tester'    # stored, as Windows-1252
readonly START_POSITION="O.O.O.O.O"           # row by row; O ball, . empty
readonly SOLVED_POSITION="OOOOOOOOO"
readonly WINNING_CLICKS=("1 2" "2 1" "2 3" "3 2")

cleanup() {
  stop_game
  stop_xserver
  if [[ -n $KEEP_WORK_DIR ]]; then
    echo "  logs and screenshots kept in $WORK_DIR" >&2
  else
    rm -rf "$WORK_DIR"
  fi
}
trap cleanup EXIT
trap 'fail "interrupted"' INT TERM

# ---- the game process ------------------------------------------------------------------------

# ---- the board on screen ---------------------------------------------------------------------

MAIN_LEFT=0
CLIENT_TOP=0
LAST_BOARD=""
BOARD=""

cell_centre() {
  local r=$1 c=$2
  echo $((MAIN_LEFT + BOARD_LEFT + (c - 1) * CELL_PITCH + CELL_SIZE / 2)) \
    $((CLIENT_TOP + BOARD_TOP + (r - 1) * CELL_PITCH + CELL_SIZE / 2))
}

# A ball's centre is blue, an empty square's grey; anything else is not a cell picture.
cell_symbol() {
  local r=$1 g=$2 b=$3 low high
  low=$((r < g ? (r < b ? r : b) : (g < b ? g : b)))
  high=$((r > g ? (r > b ? r : b) : (g > b ? g : b)))
  if ((b - r > 80)); then echo O
  elif ((high - low < 24 && low > 120)); then echo .
  else echo '?'
  fi
}

read_board() {
  local points=() r c x y
  for ((r = 1; r <= BEGINNER_SIZE; ++r)); do
    for ((c = 1; c <= BEGINNER_SIZE; ++c)); do
      read -r x y < <(cell_centre "$r" "$c")
      points+=("$x" "$y")
    done
  done
  take_screenshot || return 1
  LAST_BOARD=""
  while read -r red green blue; do
    LAST_BOARD+=$(cell_symbol "$red" "$green" "$blue")
  done < <(pixels "${points[@]}")
}

board_shows() { read_board && [[ $LAST_BOARD == "$1" ]]; }

# "O.O/.O./O.O": the board row by row, for messages.
board_rows() { echo "${1:0:3}/${1:3:3}/${1:6:3}"; }

# The board after a click on (r, c): the cell and its four neighbours flip.
after_click() {
  local board=$1 r=$2 c=$3 dr_dc dr dc i
  for dr_dc in "0 0" "-1 0" "1 0" "0 -1" "0 1"; do
    read -r dr dc <<<"$dr_dc"
    local rr=$((r + dr)) cc=$((c + dc))
    ((rr >= 1 && rr <= BEGINNER_SIZE && cc >= 1 && cc <= BEGINNER_SIZE)) || continue
    i=$(((rr - 1) * BEGINNER_SIZE + cc - 1))
    if [[ ${board:i:1} == O ]]; then board=${board:0:i}.${board:i+1}; else board=${board:0:i}O${board:i+1}; fi
  done
  echo "$board"
}

# Clicks cell (r, c) and waits for BOARD, flipped accordingly, to be on screen.
click_cell_and_expect() {
  local r=$1 c=$2 expected x y
  expected=$(after_click "$BOARD" "$r" "$c")
  read -r x y < <(cell_centre "$r" "$c")
  click_at "$x" "$y"
  wait_until board_shows "$expected" ||
    fail "after a click on cell ($r,$c) the board shows $(board_rows "$LAST_BOARD"), expected $(board_rows "$expected")"
  BOARD=$expected
}

# ---- the windows -----------------------------------------------------------------------------

main_window() { find_window "$MAIN_WIDTH" "$MAIN_HEIGHT" "Kelvane"; }
splash_window() { find_window "$SPLASH_WIDTH" "$SPLASH_HEIGHT"; }
scores_window() { find_window "$SCORES_WIDTH" "$SCORES_HEIGHT" "$SCORES_TITLE"; }

error_box() {
  local id x y w h
  while read -r id x y w h; do
    # The title picture is an untitled dialog-type window too, so it carries the same name.
    [[ $w == "$SPLASH_WIDTH" && $h == "$SPLASH_HEIGHT" ]] && continue
    if window_is_dialog "$id" && [[ $(window_title "$id") == "$ERROR_TITLE" ]]; then
      echo "$id $x $y"
      return 0
    fi
  done < <(visible_windows)
  return 1
}

# Checks that a window of this size sits centred on the main window (to a pixel of rounding).
expect_centred_on_main() {
  local what=$1 x=$2 y=$3 width=$4 height=$5
  local want_x=$((MAIN_LEFT + (MAIN_WIDTH - width) / 2)) want_y=$((MAIN_TOP + (MAIN_HEIGHT - height) / 2))
  ((x - want_x <= 1 && want_x - x <= 1 && y - want_y <= 1 && want_y - y <= 1)) ||
    fail "the $what is at ($x,$y), not centred on the main window at ($want_x,$want_y)"
}

# Waits for the main window and the title picture over it, clicks the picture away and waits until
# the main window has the keyboard.
start_through_splash() {
  local splash_x splash_y
  wait_until main_window || fail "no main window of ${MAIN_WIDTH}x${MAIN_HEIGHT} within ${WAIT_SECONDS}s"
  read -r MAIN_ID MAIN_LEFT MAIN_TOP < <(main_window)
  [[ $MAIN_LEFT == "$MAIN_X" && $MAIN_TOP == "$MAIN_Y" ]] ||
    fail "the main window is at ($MAIN_LEFT,$MAIN_TOP), expected ($MAIN_X,$MAIN_Y)"
  wait_until splash_window || fail "no title picture of ${SPLASH_WIDTH}x${SPLASH_HEIGHT} within ${WAIT_SECONDS}s"
  read -r _ splash_x splash_y < <(splash_window)
  expect_centred_on_main "title picture" "$splash_x" "$splash_y" "$SPLASH_WIDTH" "$SPLASH_HEIGHT"

  click_at $((splash_x + SPLASH_WIDTH / 2)) $((splash_y + SPLASH_HEIGHT / 2))
  wait_until window_gone "$SPLASH_WIDTH" "$SPLASH_HEIGHT" || fail "a click on the title picture did not hide it"
  wait_until focus_is "$MAIN_ID" || fail "the main window did not get the keyboard after the title picture"

  take_screenshot || fail "no screenshot"
  local menu_height
  menu_height=$(menu_bar_height $((MAIN_LEFT + MENU_PROBE_X)) "$MAIN_TOP") ||
    fail "no black client area below the menu bar"
  ((menu_height > 0)) || fail "the main window shows no menu bar"
  CLIENT_TOP=$((MAIN_TOP + menu_height))
}

new_beginner_game() {
  press_keys F2
  wait_until board_shows "$START_POSITION" ||
    fail "after F2 the board shows $(board_rows "$LAST_BOARD"), expected the start position $(board_rows "$START_POSITION")"
}

scores_pixel_is() {
  local x=$1 y=$2 test=$3 red green blue
  take_screenshot || return 1
  read -r red green blue < <(pixels $((SCORES_LEFT + x)) $((SCORES_TOP + y)))
  case $test in
    white) ((red == 255 && green == 255 && blue == 255)) ;;
    dark) ((red + green + blue < 100)) ;;
  esac
}
in_entry_mode() { scores_pixel_is "$ENTRY_PROBE_X" "$ENTRY_PROBE_Y" white && ! scores_pixel_is "$TABLE_PROBE_X" "$TABLE_PROBE_Y" dark; }
in_table_mode() { scores_pixel_is "$TABLE_PROBE_X" "$TABLE_PROBE_Y" dark && ! scores_pixel_is "$ENTRY_PROBE_X" "$ENTRY_PROBE_Y" white; }

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# True when top-level window A is above window B: xwininfo lists the root's children top first.
stacked_above() {
  local a b
  a=$(printf '0x%x' "$1") b=$(printf '0x%x' "$2")
  xwininfo -root -children | awk -v a="$a" -v b="$b" '$1 == a { ia = NR } $1 == b { ib = NR }
    END { exit !(ia && ib && ia < ib) }'
}

# ---- the play --------------------------------------------------------------------------------

for tool in Xvfb setxkbmap xdotool xwininfo xprop import convert timeout cmp od; do
  command -v "$tool" >/dev/null || fail "'$tool' is missing; tools/install-deps.sh installs it"
done
[[ -x $GAME ]] || fail "no game program at $GAME"
mkdir "$WORK_DIR/play"
RESULTS="$WORK_DIR/play/KelvaneResults.txt"

step 1 "start the game in a fresh X server and click the title picture away"
start_xserver
set_keyboard_layout "$KEYBOARD_LAYOUT"
echo "  display $DISPLAY, working directory $WORK_DIR/play"
start_x11_game
start_through_splash

step 2 "win a Beginner game with F2 and four clicks"
new_beginner_game
BOARD=$START_POSITION
for cell in "${WINNING_CLICKS[@]}"; do
  read -r row column <<<"$cell"
  # The pause runs from the last click; timing from before it can only make the pause look longer.
  won_at=$(now_ms)
  click_cell_and_expect "$row" "$column"
done
[[ $BOARD == "$SOLVED_POSITION" ]] || fail "the winning clicks left $(board_rows "$BOARD")"

step 3 "enter the winner's name, leave the table and quit with Alt+F4"
wait_until scores_window || fail "no '$SCORES_TITLE' window within ${WAIT_SECONDS}s of the win"
pause=$(($(now_ms) - won_at))
((pause >= WIN_PAUSE_MS - WIN_PAUSE_SLACK_MS)) || fail "the high-score window came ${pause} ms after the win, too early"
read -r SCORES_ID SCORES_LEFT SCORES_TOP < <(scores_window)
expect_centred_on_main "high-score window" "$SCORES_LEFT" "$SCORES_TOP" "$SCORES_WIDTH" "$SCORES_HEIGHT"
wait_until focus_is "$SCORES_ID" || fail "the high-score window did not get the keyboard"
wait_until in_entry_mode || fail "the high-score window does not show the name box"
press_keys ctrl+a
type_text "$PLAYER_NAME"
press_keys Return
wait_until in_table_mode || fail "Enter did not bring up the table"
click_at $((SCORES_LEFT + TABLE_CLICK_X)) $((SCORES_TOP + TABLE_CLICK_Y))
wait_until window_gone "$SCORES_WIDTH" "$SCORES_HEIGHT" "$SCORES_TITLE" || fail "a click on the table did not close it"
wait_until focus_is "$MAIN_ID" || fail "the main window did not get the keyboard back after the table"
press_keys alt+F4
expect_game_exit "Alt+F4"

step 4 "check KelvaneResults.txt byte for byte"
[[ -f $RESULTS ]] || fail "the game left no KelvaneResults.txt in its working directory"
EXPECTED="$WORK_DIR/expected-results"
write_table "$PLAYER_NAME_1252" 4 Beginner 1736 >"$EXPECTED"
(($(stat -c %s "$EXPECTED") == RECORD_COUNT * RECORD_SIZE)) || fail "the expected file came out wrong (test bug)"
difference=$(describe_difference "$RESULTS" "$EXPECTED")
[[ -z $difference ]] || fail "KelvaneResults.txt is not the table expected: $difference"

step 5 "start again over a damaged results file: error box, then a game"
head -c $((DAMAGED_RECORDS * RECORD_SIZE)) "$EXPECTED" >"$RESULTS"
start_x11_game
wait_until error_box || fail "no error box titled '$ERROR_TITLE' within ${WAIT_SECONDS}s"
read -r BOX_ID box_x box_y < <(error_box)
window_shown "$MAIN_WIDTH" "$MAIN_HEIGHT" "Kelvane" && fail "the main window is up before the error box is answered"
take_screenshot || fail "no screenshot"
red=$(red_share "$box_x" "$box_y" "$ICON_AREA" "$ICON_AREA")
awk -v share="$red" -v least="$ICON_MIN_RED_SHARE" 'BEGIN { exit !(share >= least) }' ||
  fail "the box titled '$ERROR_TITLE' shows no red error icon (red share $red)"
wait_until focus_is "$BOX_ID" || fail "the error box did not get the keyboard"
# The X focus can arrive before Qt has made the box its active window, and a key pressed in
# between is lost; so Enter is pressed again until the box goes (a stray one does nothing after).
box_answered() {
  error_box >/dev/null || return 0
  press_keys Return
  return 1
}
wait_until box_answered || fail "Enter did not dismiss the error box"
start_through_splash
new_beginner_game
BOARD=$START_POSITION
click_cell_and_expect 2 2
# Without a window manager nothing restacks a window mapped again: the game raises it itself.
for showing in first second; do
  press_keys F3
  wait_until scores_window || fail "F3 brought no high-score window up ($showing showing)"
  read -r SCORES_ID _ < <(scores_window)
  stacked_above "$SCORES_ID" "$MAIN_ID" || fail "the high-score window's $showing showing is below the main window"
  press_keys Escape
  wait_until window_gone "$SCORES_WIDTH" "$SCORES_HEIGHT" "$SCORES_TITLE" || fail "Escape did not leave the table ($showing showing; the keyboard in window $(xdotool getwindowfocus), the table $SCORES_ID)"
  wait_until focus_is "$MAIN_ID" || fail "the main window did not get the keyboard back after the table"
done
press_keys alt+F4
expect_game_exit "Alt+F4 after the damaged start"
# The rows read before the damage are kept and the whole table is written back.
difference=$(describe_difference "$RESULTS" "$EXPECTED")
[[ -z $difference ]] || fail "after the damaged start KelvaneResults.txt is not the table expected: $difference"

echo "e2e: all 5 steps passed"
