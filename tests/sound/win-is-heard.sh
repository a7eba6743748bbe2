#!/usr/bin/env bash
# A win is heard and nothing else is. The test brings up a PulseAudio server of its own with a null
# sink as its default, an X server with a listener for its bell, and plays scenes through the real
# windows with no platform observer, recording the sink's monitor meanwhile:
# - a win plays the alert sound into the sink, and the X bell stays quiet;
# - clicks that do not win make no sound and ring no bell;
# - a win with no sound server to play it rings the X bell instead.
# Usage: win-is-heard.sh SCENE-PROGRAM
set -uo pipefail
scene_program=$1

readonly SINK=kelvane_test_sink
readonly RATE=44100 CHANNELS=2
# The null sink's monitor is exact zeros when nothing plays; the alert sound peaks far above this.
readonly HEARD_PEAK=0.01
readonly WAIT_STEPS=100 # of 0.1 s, for a server or a stream to come up
# parec hands over what it recorded in pieces this long; an interrupted one loses at most its last.
readonly RECORD_LATENCY_MS=50
# What is still in the sink's buffers, and a bell event on its way, has arrived by then.
readonly SETTLE_SECONDS=0.5

FAILURES=0
fail() { FAILURES=$((FAILURES + 1)); echo "FAIL: $*" >&2; }

for tool in pulseaudio pactl parec sox Xvfb xkbevd; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (tools/packages/sound-tests.txt)" >&2; exit 1; }
done

scratch=$(mktemp -d)
pids=()
recorder_pid=
cleanup() {
  [[ -n $recorder_pid ]] && kill "$recorder_pid" 2>/dev/null
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
  rm -rf -- "$scratch"
}
trap cleanup EXIT

# wait_for COMMAND...: until it succeeds, or false after WAIT_STEPS tries.
wait_for() {
  local i
  for ((i = 0; i < WAIT_STEPS; i++)); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

# Nothing of the machine's own session: a home, runtime folder and socket in the scratch folder.
export HOME=$scratch/home XDG_RUNTIME_DIR=$scratch/run XDG_CONFIG_HOME=$scratch/home/.config
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY PULSE_COOKIE
socket=$scratch/native
export PULSE_SERVER=unix:$socket
# Only the sound server above, so that a missing one cannot be stood in for by a sound card.
export CANBERRA_DRIVER=pulse

Xvfb -displayfd 3 -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.log" &
pids+=($!)
wait_for test -s "$scratch/display" || { echo "FAIL: Xvfb did not start" >&2; cat "$scratch/xvfb.log" >&2; exit 1; }
export DISPLAY=:$(cat "$scratch/display")

# Every ring of the X bell adds a line to the bells file.
bells=$scratch/bells
: >"$bells"
printf 'Bell() shell "echo rang >>%s"\n' "$bells" >"$scratch/xkbevd.cf"
xkbevd -cfg "$scratch/xkbevd.cf" >"$scratch/xkbevd.log" 2>&1 &
pids+=($!)

# -n: none of the system's default modules (no real cards, no autoloaded policies); just the socket.
pulseaudio --daemonize=no --exit-idle-time=-1 -n --use-pid-file=no --disable-shm=yes \
  --load="module-native-protocol-unix socket=$socket auth-anonymous=1" \
  >"$scratch/server.log" 2>&1 &
pids+=($!)
if ! wait_for pactl info; then
  echo "FAIL: the PulseAudio server did not start:" >&2
  cat "$scratch/server.log" >&2
  exit 1
fi
pactl load-module module-null-sink sink_name=$SINK >/dev/null || { echo "FAIL: no null sink" >&2; exit 1; }
pactl set-default-sink $SINK || { echo "FAIL: the null sink is not the default" >&2; exit 1; }
# The bell listener is up once a bell reaches it; what else that ring brings has come in a moment.
xkbbell >/dev/null 2>&1
wait_for test -s "$bells" || { echo "FAIL: the bell listener hears nothing" >&2; cat "$scratch/xkbevd.log" >&2; exit 1; }
sleep "$SETTLE_SECONDS"

recording() { [[ -n $(pactl list short source-outputs) ]]; }

# play SCENE [env assignments...]: plays the scene while recording the sink's monitor; sets PEAK
# to the recording's peak amplitude and RANG to the number of X bells meanwhile.
play() {
  local scene=$1 raw=$scratch/$1.raw
  shift
  : >"$bells"
  parec --device=$SINK.monitor --latency-msec=$RECORD_LATENCY_MS --format=s16le --rate=$RATE \
    --channels=$CHANNELS --raw >"$raw" &
  recorder_pid=$!
  # The scene starts only once the recording stream is up, or an early sound would be missed.
  wait_for recording || fail "the recorder did not start"
  env "$@" QT_QPA_PLATFORM=xcb "$scene_program" "$scene" >"$scratch/$scene.log" 2>&1
  local rc=$?
  sleep "$SETTLE_SECONDS"
  kill -INT "$recorder_pid" 2>/dev/null
  wait "$recorder_pid" 2>/dev/null
  recorder_pid=
  if ((rc != 0)); then
    fail "the $scene scene fails (exit status $rc):"
    cat "$scratch/$scene.log" >&2
  fi
  RANG=$(wc -l <"$bells")
  PEAK=0
  if [[ -s $raw ]]; then
    PEAK=$(sox -t raw -r $RATE -e signed -b 16 -c $CHANNELS "$raw" -n stat 2>&1 |
      awk -F: '/^Maximum amplitude/ { gsub(/ /, "", $2); print $2 }')
  else
    fail "nothing was recorded during the $scene scene"
  fi
}

# above A B: whether A > B, as decimals.
above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }

play winBeginnerGame
echo "a win: peak amplitude $PEAK, $RANG X bell(s)"
above "$PEAK" $HEARD_PEAK || fail "the win is not heard (peak amplitude $PEAK, wanted above $HEARD_PEAK)"
((RANG == 0)) || fail "the win also rang the X bell ($RANG times) though the sound played"

play clickWithoutWinning
echo "clicks without a win: peak amplitude $PEAK, $RANG X bell(s)"
above "$PEAK" 0 && fail "clicks that do not win make a sound (peak amplitude $PEAK)"
((RANG == 0)) || fail "clicks that do not win ring the X bell ($RANG times)"

play winBeginnerGame PULSE_SERVER="unix:$scratch/no-server-here"
echo "a win with no sound server: $RANG X bell(s)"
((RANG >= 1)) || fail "a win with no sound server to play it rings no X bell either"

if ((FAILURES)); then
  echo "server log:" >&2
  cat "$scratch/server.log" >&2
  exit 1
fi
echo "the win is heard, and only the win; with no sound server it rings the X bell"
