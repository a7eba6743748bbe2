#!/usr/bin/env bash
# A win is heard and nothing else is: a PulseAudio server of our own with a null sink as its
# default, the real windows playing a scene with no platform observer, and the sink's monitor
# recorded meanwhile. The winning scene must leave sound in the recording; clicks that do not win,
# none at all.
# Usage: win-is-heard.sh SCENE-PROGRAM
set -uo pipefail
scene_program=$1

readonly SINK=kelvane_test_sink
readonly RATE=44100 CHANNELS=2
# The null sink's monitor is exact zeros when nothing plays; the alert sound peaks far above this.
readonly HEARD_PEAK=0.01
readonly SERVER_WAIT_STEPS=100 # of 0.1 s
# parec hands over what it recorded in pieces this long; an interrupted one loses at most its last.
readonly RECORD_LATENCY_MS=50

FAILURES=0
fail() { FAILURES=$((FAILURES + 1)); echo "FAIL: $*" >&2; }

for tool in pulseaudio pactl parec sox; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (tools/packages/sound-tests.txt)" >&2; exit 1; }
done

scratch=$(mktemp -d)
server_pid=
recorder_pid=
cleanup() {
  [[ -n $recorder_pid ]] && kill "$recorder_pid" 2>/dev/null
  if [[ -n $server_pid ]]; then
    kill "$server_pid" 2>/dev/null
    wait "$server_pid" 2>/dev/null
  fi
  rm -rf -- "$scratch"
}
trap cleanup EXIT

# Nothing of the machine's own session: a home, runtime folder and socket in the scratch folder,
# and no X display through which a client could find another server.
export HOME=$scratch/home XDG_RUNTIME_DIR=$scratch/run XDG_CONFIG_HOME=$scratch/home/.config
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset DISPLAY WAYLAND_DISPLAY PULSE_COOKIE
socket=$scratch/native
export PULSE_SERVER=unix:$socket

# -n: none of the system's default modules (no real cards, no autoloaded policies); just the socket.
pulseaudio --daemonize=no --exit-idle-time=-1 -n --use-pid-file=no --disable-shm=yes \
  --load="module-native-protocol-unix socket=$socket auth-anonymous=1" \
  >"$scratch/server.log" 2>&1 &
server_pid=$!
for ((i = 0; i < SERVER_WAIT_STEPS; i++)); do
  pactl info >/dev/null 2>&1 && break
  kill -0 "$server_pid" 2>/dev/null || break
  sleep 0.1
done
if ! pactl info >/dev/null 2>&1; then
  echo "FAIL: the PulseAudio server did not start:" >&2
  cat "$scratch/server.log" >&2
  exit 1
fi
pactl load-module module-null-sink sink_name=$SINK >/dev/null || { echo "FAIL: no null sink" >&2; exit 1; }
pactl set-default-sink $SINK || { echo "FAIL: the null sink is not the default" >&2; exit 1; }

# peak SCENE: plays the scene while recording the sink's monitor, prints the recording's peak.
peak() {
  local scene=$1 raw=$scratch/$1.raw
  parec --device=$SINK.monitor --latency-msec=$RECORD_LATENCY_MS --format=s16le --rate=$RATE --channels=$CHANNELS --raw >"$raw" &
  recorder_pid=$!
  # The scene starts only once the recording stream is up, or an early sound would be missed.
  for ((i = 0; i < SERVER_WAIT_STEPS; i++)); do
    [[ -n $(pactl list short source-outputs) ]] && break
    sleep 0.1
  done
  QT_QPA_PLATFORM=offscreen "$scene_program" "$scene" >"$scratch/$scene.log" 2>&1
  local rc=$?
  # A last moment for what is still in the sink's buffers to reach the recording.
  sleep 0.5
  kill -INT "$recorder_pid" 2>/dev/null
  wait "$recorder_pid" 2>/dev/null
  recorder_pid=
  if ((rc != 0)); then
    fail "the $scene scene fails (exit status $rc):"
    cat "$scratch/$scene.log" >&2
  fi
  local bytes
  bytes=$(stat -c %s "$raw")
  if ((bytes == 0)); then
    fail "nothing was recorded during the $scene scene"
    echo 0
    return
  fi
  sox -t raw -r $RATE -e signed -b 16 -c $CHANNELS "$raw" -n stat 2>&1 |
    awk -F: '/^Maximum amplitude/ { gsub(/ /, "", $2); print $2 }'
}

# bigger A B: whether A > B, as decimals.
bigger() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }

won=$(peak winBeginnerGame)
echo "win: peak amplitude $won"
bigger "$won" $HEARD_PEAK || fail "the win is not heard (peak amplitude $won, wanted above $HEARD_PEAK)"

quiet=$(peak clickWithoutWinning)
echo "clicks without a win: peak amplitude $quiet"
bigger "$quiet" 0 && fail "clicks that do not win make a sound (peak amplitude $quiet)"

if ((FAILURES)); then
  echo "server log:" >&2
  cat "$scratch/server.log" >&2
  exit 1
fi
echo "the win is heard, and only the win"
