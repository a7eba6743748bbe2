# The real Orca for the screen-reader test, speaking through our speech-dispatcher, with its debug
# log written as it goes, so that what it speaks can be read while it runs. Sourced, not run.
# Needs: WORK_DIR, fail, wait_until (lib/xsession.sh), PYTHON, and a running session bus, AT-SPI
# registry (lib/atspi-session.sh) and speech-dispatcher (lib/speech.sh). Call stop_orca from the
# EXIT trap.

readonly ORCA_LIFETIME_SECONDS=600
ORCA_LOG="$WORK_DIR/orca-debug.log"

ORCA_PID=""

DCONF_PID=""

screen_reader_enabled() {
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Get \
    string:org.a11y.Status string:ScreenReaderEnabled 2>/dev/null | grep -q 'boolean true'
}

# A desktop turns the screen reader on in its accessibility settings; the accessibility bus (which
# follows that setting) then tells every toolkit that one runs, and Qt switches its bridge on. The
# settings store is dconf, ours in HOME, its service started by us on our session bus.
enable_screen_reader() {
  command -v gsettings >/dev/null || fail "'gsettings' is missing; tools/install-deps.sh installs it"
  timeout -k 5 "$ORCA_LIFETIME_SECONDS" /usr/libexec/dconf-service >>"$WORK_DIR/dconf.log" 2>&1 &
  DCONF_PID=$!
  wait_until name_owned "$DBUS_SESSION_BUS_ADDRESS" ca.desrt.dconf || fail "dconf did not come up: $(tail -3 "$WORK_DIR/dconf.log")"
  gsettings set org.gnome.desktop.a11y.applications screen-reader-enabled true ||
    fail "gsettings could not turn the screen reader on"
  wait_until screen_reader_enabled || fail "the accessibility bus does not say that a screen reader is on"
}

start_orca() {
  command -v orca >/dev/null || fail "'orca' is missing; tools/install-deps.sh installs it"
  : >"$ORCA_LOG"
  timeout -k 5 "$ORCA_LIFETIME_SECONDS" "$PYTHON" -B "$HERE/orca/run_orca.py" \
    --user-prefs "$HOME/orca" --disable braille,braille-monitor --debug-file "$ORCA_LOG" >>"$WORK_DIR/orca.out" 2>&1 &
  ORCA_PID=$!
  # Orca listens to the desktop's events once it starts its event loop: "Starting registry" up to
  # Orca 43, "Starting Atspi main event loop" from Orca 48 on.
  wait_until grep -qE "ORCA: Starting (registry|Atspi main event loop)" "$ORCA_LOG" ||
    fail "Orca did not come up: $(tail -3 "$WORK_DIR/orca.out")"
  echo "  Orca running, its log $ORCA_LOG"
}

stop_orca() {
  [[ -n $ORCA_PID ]] || return 0
  kill "$ORCA_PID" 2>/dev/null || true
  wait "$ORCA_PID" 2>/dev/null || true
  ORCA_PID=""
}

stop_dconf() {
  [[ -n $DCONF_PID ]] || return 0
  kill "$DCONF_PID" 2>/dev/null || true
  wait "$DCONF_PID" 2>/dev/null || true
  DCONF_PID=""
}
