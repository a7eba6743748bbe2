#!/usr/bin/env bash
# Writes the fuzzer's starting samples into corpus/: a handful of results files, good and bad.
# The committed files are this script's output; run it again after changing it.
set -euo pipefail
cd "$(dirname "$0")"

readonly RECORD_SIZE=201
readonly ROWS=10
readonly OUT=corpus

# One record: the length byte (given, or the text's own), the Windows-1252 text, then padding
# (zero bytes unless another byte is given).
# Usage: record TEXT [PADDING_BYTE [LENGTH_BYTE]]
record() {
  local text=$1 padding=${2:-} length=${3:-${#1}}
  printf "\\$(printf %03o "$length")"
  printf '%s' "$text"
  local rest=$((RECORD_SIZE - 1 - ${#text}))
  if [[ -z $padding ]]; then
    head -c "$rest" /dev/zero
  else
    head -c "$rest" /dev/zero | tr '\0' "$padding"
  fi
}

# Name, clicks, level, score.
row() { record "$1"; record "$2"; record "$3"; record "$4"; }

default_rows() {
  local n=$1
  for ((k = 0; k < n; ++k)); do row Unknown 999 Beginner 0; done
}

# Accents and the euro sign as the game stores them, in Windows-1252.
valid_table() {
  row Ann 12 Expert 5000
  row $'Zo\xeb' 7 Master 120000
  row $'\x80uro \x8e' 3 Beginner 1
  row '' 999 '' 0
  row Max 1 'Grand Master' 2147483647
  default_rows 5
}

export LC_ALL=C # byte strings: ${#text} counts bytes
mkdir -p "$OUT"

valid_table >"$OUT/full-valid"

# Two rows and one record of the third: the loader must stop with "read beyond end of file".
head -c $((9 * RECORD_SIZE)) "$OUT/full-valid" >"$OUT/short"

# Extra records and a stray tail after the forty, which the loader ignores.
{ cat "$OUT/full-valid"; row Extra 1 Beginner 99; printf 'tail'; } >"$OUT/long"

# Length bytes that overrun the record, on texts with non-zero padding that must not leak in.
{
  record Ann x 255
  record 12 ' ' 201
  record Expert y 200
  record 5000 9 0
  default_rows $((ROWS - 1))
} >"$OUT/damaged-lengths"

: >"$OUT/empty"

# Clicks and scores the number reader must refuse, or read at their limits.
{
  row A 12a Beginner +
  row B '' Beginner 2147483648
  row C ' -7' Beginner -2147483648
  row D '42 ' Beginner 99999999999
  row E 0x1F Beginner 1e3
  row F '+-1' Beginner ' '
  row G -0 Beginner 000000000000000000007
  default_rows 3
} >"$OUT/non-integer-numbers"
