#!/usr/bin/env bash
# The sound library is opened at the first beep, so the dynamic loader must not resolve it, nor the
# libraries it brings, when the game starts.
#   no-sound-library-at-start.sh PROGRAM
set -euo pipefail
program="$1"
libraries="$(ldd "$program")"
if grep -E 'libcanberra|libvorbisfile|libtdb|libltdl' <<<"$libraries"; then
  echo "FAIL: $program loads the sound library (or what it brings) at start" >&2
  exit 1
fi
# And the library the beep opens is there to be opened on this machine. grep reads the whole list:
# one that stopped at the first match would end ldconfig with SIGPIPE once the list outgrows a
# pipe's buffer, and pipefail would take that for a missing library.
PATH="$PATH:/sbin:/usr/sbin" ldconfig -p | grep 'libcanberra\.so\.0 ' >/dev/null || { echo "FAIL: libcanberra.so.0 is not installed" >&2; exit 1; }
echo "PASS: no sound library among the $(wc -l <<<"$libraries") libraries loaded at start"
