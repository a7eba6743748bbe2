#!/usr/bin/env bash
# Counts the instructions a program runs from exec until its event loop is idle, under callgrind,
# on the X server named by DISPLAY: the figure that repeats where wall time does not.
#   bash bench/instructions.sh PROGRAM OUT_PREFIX    prints the count
# Counts are dumped every second once the start is surely over; the program counts as idle when a
# second adds less than a thousandth of what came before.
set -euo pipefail
program="$1"
out="$2"
readonly first_look_s=6 give_up_s=120 idle_share=1000

rm -f "$out".*
valgrind --tool=callgrind --callgrind-out-file="$out.%p" "$program" >"$out.log" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true' EXIT
sleep "$first_look_s"
total=0
for ((second = first_look_s; second < give_up_s; ++second)); do
  callgrind_control --dump "$pid" >/dev/null 2>&1
  sleep 1
  total=0 last=0
  for dump in "$out.$pid".*; do
    [ -e "$dump" ] || continue
    count=$(sed -n 's/^summary: *\([0-9]*\).*/\1/p;s/^totals: *\([0-9]*\).*/\1/p' "$dump" | head -n 1)
    total=$((total + ${count:-0}))
    last=${count:-0}
  done
  if ((total > 0 && last * idle_share < total)); then
    echo "$total"
    exit 0
  fi
done
echo "instructions: $program never went idle under callgrind" >&2
exit 1
