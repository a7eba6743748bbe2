# Numbered steps and what every end-to-end script shows when one fails: the step, the screen, the
# game's last words, and the work folder kept for a look. Source it once WORK_DIR is known (or before,
# when the script sets WORK_DIR later); a script may redefine failure_context (words after the step,
# e.g. ", copy a"), show_screen (weston takes its own screenshot) and failure_extra.
STEP=${STEP-0}
STEP_TITLE=${STEP_TITLE-prepare}
KEEP_WORK_DIR=""

step() { STEP=$1; STEP_TITLE=$2; echo "step $STEP: $STEP_TITLE"; }

failure_context() { :; }
failure_extra() { :; }

show_screen() {
  if [[ -n ${XVFB_PID-} ]] && import -window root "$WORK_DIR/failure.png" 2>/dev/null; then
    echo "  screen at the failure: $WORK_DIR/failure.png" >&2
  fi
}

fail() {
  local where="($STEP_TITLE)"
  [[ $STEP != 0 ]] && where="at step $STEP $where"
  echo "FAILED $where$(failure_context): $*" >&2
  show_screen
  if [[ -s $WORK_DIR/game.log ]]; then
    echo "  the game's output, last lines:" >&2
    tail -5 "$WORK_DIR/game.log" | sed 's/^/    /' >&2
  fi
  failure_extra
  KEEP_WORK_DIR=1
  exit 1
}

# The last thing a script's clean-up does: the work folder goes, unless a step failed.
leave_work_dir() {
  local dir=${1:-$WORK_DIR}
  if [[ -n $KEEP_WORK_DIR ]]; then
    echo "  logs and screenshots kept in $dir" >&2
  else
    rm -rf "$dir"
  fi
}
