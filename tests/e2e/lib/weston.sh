# A Wayland compositor of our own: weston nested in our X server through its X11 backend, so that
# keys reach its focused client through its X window. Sourced, not run.
# Needs: WORK_DIR, fail, wait_until (lib/xsession.sh), DISPLAY (our Xvfb) and XDG_RUNTIME_DIR
# (ours, lib/atspi-session.sh). Call stop_weston from the EXIT trap.

readonly WESTON_LIFETIME_SECONDS=600
readonly WESTON_WIDTH=1024 WESTON_HEIGHT=768
readonly WESTON_SOCKET=kelvane-wayland   # inside our own XDG_RUNTIME_DIR, so no other run meets it

WESTON_PID=""
WESTON_X_WINDOW=""

# --debug lets weston-screenshooter take pictures; --idle-time=0 keeps the screen from locking;
# pixman because a test machine has no GPU; a configuration of our own, none of the machine's.
start_weston() {
  command -v weston >/dev/null || fail "'weston' is missing; tools/install-deps.sh installs it"
  command -v weston-screenshooter >/dev/null || fail "'weston-screenshooter' is missing (package weston)"
  command -v xdotool >/dev/null || fail "'xdotool' is missing; tools/install-deps.sh installs it"
  local log="$WORK_DIR/weston.log" config="$WORK_DIR/weston.ini"
  # No key repeat: a key the test holds down until a menu has come up must not also move in it.
  # No panel either: a click that a busy weston takes at its old pointer position must not land on
  # the panel's launcher and open a terminal over the game.
  printf '[keyboard]\nrepeat-rate=0\n[shell]\npanel-position=none\n[input-method]\npath=\n' >"$config"
  timeout -k 5 "$WESTON_LIFETIME_SECONDS" weston --backend=x11-backend.so --use-pixman \
    --width="$WESTON_WIDTH" --height="$WESTON_HEIGHT" --socket="$WESTON_SOCKET" \
    --config="$config" --idle-time=0 --debug --log="$log" >>"$WORK_DIR/weston.out" 2>&1 &
  WESTON_PID=$!
  wait_until test -S "$XDG_RUNTIME_DIR/$WESTON_SOCKET" || fail "weston gave no socket: $(tail -3 "$log" 2>/dev/null)"
  # The log names the X window that shows weston's output and takes its input.
  wait_until grep -q 'window id [0-9]' "$log" || fail "weston's log names no X window: $(tail -3 "$log")"
  WESTON_X_WINDOW=$(sed -n 's/.*window id \([0-9][0-9]*\).*/\1/p' "$log" | head -1)
  # Our X server has no window manager: its keyboard follows the pointer until someone sets it. Set
  # now, before any client maps, it never moves again. Each time weston's window gets the X
  # keyboard back it gives its clients' keyboard to the surface that had it when it lost it, not
  # to a window mapped and activated meanwhile, and to none if that one has gone; a first focus
  # set by the test's keys would do that under a window just mapped.
  xdotool windowfocus --sync "$WESTON_X_WINDOW" || fail "could not give weston's X window the keyboard"
  echo "  weston on $XDG_RUNTIME_DIR/$WESTON_SOCKET, its X window $WESTON_X_WINDOW"
}

stop_weston() {
  [[ -n $WESTON_PID ]] || return 0
  kill "$WESTON_PID" 2>/dev/null || true
  wait "$WESTON_PID" 2>/dev/null || true
  WESTON_PID=""
}
