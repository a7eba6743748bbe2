#!/usr/bin/env bash
# The session ending under the real game after a win, with nobody to answer a box: a signal asking
# it to close (SIGTERM at a Wayland logout, SIGHUP from a closed terminal, SIGINT from Ctrl+C) must
# save the win and end the game; a save that fails then keeps the old file, says why on standard
# error and ends with a failure status; the X server going away must not take the win with it.
# A signal while the name entry waits ranks the win under the name typed so far.
# Usage: session-end.sh PATH/TO/kelvane TERM|HUP|INT|TERM-failing-save|TERM-during-entry|display-gone
set -euo pipefail

[[ $# -eq 2 ]] || { echo "usage: $0 PATH/TO/kelvane ENDING" >&2; exit 2; }
GAME=$(realpath "$1")
ENDING=$2
HERE=$(dirname "$(realpath "$0")")

unset DISPLAY
WORK_DIR=$(mktemp -d "${TMPDIR:-/tmp}/kelvane-session-end.XXXXXX")

source "$HERE/lib/failure.sh"
failure_context() { echo ", $ENDING"; }

source "$HERE/lib/x11-play.sh"

readonly PLAYER="Sig Nal"
# Below a whole table (8040 bytes), above anything the game prints: the save's write stops short.
readonly SMALL_FILE_LIMIT_KIB=6

begin_x11_play
OLD="$WORK_DIR/old-results"
write_table Old 9 Expert 999 >"$OLD"
cp "$OLD" "$RESULTS"

step 1 "start the game over an old table and win a Beginner game"
start_xserver
if [[ $ENDING == TERM-failing-save ]]; then
  # The game alone gets the small limit; the soft limit goes back up for the test's own files.
  ulimit -S -f "$SMALL_FILE_LIMIT_KIB"
  start_x11_game
  ulimit -S -f unlimited
else
  start_x11_game
fi
start_through_splash
if [[ $ENDING == TERM-during-entry ]]; then
  win_beginner_game
  wait_for_name_entry
  wait_until focus_is "$SCORES_ID" || fail "the high-score window did not get the keyboard"
  wait_until in_entry_mode || fail "the high-score window does not show the name box"
  press_keys ctrl+a
  type_text "$PLAYER"
else
  win_as "$PLAYER"
fi

case $ENDING in
  TERM | HUP | INT)
    step 2 "SIG$ENDING the game: it saves and ends"
    kill -s "$ENDING" "$(game_program_pid)"
    expect_game_exit "SIG$ENDING"
    expect_results_file "$PLAYER" "$WINNING_CLICK_COUNT" Beginner "$WINNING_SCORE" Old 9 Expert 999
    ;;
  TERM-during-entry)
    step 2 "SIGTERM the game while the name entry waits: the win is saved under the typed name"
    kill -s TERM "$(game_program_pid)"
    expect_game_exit "SIGTERM during the name entry"
    expect_results_file "$PLAYER" "$WINNING_CLICK_COUNT" Beginner "$WINNING_SCORE" Old 9 Expert 999
    ;;
  TERM-failing-save)
    step 2 "SIGTERM the game while no table fits: no box, the reason on standard error, status 1"
    kill -s TERM "$(game_program_pid)"
    expect_game_exit_status 1 "SIGTERM with a failing save"
    cmp -s "$RESULTS" "$OLD" || fail "the old results file was changed: $(describe_difference "$RESULTS" "$OLD")"
    grep -q "could not be saved. Disk full ($RESULTS: File too large)" "$WORK_DIR/game.log" ||
      fail "standard error does not say why the table was not saved: $(tail -3 "$WORK_DIR/game.log")"
    ;;
  display-gone)
    step 2 "end the X server under the game: the win is saved before the game ends"
    stop_xserver
    expect_game_exit_status any "the X server's end"
    expect_results_file "$PLAYER" "$WINNING_CLICK_COUNT" Beginner "$WINNING_SCORE" Old 9 Expert 999
    ;;
  *) fail "no such ending: $ENDING" ;;
esac
leftovers=$(find "$PLAY_DIR" -mindepth 1 ! -name KelvaneResults.txt)
[[ -z $leftovers ]] || fail "the folder holds more than the results file: $leftovers"

echo "e2e: session end ($ENDING): all 2 steps passed"
