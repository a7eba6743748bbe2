# The X11 window managers the placement is checked under: openbox, Plasma's (kwin_x11) and GNOME's
# (mutter --x11, and its shell), each on our X server with the HOME, runtime folder and session bus
# of the test (lib/atspi-session.sh start_session_bus), so no settings of the machine's are read.
# Sourced, not run. Needs what lib/openbox.sh and lib/gnome-shell.sh need, and both of them.
# Call stop_window_manager from the EXIT trap.

readonly WM_LIFETIME_SECONDS=300

# kwin_x11, with the decoration Plasma draws (Breeze), or with none ("bare"), which KWin frames in
# windows of its own all the same.
start_kwin_x11() {
  local decoration=$1
  if [[ $decoration == bare ]]; then
    mkdir -p "$HOME/.config"
    printf '[org.kde.kdecoration2]\nNoPlugin=true\n' >"$HOME/.config/kwinrc"
  fi
  command -v kwin_x11 >/dev/null || fail "'kwin_x11' is missing; tools/install-deps.sh installs kwin-x11"
  # No compositing: Xvfb has no GL, and KWin's own fallback check would only slow the start.
  KWIN_COMPOSE=N timeout -k 5 "$WM_LIFETIME_SECONDS" kwin_x11 --replace >"$WORK_DIR/kwin.log" 2>&1 &
  WM_PID=$!
}

start_mutter_x11() {
  command -v mutter >/dev/null || fail "'mutter' is missing; tools/install-deps.sh installs it"
  timeout -k 5 "$WM_LIFETIME_SECONDS" mutter --x11 --replace --sm-disable >"$WORK_DIR/mutter.log" 2>&1 &
  WM_PID=$!
}

# GNOME's shell as the X11 session has it, top bar and all, once its overview has gone.
start_gnome_shell_x11() {
  start_gnome_shell_process "$WORK_DIR/gnome-shell.log" --x11 --replace --sm-disable
  WM_PID=$GNOME_SHELL_PID
}

# start_window_manager openbox|kwin|kwin-bare|mutter|gnome-shell: returns once it manages the screen.
start_window_manager() {
  case $1 in
  openbox) start_openbox; return 0 ;;
  kwin) start_kwin_x11 breeze ;;
  kwin-bare) start_kwin_x11 bare ;;
  mutter) start_mutter_x11 ;;
  gnome-shell) start_gnome_shell_x11 ;;
  *) fail "no such window manager: $1" ;;
  esac
  wm_ready() { kill -0 "$WM_PID" 2>/dev/null && xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
  wait_until wm_ready || fail "$1 did not start: $(tail -3 "$WORK_DIR/${1%-bare}.log")"
  [[ $1 != gnome-shell ]] || leave_gnome_shell_overview
}

stop_window_manager() {
  stop_openbox
  stop_gnome_shell
}
