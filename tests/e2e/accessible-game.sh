#!/usr/bin/env bash
# Plays Kelvane as a screen-reader player does: the real program in an X server of its own, with a
# private session bus and AT-SPI registry, driven through the accessibility tree and keys alone,
# no mouse. Puts the title picture away with Enter, wins a Beginner game by the cells' actions,
# types a name into the labelled entry, reads the table, leaves it with Escape, quits through
# File > EXIT, then checks the exit status and the results file byte for byte.
# Usage: accessible-game.sh PATH/TO/kelvane
set -euo pipefail

[[ $# -eq 1 ]] || { echo "usage: $0 PATH/TO/kelvane" >&2; exit 2; }
GAME=$(realpath "$1")
HERE=$(dirname "$(realpath "$0")")
source "$HERE/lib/atspi-play.sh"
readonly PLAY_SECONDS=150          # the whole play; each wait inside it is bounded far lower

unset DISPLAY WAYLAND_DISPLAY
WORK_DIR=$(mktemp -d "${TMPDIR:-/tmp}/kelvane-a11y.XXXXXX")

source "$HERE/lib/failure.sh"

source "$HERE/lib/xsession.sh"
source "$HERE/lib/atspi-session.sh"
source "$HERE/lib/game-process.sh"
source "$HERE/lib/resultsfile.sh"

cleanup() {
  stop_game
  stop_atspi_session
  stop_xserver
  leave_work_dir
}
trap cleanup EXIT
trap 'fail "interrupted"' INT TERM

require_atspi_tools Xvfb import
[[ -x $GAME ]] || fail "no game program at $GAME"

STEP_TITLE="start an X server, a session bus and the AT-SPI registry, then the game"
echo "$STEP_TITLE"
start_xserver
start_atspi_session
echo "  display $DISPLAY, working directory $PLAY_DIR"
start_accessible_game QT_QPA_PLATFORM=xcb

STEP_TITLE="play through the accessibility tree"
KELVANE_KEYS=atspi timeout -k 5 "$PLAY_SECONDS" "$PYTHON" -B "$HERE/atspi/play_game.py" "$PLAYER_NAME" \
  --title-by key --confirm-by key --check-active ||
  fail "the accessible play stopped (its message is above)"

STEP_TITLE="the game ends by itself with status 0 after File > EXIT"
echo "$STEP_TITLE"
expect_game_exit "File > EXIT"

STEP_TITLE="check KelvaneResults.txt byte for byte"
echo "$STEP_TITLE"
expect_results_file "$PLAYER_NAME_1252" "$WINNING_CLICKS" Beginner "$BEGINNER_SCORE"

echo "e2e accessible game: passed"
