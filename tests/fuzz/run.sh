#!/usr/bin/env bash
# Builds the results-file fuzzer with clang into build-fuzz/ (the fuzz preset) and runs it for a
# bounded time through CTest; fuzz-for-a-while.sh says what fails it and where the input is kept.
# Usage: tests/fuzz/run.sh [SECONDS]
set -euo pipefail

top=$(realpath "$(dirname "$0")/../..")
jobs=$(nproc 2>/dev/null || echo 2)
cd "$top"

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
KELVANE_FUZZ_SECONDS=${1:-60} ctest --preset fuzz
