#!/usr/bin/env bash
# Runs a command with the settings the sanitizer build's tests need, e.g.
#   tests/sanitizers/with-options.sh ctest --test-dir build-sanitize
# Any report ends the reporting process with a status of its own, so the test that started it fails;
# the e2e test checks the game's exit status, so a leak in the real program fails that test too.
set -euo pipefail

readonly SANITIZER_EXIT_CODE=23 # LeakSanitizer's own default; tells a report from a failed QTest case
here=$(dirname "$(realpath "${BASH_SOURCE[0]}")")

export ASAN_OPTIONS="halt_on_error=1:abort_on_error=0:exitcode=$SANITIZER_EXIT_CODE:detect_leaks=1\
:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1\
${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="halt_on_error=1:exitcode=$SANITIZER_EXIT_CODE:print_stacktrace=1\
${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
export LSAN_OPTIONS="exitcode=$SANITIZER_EXIT_CODE:suppressions=$here/lsan.supp:print_suppressions=0\
${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

# Not strict_string_checks: it reads the whole length given to strndup, and libxkbcommon-x11
# rightly passes buffers that are not NUL-terminated when the game starts under X11.
exec "$@"
