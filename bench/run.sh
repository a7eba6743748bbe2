#!/usr/bin/env bash
# Runs every benchmark against a build tree and prints one table of medians.
#   bash bench/run.sh BUILD_DIR
# Start-up and memory run under an X server of our own (Xvfb on a free display, gone again on exit),
# the game against the floor and the bare program; then the answers a player waits for are timed
# under openbox on the same server, with real input; the micro benchmarks and the soak's memory run
# headless; the instructions each program runs until idle are counted under callgrind. Logs, raw samples and the screens of each window's first showing are kept in
# BUILD_DIR/bench-results/.
# KELVANE_BENCH_PAIRS sets the number of start-up rounds (at least 25; 100 by default),
# KELVANE_BENCH_RUNS the number of played games (12 by default).
# Both programs see the caller's D-Bus session bus, if any; the table says whether one answered.
# KELVANE_BENCH_SESSION_BUS=private runs them on a session bus of our own instead, =none on none
# (also what happens when the caller has none).
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
build_dir="$(cd "${1:-build}" && pwd)"
pairs="${KELVANE_BENCH_PAIRS:-100}"
runs="${KELVANE_BENCH_RUNS:-12}"
readonly floor_runs=6 later_uses=3
results_dir="$build_dir/bench-results"
readonly xvfb_screen="1280x1024x24"
readonly xvfb_ready_timeout_s=10
readonly bus_timeout_s=2

game="$build_dir/kelvane"
bench_bin="$build_dir/bench"
for program in "$game" "$bench_bin/kelvane_bare" "$bench_bin/kelvane_floor" "$bench_bin/kelvane_startup_probe" \
               "$bench_bin/kelvane_latency_probe" "$build_dir/tests/soak/tst_soak" \
               "$bench_bin/kelvane_bench_click" "$bench_bin/kelvane_bench_game" \
               "$bench_bin/kelvane_bench_results_file"; do
  if [ ! -x "$program" ]; then
    echo "bench: $program is missing; build first (make bench does), with tools/packages/bench.txt installed" >&2
    exit 1
  fi
done

for tool in Xvfb openbox fc-list; do
  command -v "$tool" >/dev/null || { echo "bench: $tool is missing (tools/packages/bench.txt)" >&2; exit 1; }
done

rm -rf "$results_dir"
mkdir -p "$results_dir"
scratch="$(mktemp -d)"
xvfb_pid=""
bus_pid=""
wm_pid=""
cleanup() {
  for pid in "$wm_pid" "$xvfb_pid" "$bus_pid"; do
    if [ -n "$pid" ]; then
      kill "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
    fi
  done
  rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Both programs get the same empty working directory and runtime directory; the game finds no
# results file there and starts from the default table.
mkdir -m 700 "$scratch/runtime" "$scratch/work"
export XDG_RUNTIME_DIR="$scratch/runtime"

# -displayfd lets the server pick a display no one holds and tell us once it accepts clients.
Xvfb -displayfd 3 -screen 0 "$xvfb_screen" -nolisten tcp 3>"$scratch/display" \
  >"$results_dir/xvfb.log" 2>&1 &
xvfb_pid=$!
for ((tenth = 0; tenth < xvfb_ready_timeout_s * 10; ++tenth)); do
  [ -s "$scratch/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { echo "bench: Xvfb did not start, see $results_dir/xvfb.log" >&2; exit 1; }
  sleep 0.1
done
[ -s "$scratch/display" ] || { echo "bench: Xvfb gave no display in ${xvfb_ready_timeout_s}s" >&2; exit 1; }
display=":$(head -n 1 "$scratch/display")"

# A session bus shifts both programs by several milliseconds (Qt's accessibility bridge and menu bar
# ask it questions at start), so the table records whether one was there and answering. Without an
# address libdbus would start a bus of its own through dbus-launch in every run (X11 autolaunch),
# which costs more than either; an address where nothing listens rules that out.
session_bus_state() {
  if ! command -v dbus-send >/dev/null; then
    echo "unknown: DBUS_SESSION_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS, dbus-send missing (tools/packages/bench.txt)"
  elif timeout "$bus_timeout_s" dbus-send --session --print-reply --dest=org.freedesktop.DBus \
         /org/freedesktop/DBus org.freedesktop.DBus.GetId >/dev/null 2>&1; then
    echo "present ($DBUS_SESSION_BUS_ADDRESS)"
  else
    echo "absent (nothing answers at $DBUS_SESSION_BUS_ADDRESS)"
  fi
}
bus_mode="${KELVANE_BENCH_SESSION_BUS:-inherit}"
[ "$bus_mode" = inherit ] && [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] && bus_mode=none
case "$bus_mode" in
  inherit) ;;
  none) export DBUS_SESSION_BUS_ADDRESS="unix:path=$scratch/no-session-bus" ;;
  private)
    command -v dbus-daemon >/dev/null || { echo "bench: dbus-daemon is missing (tools/packages/bench.txt)" >&2; exit 1; }
    mkdir -m 700 "$scratch/bus"
    dbus-daemon --session --nofork --address="unix:dir=$scratch/bus" --print-address=3 3>"$scratch/bus-address" \
      >"$results_dir/dbus-daemon.log" 2>&1 &
    bus_pid=$!
    for ((tenth = 0; tenth < bus_timeout_s * 10; ++tenth)); do
      [ -s "$scratch/bus-address" ] && break
      sleep 0.1
    done
    [ -s "$scratch/bus-address" ] || { echo "bench: dbus-daemon gave no address, see $results_dir/dbus-daemon.log" >&2; exit 1; }
    DBUS_SESSION_BUS_ADDRESS="$(head -n 1 "$scratch/bus-address")"
    export DBUS_SESSION_BUS_ADDRESS
    ;;
  *) echo "bench: KELVANE_BENCH_SESSION_BUS is inherit, none or private" >&2; exit 1 ;;
esac
session_bus="$(session_bus_state)"
echo "$session_bus" >"$results_dir/session-bus.txt"

figures="$results_dir/figures.tsv"
: >"$figures"

# Qt's font database reads every installed font at start, the floor's and the bare program's alike:
# the ratios move with the machine's fonts.
printf 'fonts\t%s\t%s\n' "$(fc-list | wc -l)" "$(fc-list : family | sort -u | wc -l)" >>"$figures"

echo "bench: start-up and memory, $pairs rounds of game, floor and bare program on display $display ..." >&2
(cd "$scratch/work" && DISPLAY="$display" QT_QPA_PLATFORM=xcb \
  "$bench_bin/kelvane_startup_probe" --pairs "$pairs" --log-dir "$results_dir" \
  kelvane Kelvane 2 "$game" floor Floor 2 "$bench_bin/kelvane_floor" bare Bare 1 "$bench_bin/kelvane_bare") >>"$figures"

# Instructions from exec until idle, which repeat where times do not (valgrind is in bench.txt).
echo "bench: instructions under callgrind ..." >&2
for program in kelvane:"$game" floor:"$bench_bin/kelvane_floor" bare:"$bench_bin/kelvane_bare"; do
  count=$(cd "$scratch/work" && DISPLAY="$display" QT_QPA_PLATFORM=xcb \
            bash "$here/instructions.sh" "${program#*:}" "$results_dir/callgrind-${program%%:*}") ||
    { echo "bench: callgrind run of ${program%%:*} failed, see $results_dir/callgrind-${program%%:*}.log" >&2; exit 1; }
  printf 'instructions\t%s\t%s\n' "${program%%:*}" "$count" >>"$figures"
done

# The answers are timed under a window manager, as a player's desktop has one.
mkdir -m 700 "$scratch/home"
DISPLAY="$display" HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home" openbox >"$results_dir/openbox.log" 2>&1 &
wm_pid=$!
echo "bench: the answers a player waits for, $runs games under openbox ..." >&2
rm -rf "$scratch/work" && mkdir "$scratch/work"
(cd "$scratch/work" && DISPLAY="$display" QT_QPA_PLATFORM=xcb \
  "$bench_bin/kelvane_latency_probe" --runs "$runs" --repeats "$later_uses" --log-dir "$results_dir" "$game") >>"$figures"
(cd "$scratch/work" && DISPLAY="$display" QT_QPA_PLATFORM=xcb \
  "$bench_bin/kelvane_latency_probe" --floor --runs "$floor_runs" --repeats "$later_uses" --log-dir "$results_dir" \
  "$bench_bin/kelvane_floor") >>"$figures"
kill "$wm_pid" 2>/dev/null || true
wait "$wm_pid" 2>/dev/null || true
wm_pid=""
for screen in "$results_dir"/first-*.ppm; do
  [ -e "$screen" ] || continue
  if command -v convert >/dev/null; then convert "$screen" "${screen%.ppm}.png" && rm "$screen"; fi
done

# The soak's click run: resident memory after its warm-up and after 100,000 clicks.
echo "bench: memory over the soak's clicks ..." >&2
(cd "$scratch/work" && QT_QPA_PLATFORM=offscreen "$build_dir/tests/soak/tst_soak" clicksOnAGrandMasterBoardKeepItSteady) \
  >"$results_dir/soak.txt" 2>&1 || { echo "bench: the soak failed, see $results_dir/soak.txt" >&2; exit 1; }
sed -n 's/.*resident \([0-9]*\) KiB after the warm-up, \([0-9]*\) KiB at the end.*/soak_growth_kib\t\1\t\2/p' \
  "$results_dir/soak.txt" | head -n 1 >>"$figures"

# Each QBENCHMARK function runs 15 times, each time for at least 100 ms; the median counts.
for micro in kelvane_bench_click kelvane_bench_game kelvane_bench_results_file; do
  echo "bench: $micro ..." >&2
  if ! (cd "$scratch/work" && QT_QPA_PLATFORM=offscreen "$bench_bin/$micro" -median 15 -minimumvalue 100 \
          -o "$results_dir/$micro.csv,csv" -o "$results_dir/$micro.txt,txt" >/dev/null 2>&1); then
    echo "bench: $micro failed:" >&2
    grep -E 'FAIL|Loc:' "$results_dir/$micro.txt" >&2 || tail -n 20 "$results_dir/$micro.txt" >&2
    exit 1
  fi
  # "function","tag","WalltimeMilliseconds",value,total,iterations -> function<TAB>nanoseconds
  awk -F, '$3 == "\"WalltimeMilliseconds\"" { gsub(/"/, "", $1); printf "%s\t%.6g\n", $1, $4 * 1e6 }' \
    "$results_dir/$micro.csv" >>"$figures"
done

awk -v dbus="$session_bus" -v pairs="$pairs" -v runs="$runs" -f "$here/table.awk" "$figures"
