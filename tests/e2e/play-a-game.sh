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

unset DISPLAY
WORK_DIR=$(mktemp -d "${TMPDIR:-/tmp}/kelvane-e2e.XXXXXX")

source "$HERE/lib/failure.sh"

source "$HERE/lib/x11-play.sh"

# The error box's icon sits in its top-left corner.
readonly ICON_AREA=64 ICON_MIN_RED_SHARE=0.02
# Two whole rows and the first record of the third: the reader must stop with an error.
readonly DAMAGED_RECORDS=9

readonly PLAYER_NAME="Zoë Tester"             # typed, as UTF-8
readonly KEYBOARD_LAYOUT=al                   # Albanian: ë on a key of its own
readonly PLAYER_NAME_1252=$'Zo\xeb Tester'    # stored, as Windows-1252

# True when top-level window A is above window B: xwininfo lists the root's children top first.
stacked_above() {
  local a b
  a=$(printf '0x%x' "$1") b=$(printf '0x%x' "$2")
  xwininfo -root -children | awk -v a="$a" -v b="$b" '$1 == a { ia = NR } $1 == b { ib = NR }
    END { exit !(ia && ib && ia < ib) }'
}

# ---- the play --------------------------------------------------------------------------------

begin_x11_play

step 1 "start the game in a fresh X server and click the title picture away"
start_xserver
set_keyboard_layout "$KEYBOARD_LAYOUT"
echo "  display $DISPLAY, working directory $PLAY_DIR"
start_x11_game
start_through_splash

step 2 "win a Beginner game with F2 and four clicks"
win_beginner_game

step 3 "enter the winner's name, leave the table and quit with Alt+F4"
wait_for_name_entry
pause=$(($(now_ms) - won_at))
((pause >= WIN_PAUSE_MS - WIN_PAUSE_SLACK_MS)) || fail "the high-score window came ${pause} ms after the win, too early"
expect_centred_on_main "high-score window" "$SCORES_LEFT" "$SCORES_TOP" "$SCORES_WIDTH" "$SCORES_HEIGHT"
type_name_and_leave "$PLAYER_NAME"
press_keys alt+F4
expect_game_exit "Alt+F4"

step 4 "check KelvaneResults.txt byte for byte"
[[ -f $RESULTS ]] || fail "the game left no KelvaneResults.txt in its working directory"
EXPECTED="$WORK_DIR/expected-results"
write_table "$PLAYER_NAME_1252" "$WINNING_CLICK_COUNT" Beginner "$WINNING_SCORE" >"$EXPECTED"
(($(stat -c %s "$EXPECTED") == RECORD_COUNT * RECORD_SIZE)) || fail "the expected file came out wrong (test bug)"
difference=$(describe_difference "$RESULTS" "$EXPECTED")
[[ -z $difference ]] || fail "KelvaneResults.txt is not the table expected: $difference"

step 5 "start again over a damaged results file: error box, then a game"
head -c $((DAMAGED_RECORDS * RECORD_SIZE)) "$EXPECTED" >"$RESULTS"
start_x11_game
wait_for_error_box
window_shown "$MAIN_WIDTH" "$MAIN_HEIGHT" "Kelvane" && fail "the main window is up before the error box is answered"
take_screenshot || fail "no screenshot"
red=$(red_share "$BOX_X" "$BOX_Y" "$ICON_AREA" "$ICON_AREA")
awk -v share="$red" -v least="$ICON_MIN_RED_SHARE" 'BEGIN { exit !(share >= least) }' ||
  fail "the box titled '$ERROR_TITLE' shows no red error icon (red share $red)"
answer_error_box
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
  wait_until window_gone "$SCORES_WIDTH" "$SCORES_HEIGHT" "$SCORES_TITLE" ||
    fail "Escape did not leave the table ($showing showing; the keyboard in window $(xdotool getwindowfocus), the table $SCORES_ID)"
  wait_until focus_is "$MAIN_ID" || fail "the main window did not get the keyboard back after the table"
done
press_keys alt+F4
expect_game_exit "Alt+F4 after the damaged start"
# The rows read before the damage are kept and the whole table is written back.
difference=$(describe_difference "$RESULTS" "$EXPECTED")
[[ -z $difference ]] || fail "after the damaged start KelvaneResults.txt is not the table expected: $difference"

echo "e2e: all 5 steps passed"
