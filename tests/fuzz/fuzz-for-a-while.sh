#!/usr/bin/env bash
# Runs the results-file fuzzer for a bounded time: CTest's one test in the fuzz build (build-fuzz/).
# Fails on any crash, leak, time-out, memory blow-up or broken promise; libFuzzer then leaves
# the input that did it in the build folder's artifacts/.
# Usage: fuzz-for-a-while.sh FUZZER SAMPLES-DIR BUILD-DIR   (KELVANE_FUZZ_SECONDS, default 60)
set -uo pipefail
fuzzer=$1 samples=$2 build=$3

readonly TOTAL_SECONDS=${KELVANE_FUZZ_SECONDS:-60}
readonly INPUT_TIMEOUT_SECONDS=10 # one input is a file of a few KB: anything near this is a hang
readonly RSS_LIMIT_MB=2048
readonly MAX_INPUT_BYTES=12288    # a whole file of 8040 bytes and half as much again

# New inputs go to a working corpus in the build folder; the committed samples stay as they are.
mkdir -p "$build/corpus" "$build/artifacts"
log=$build/fuzz.log
echo "fuzz: running for ${TOTAL_SECONDS} s, log in $log"
status=0
"$fuzzer" "$build/corpus" "$samples" \
  -max_total_time="$TOTAL_SECONDS" -timeout="$INPUT_TIMEOUT_SECONDS" -rss_limit_mb="$RSS_LIMIT_MB" \
  -max_len="$MAX_INPUT_BYTES" -use_value_profile=1 -print_final_stats=1 \
  -artifact_prefix="$build/artifacts/" >"$log" 2>&1 || status=$?

if ((status != 0)); then
  # The report, its stack and the name of the input that caused it are at the end.
  tail -n 200 "$log"
fi
runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
# A failed run prints no final statistics; its last progress line has the count so far.
[[ -n $runs ]] || runs=$(grep -oE '^#[0-9]+' "$log" | tail -1 | tr -d '#' || true)
echo "fuzz: ${runs:-no} executions in ${TOTAL_SECONDS} s, exit status $status"
exit "$status"
