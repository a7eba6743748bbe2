# Several games at once, each with an X server and a work folder of its own; the helpers of
# lib/xsession.sh, lib/game-process.sh and lib/beginner-game.sh act on the current one. Sourced, not
# run. Needs: ROOT, the folder under which each copy gets one.

declare -A COPY_STATE=()
readonly COPY_VARIABLES=(DISPLAY XVFB_PID GAME_PID MAIN_ID MAIN_LEFT MAIN_TOP CLIENT_TOP)
COPIES=()
CURRENT=""

# Makes a copy current with nothing started yet.
new_copy() {
  CURRENT=$1
  COPIES+=("$1")
  WORK_DIR="$ROOT/copy-$1"
  SCREENSHOT="$WORK_DIR/screen.png"
  mkdir -p "$WORK_DIR"
  unset DISPLAY
  XVFB_PID="" GAME_PID="" MAIN_ID="" MAIN_LEFT=0 MAIN_TOP=0 CLIENT_TOP=0
}

# Remembers the current copy's servers, game and windows.
keep_copy() {
  local variable
  for variable in "${COPY_VARIABLES[@]}"; do
    COPY_STATE[$CURRENT.$variable]=${!variable-}
  done
}

switch_to_copy() {
  local variable
  CURRENT=$1
  WORK_DIR="$ROOT/copy-$1"
  SCREENSHOT="$WORK_DIR/screen.png"
  for variable in "${COPY_VARIABLES[@]}"; do
    printf -v "$variable" %s "${COPY_STATE[$1.$variable]-}"
  done
  export DISPLAY
}

stop_every_copy() {
  local copy
  for copy in "${COPIES[@]}"; do
    switch_to_copy "$copy"
    stop_game
    stop_xserver
  done
}
