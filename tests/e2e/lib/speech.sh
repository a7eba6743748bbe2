# speech-dispatcher for the screen-reader test: our own configuration (espeak-ng, audio to ALSA's
# null device, so nothing is played and no sound server is needed), its socket in our runtime
# folder, started and stopped by us. Sourced, not run.
# Needs: WORK_DIR, fail, wait_until (lib/xsession.sh) and XDG_RUNTIME_DIR (lib/atspi-session.sh).
# Call stop_speech_dispatcher from the EXIT trap.

readonly SPEECH_LIFETIME_SECONDS=600

SPEECH_PID=""

start_speech_dispatcher() {
  command -v speech-dispatcher >/dev/null || fail "'speech-dispatcher' is missing; tools/install-deps.sh installs it"
  local config="$WORK_DIR/speechd" socket="$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock"
  mkdir -p "$config/modules" "$WORK_DIR/speechd-log" "${socket%/*}"
  cat >"$config/speechd.conf" <<CONF
LogLevel 3
AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
CONF
  cp /etc/speech-dispatcher/modules/espeak-ng.conf "$config/modules/" 2>/dev/null || : >"$config/modules/espeak-ng.conf"
  # -s: in the foreground, ours to stop; -t 0: it stays while the test runs, clients or none.
  timeout -k 5 "$SPEECH_LIFETIME_SECONDS" speech-dispatcher -s -t 0 -C "$config" -L "$WORK_DIR/speechd-log" \
    -c unix_socket -S "$socket" -P "$WORK_DIR/speechd.pid" >>"$WORK_DIR/speechd.out" 2>&1 &
  SPEECH_PID=$!
  wait_until test -S "$socket" || fail "speech-dispatcher gave no socket: $(tail -3 "$WORK_DIR/speechd.out")"
  # Clients find it here; none of them may start one of their own.
  export SPEECHD_ADDRESS="unix_socket:$socket"
  echo "  speech-dispatcher on $socket"
}

stop_speech_dispatcher() {
  [[ -n $SPEECH_PID ]] || return 0
  kill "$SPEECH_PID" 2>/dev/null || true
  wait "$SPEECH_PID" 2>/dev/null || true
  SPEECH_PID=""
}
