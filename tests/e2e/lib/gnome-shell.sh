# GNOME's shell for the plays, as a Wayland compositor or as the X11 window manager: started with
# its settings from a file in our HOME and a system bus of its own, and asked over our session bus
# to run JavaScript (org.gnome.Shell.Eval, which answers only in its --unsafe-mode), as its own
# Looking Glass would.
# Sourced, not run. Needs: WORK_DIR, fail, wait_until (lib/xsession.sh), HOME and
# DBUS_SESSION_BUS_ADDRESS of our own, start_bus and stop_one (lib/atspi-session.sh).
# Call stop_gnome_shell from the EXIT trap.

readonly GNOME_SHELL_LIFETIME_SECONDS=600

GNOME_SHELL_PID=""
GNOME_SHELL_SYSTEM_BUS_PID=""

# start_gnome_shell_process LOG OPTION...: gnome-shell with these options, in unsafe mode; its
# process id in GNOME_SHELL_PID.
start_gnome_shell_process() {
  local log=$1 tool
  shift
  for tool in gnome-shell dbus-daemon dbus-send; do
    command -v "$tool" >/dev/null || fail "'$tool' is missing; tools/install-deps.sh installs it"
  done
  # It reads the login manager and the rest of the session from the system bus; one of our own,
  # with nothing on it, keeps the machine's out of the play.
  mkdir -p "$WORK_DIR/system-bus"
  start_bus system "$WORK_DIR/system-bus"
  GNOME_SHELL_SYSTEM_BUS_PID=$BUS_PID
  # Its settings from a file in our HOME, written before it starts: no banner over the windows
  # (it greets a new HOME with one: no screen lock without GNOME's display manager), no overview
  # when the pointer passes the top left corner, and no animations to wait for.
  mkdir -p "$HOME/.config/glib-2.0/settings"
  cat >"$HOME/.config/glib-2.0/settings/keyfile" <<SETTINGS
[org/gnome/desktop/notifications]
show-banners=false

[org/gnome/desktop/interface]
enable-hot-corners=false
enable-animations=false
SETTINGS
  GSETTINGS_BACKEND=keyfile DBUS_SYSTEM_BUS_ADDRESS=$BUS_ADDRESS \
    timeout -k 5 "$GNOME_SHELL_LIFETIME_SECONDS" gnome-shell --unsafe-mode "$@" >>"$log" 2>&1 &
  GNOME_SHELL_PID=$!
}

# gnome_shell_eval CODE: prints what CODE gave, as JSON; fails if the shell threw or refused.
gnome_shell_eval() {
  local reply
  reply=$(dbus-send --session --print-reply --dest=org.gnome.Shell /org/gnome/Shell org.gnome.Shell.Eval \
    string:"$1" 2>&1) || { echo "$reply" >&2; return 1; }
  [[ $reply == *"boolean true"* ]] || { echo "the shell refused or threw: $reply" >&2; return 1; }
  sed -n 's/^ *string "\(.*\)"$/\1/p' <<<"$reply"
}

# gnome_shell_holds CONDITION: whether the JavaScript CONDITION is true in the shell now.
gnome_shell_holds() {
  [[ $(gnome_shell_eval "Boolean($1)" 2>/dev/null) == true ]]
}

# The shell opens on its overview once its start-up animation is over, as a session does; the
# play starts from the desktop.
leave_gnome_shell_overview() {
  wait_until gnome_shell_holds '!Main.layoutManager._startingUp' || fail "gnome-shell did not finish starting"
  gnome_shell_eval 'Main.overview.hide(); true' >/dev/null || fail "gnome-shell would not leave its overview"
  wait_until gnome_shell_holds '!Main.overview.visible' || fail "gnome-shell's overview still up"
}

# Its top bar away: its clock and the name of the application that has the keyboard change the
# screen by themselves, where a play tells windows apart from the background.
hide_gnome_shell_top_bar() {
  gnome_shell_eval 'Main.panel.hide(); true' >/dev/null || fail "gnome-shell would not hide its top bar"
  wait_until gnome_shell_holds '!Main.panel.visible' || fail "gnome-shell's top bar still up"
}

stop_gnome_shell() {
  stop_one "$GNOME_SHELL_PID"
  GNOME_SHELL_PID=""
  stop_one "$GNOME_SHELL_SYSTEM_BUS_PID"
  GNOME_SHELL_SYSTEM_BUS_PID=""
}
