# Starting the real program in a fresh folder, and waiting for it to end.
# Sourced, not run. Needs: WORK_DIR, fail (and wait_until from lib/xsession.sh); GAME the program.

readonly GAME_LIFETIME_SECONDS=300   # `timeout` ends the game even if the test is killed outright
readonly GAME_EXIT_SECONDS=15

GAME_PID=""
PLAY_DIR="$WORK_DIR/play"

# start_game [-u VAR]... [VAR=VALUE]... : the game in PLAY_DIR, its environment changed so (env's
# own arguments).
start_game() {
  mkdir -p "$PLAY_DIR"
  (cd "$PLAY_DIR" && exec env "$@" timeout -k 5 "$GAME_LIFETIME_SECONDS" "$GAME" >>"$WORK_DIR/game.log" 2>&1) &
  GAME_PID=$!
}

# The same with accessibility on. Qt's accessibility bridge waits for a screen reader to register
# unless told to stay on; that setting goes to the game alone, never to the test's own environment.
start_accessible_game() {
  start_game "$@" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}

# The game on X11 alone, with a runtime folder of its own.
start_x11_game() {
  mkdir -p "$WORK_DIR/runtime"
  chmod 700 "$WORK_DIR/runtime"
  start_game -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$WORK_DIR/runtime"
}

game_running() {
  local state
  state=$(awk '{ print $3 }' "/proc/$GAME_PID/stat" 2>/dev/null) || return 1
  [[ $state != Z ]]
}

# Waits for the game to end of itself and checks that it ended well.
expect_game_exit() {
  expect_game_exit_status 0 "$1"
}

# expect_game_exit_status STATUS|any WHAT: the same, for this exit status (any: whatever it is).
expect_game_exit_status() {
  local want=$1 deadline=$((SECONDS + GAME_EXIT_SECONDS)) status=0
  while game_running; do
    ((SECONDS < deadline)) || fail "the game did not exit within ${GAME_EXIT_SECONDS}s of $2"
    sleep 0.05
  done
  wait "$GAME_PID" || status=$?
  GAME_PID=""
  [[ $want == any || $status == "$want" ]] || fail "the game exited with status $status after $2, not $want"
}

# The game program itself: GAME_PID is the `timeout` watching it.
game_program_pid() {
  pgrep -P "$GAME_PID" | head -1
}

stop_game() {
  [[ -n $GAME_PID ]] || return 0
  kill "$GAME_PID" 2>/dev/null || true
  wait "$GAME_PID" 2>/dev/null || true
  GAME_PID=""
}

# expect_results_file NAME_1252 CLICKS LEVEL SCORE: KelvaneResults.txt in PLAY_DIR holds this entry
# on top of the default rows, byte for byte (needs lib/resultsfile.sh).
expect_results_file() {
  local results="$PLAY_DIR/KelvaneResults.txt" expected="$WORK_DIR/expected-results" difference
  [[ -f $results ]] || fail "the game left no KelvaneResults.txt in its working directory"
  write_table "$@" >"$expected"
  difference=$(describe_difference "$results" "$expected")
  [[ -z $difference ]] || fail "KelvaneResults.txt is not the table expected: $difference"
}
