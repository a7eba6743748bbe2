# The frame of a plain X11 play: the real game in an X server of its own with no window manager,
# its results file in a fresh play folder. Source it after failure.sh; begin_x11_play sets the
# clean-up, checks the tools and the program, and names RESULTS.
source "$HERE/lib/xsession.sh"
source "$HERE/lib/resultsfile.sh"
source "$HERE/lib/game-process.sh"
source "$HERE/lib/beginner-game.sh"

cleanup() {
  stop_game
  stop_xserver
  leave_work_dir
}

begin_x11_play() {
  trap cleanup EXIT
  trap 'fail "interrupted"' INT TERM
  check_e2e_tools
  [[ -x $GAME ]] || fail "no game program at $GAME"
  mkdir -p "$PLAY_DIR"
  RESULTS="$PLAY_DIR/KelvaneResults.txt"
}
