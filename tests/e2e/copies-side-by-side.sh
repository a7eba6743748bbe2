#!/usr/bin/env bash
# Two or three copies of the real game in one folder, each in an X server of its own: all start on
# the same table, each wins once, then they quit in the order given. Every win must be in the file,
# in the order the copies saved (their scores are equal).
# Usage: copies-side-by-side.sh PATH/TO/kelvane COPY... (copies a, b, c started in that order; the
# arguments are the order they quit in, e.g. "c a b")
set -euo pipefail

[[ $# -ge 3 ]] || { echo "usage: $0 PATH/TO/kelvane COPY COPY [COPY]" >&2; exit 2; }
GAME=$(realpath "$1")
HERE=$(dirname "$(realpath "$0")")
shift
EXIT_ORDER=("$@")
STARTED=()
for copy in a b c; do
  [[ " ${EXIT_ORDER[*]} " == *" $copy "* ]] && STARTED+=("$copy")
done
((${#STARTED[@]} == ${#EXIT_ORDER[@]})) || { echo "copies are a, b, c, each once" >&2; exit 2; }
declare -A PLAYER=([a]=Ann [b]=Bea [c]=Cy)

unset DISPLAY
ROOT=$(mktemp -d "${TMPDIR:-/tmp}/kelvane-copies.XXXXXX")
WORK_DIR=$ROOT

source "$HERE/lib/failure.sh"
failure_context() { echo ", copy ${CURRENT-none}"; }

source "$HERE/lib/xsession.sh"
source "$HERE/lib/resultsfile.sh"
source "$HERE/lib/game-process.sh"
source "$HERE/lib/beginner-game.sh"
source "$HERE/lib/copies.sh"

PLAY_DIR="$ROOT/play"   # one folder for every copy
mkdir -p "$PLAY_DIR"

cleanup() {
  stop_every_copy
  leave_work_dir "$ROOT"
}
trap cleanup EXIT
trap 'fail "interrupted"' INT TERM

check_e2e_tools
[[ -x $GAME ]] || fail "no game program at $GAME"

step 1 "start copies ${STARTED[*]} in one folder, each in its own X server"
for copy in "${STARTED[@]}"; do
  new_copy "$copy"
  start_xserver
  start_x11_game
  start_through_splash
  keep_copy
done

step 2 "each copy wins a Beginner game"
for copy in "${STARTED[@]}"; do
  switch_to_copy "$copy"
  win_as "${PLAYER[$copy]}"
  keep_copy
done

step 3 "quit in the order ${EXIT_ORDER[*]}"
expected_rows=()
for copy in "${EXIT_ORDER[@]}"; do
  switch_to_copy "$copy"
  press_keys alt+F4
  expect_game_exit "Alt+F4"
  keep_copy
  expected_rows+=("${PLAYER[$copy]}" "$WINNING_CLICK_COUNT" Beginner "$WINNING_SCORE")
done

step 4 "every win is in KelvaneResults.txt, in the order saved"
CURRENT=""
WORK_DIR=$ROOT
expect_results_file "${expected_rows[@]}"
leftovers=$(find "$PLAY_DIR" -mindepth 1 ! -name KelvaneResults.txt)
[[ -z $leftovers ]] || fail "the folder holds more than the results file: $leftovers"

echo "e2e: copies ${EXIT_ORDER[*]}: all 4 steps passed"
