# GNOME's (mutter alone, or its shell), Plasma's and sway's Wayland compositors, each nested in our
# X server through its X11 backend, so that the pointer and the keys reach their clients through one
# X window, as with weston.
# Sourced, not run. Needs: WORK_DIR, fail, wait_until (lib/xsession.sh), DISPLAY (our Xvfb), and
# XDG_RUNTIME_DIR, HOME and DBUS_SESSION_BUS_ADDRESS of our own, and start_bus and stop_one
# (lib/atspi-session.sh), and lib/gnome-shell.sh.
# Call stop_compositor from the EXIT trap.

readonly COMPOSITOR_LIFETIME_SECONDS=600
readonly COMPOSITOR_WIDTH=1024 COMPOSITOR_HEIGHT=768
readonly COMPOSITOR_SOCKET=kelvane-wayland   # inside our own XDG_RUNTIME_DIR, so no other run meets it

COMPOSITOR=""
COMPOSITOR_PID=""
COMPOSITOR_X_WINDOW=""
COMPOSITOR_LOG="$WORK_DIR/compositor.log"

# The one window on our X server: the compositor's output.
compositor_x_window() {
  xdotool search --onlyvisible --maxdepth 1 --name '' 2>/dev/null | head -1 | grep .
}

start_mutter() {
  command -v mutter >/dev/null || fail "'mutter' is missing; tools/install-deps.sh installs it"
  # Its own settings in our HOME (dconf), none of the machine's; no Xwayland, the game is on Wayland.
  MUTTER_DEBUG_DUMMY_MODE_SPECS="${COMPOSITOR_WIDTH}x${COMPOSITOR_HEIGHT}" \
    timeout -k 5 "$COMPOSITOR_LIFETIME_SECONDS" mutter --nested --wayland --no-x11 \
    --wayland-display="$COMPOSITOR_SOCKET" >>"$COMPOSITOR_LOG" 2>&1 &
  COMPOSITOR_PID=$!
}

# GNOME's shell is mutter with the shell's own interface in it, and takes mutter's options.
start_gnome_shell() {
  MUTTER_DEBUG_DUMMY_MODE_SPECS="${COMPOSITOR_WIDTH}x${COMPOSITOR_HEIGHT}" start_gnome_shell_process \
    "$COMPOSITOR_LOG" --nested --wayland --no-x11 --wayland-display="$COMPOSITOR_SOCKET"
  COMPOSITOR_PID=$GNOME_SHELL_PID
}

# KWin's file capability (to raise its own limits) is refused where the test runs without the
# privilege to grant it, and then the program does not start at all; a copy has none.
kwin_program() {
  local kwin
  kwin=$(command -v kwin_wayland) || fail "'kwin_wayland' is missing; tools/install-deps.sh installs kwin-wayland"
  if "$kwin" --version >/dev/null 2>&1; then
    echo "$kwin"
  else
    cp "$kwin" "$WORK_DIR/kwin_wayland" && echo "$WORK_DIR/kwin_wayland"
  fi
}

start_kwin() {
  local kwin
  kwin=$(kwin_program) || fail "no kwin_wayland that starts here"
  timeout -k 5 "$COMPOSITOR_LIFETIME_SECONDS" "$kwin" --x11-display "$DISPLAY" --socket "$COMPOSITOR_SOCKET" \
    --width "$COMPOSITOR_WIDTH" --height "$COMPOSITOR_HEIGHT" --no-lockscreen --no-global-shortcuts \
    --no-kactivities >>"$COMPOSITOR_LOG" 2>&1 &
  COMPOSITOR_PID=$!
}

readonly SWAY_USER=nobody

# sway refuses to run as root, so it runs as an unprivileged user, to whom our runtime folder is
# handed (root, running the rest of the test, still reaches everything in it). It names its Wayland
# socket itself; a link gives it our name.
start_sway() {
  local tool
  for tool in sway swaymsg setpriv; do
    command -v "$tool" >/dev/null || fail "'$tool' is missing; tools/install-deps.sh installs it"
  done
  chmod o+x "$WORK_DIR"
  chown "$SWAY_USER" "$XDG_RUNTIME_DIR"
  printf 'xwayland disable\noutput * resolution %dx%d\n' "$COMPOSITOR_WIDTH" "$COMPOSITOR_HEIGHT" \
    >"$XDG_RUNTIME_DIR/sway.config"
  timeout -k 5 "$COMPOSITOR_LIFETIME_SECONDS" setpriv --reuid="$SWAY_USER" --regid=nogroup --clear-groups \
    env -i PATH=/usr/bin:/bin HOME="$XDG_RUNTIME_DIR" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" DISPLAY="$DISPLAY" \
    WLR_BACKENDS=x11 WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
    sway -c "$XDG_RUNTIME_DIR/sway.config" >>"$COMPOSITOR_LOG" 2>&1 &
  COMPOSITOR_PID=$!
  sway_socket() {
    local socket
    for socket in "$XDG_RUNTIME_DIR"/wayland-*; do
      [[ -S $socket ]] && echo "$socket" && return 0
    done
    return 1
  }
  wait_until sway_socket || fail "sway gave no socket: $(tail -3 "$COMPOSITOR_LOG")"
  ln -s "$(basename "$(sway_socket)")" "$XDG_RUNTIME_DIR/$COMPOSITOR_SOCKET"
  wait_until compgen -G "$XDG_RUNTIME_DIR/sway-ipc.*.sock" || fail "sway gave no IPC socket: $(tail -3 "$COMPOSITOR_LOG")"
  SWAYSOCK=$(compgen -G "$XDG_RUNTIME_DIR/sway-ipc.*.sock" | head -1)
  export SWAYSOCK
}

# start_compositor mutter|gnome-shell|kwin|sway
start_compositor() {
  COMPOSITOR=$1
  command -v xdotool >/dev/null || fail "'xdotool' is missing; tools/install-deps.sh installs it"
  case $COMPOSITOR in
  mutter) start_mutter ;;
  gnome-shell) start_gnome_shell ;;
  kwin) start_kwin ;;
  sway) start_sway ;;
  *) fail "no such compositor: $COMPOSITOR" ;;
  esac
  wait_until test -S "$XDG_RUNTIME_DIR/$COMPOSITOR_SOCKET" ||
    fail "$COMPOSITOR gave no socket: $(tail -3 "$COMPOSITOR_LOG")"
  wait_until compositor_x_window || fail "$COMPOSITOR showed no X window: $(tail -3 "$COMPOSITOR_LOG")"
  COMPOSITOR_X_WINDOW=$(compositor_x_window)
  # Our X server has no window manager: the keyboard is set once, before any client maps (see weston.sh).
  xdotool windowfocus --sync "$COMPOSITOR_X_WINDOW" || fail "could not give $COMPOSITOR's X window the keyboard"
  if [[ $COMPOSITOR == gnome-shell ]]; then
    leave_gnome_shell_overview
    hide_gnome_shell_top_bar
  fi
  echo "  $COMPOSITOR on $XDG_RUNTIME_DIR/$COMPOSITOR_SOCKET, its X window $COMPOSITOR_X_WINDOW"
}

stop_compositor() {
  stop_one "$COMPOSITOR_PID"
  COMPOSITOR_PID=""
  stop_gnome_shell
}
