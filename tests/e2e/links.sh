#!/usr/bin/env bash
# The real game started where its results file is a symbolic link it must not follow: one another
# user planted in a shared (sticky, world-writable) folder, leading to someone else's file, or one
# leading nowhere. The game must say so in its error box, play on the defaults, and save only at the
# link's own name: the file led to stays byte for byte, and nothing is made where the link pointed.
# Usage: links.sh PATH/TO/kelvane others-link|dangling-link
set -euo pipefail

[[ $# -eq 2 ]] || { echo "usage: $0 PATH/TO/kelvane others-link|dangling-link" >&2; exit 2; }
GAME=$(realpath "$1")
LINK_CASE=$2
HERE=$(dirname "$(realpath "$0")")
readonly SKIPPED=77   # CTest's SKIP_RETURN_CODE for this test

unset DISPLAY
WORK_DIR=$(mktemp -d "${TMPDIR:-/tmp}/kelvane-links.XXXXXX")

source "$HERE/lib/failure.sh"
failure_context() { echo ", $LINK_CASE"; }

source "$HERE/lib/x11-play.sh"

readonly PLAYER="Link Tester"
readonly OTHER_USER=nobody
readonly OTHERS_FILE_BYTES=10000

begin_x11_play
ELSEWHERE="$WORK_DIR/elsewhere"
mkdir -p "$ELSEWHERE"

step 1 "plant the link: $LINK_CASE"
case $LINK_CASE in
  others-link)
    if [[ $(id -u) != 0 ]] || ! id "$OTHER_USER" >/dev/null 2>&1; then
      echo "skipped: handing a link to '$OTHER_USER' needs root"
      exit "$SKIPPED"
    fi
    # The player's own file of another kind, which a followed link would have truncated.
    head -c "$OTHERS_FILE_BYTES" /dev/urandom >"$ELSEWHERE/own-file"
    cp "$ELSEWHERE/own-file" "$WORK_DIR/own-file.before"
    ln -s "$ELSEWHERE/own-file" "$RESULTS"
    chown -h "$OTHER_USER" "$RESULTS"
    chmod 1777 "$PLAY_DIR"
    ;;
  dangling-link)
    ln -s "$ELSEWHERE/nothing-here" "$RESULTS"
    ;;
  *) fail "no such case: $LINK_CASE" ;;
esac
before=$(ls -A "$ELSEWHERE")

step 2 "start the game: the error box, then the title picture"
start_xserver
start_x11_game
wait_for_error_box
answer_error_box
start_through_splash

step 3 "win a Beginner game and quit with Alt+F4"
win_as "$PLAYER"
press_keys alt+F4
expect_game_exit "Alt+F4"

step 4 "the table is at the link's own name, and nothing else changed"
[[ -f $RESULTS && ! -L $RESULTS ]] || fail "KelvaneResults.txt is not a file of its own now: $(ls -l "$RESULTS" 2>&1)"
expect_results_file "$PLAYER" "$WINNING_CLICK_COUNT" Beginner "$WINNING_SCORE"
[[ $(ls -A "$ELSEWHERE") == "$before" ]] || fail "the folder the link led to changed: now $(ls -A "$ELSEWHERE")"
if [[ $LINK_CASE == others-link ]]; then
  cmp -s "$ELSEWHERE/own-file" "$WORK_DIR/own-file.before" ||
    fail "the file the link led to changed: $(stat -c %s "$ELSEWHERE/own-file") bytes now"
fi

echo "e2e: links ($LINK_CASE): all 4 steps passed"
