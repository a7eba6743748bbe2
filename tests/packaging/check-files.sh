#!/usr/bin/env bash
# The install tree: exactly the expected files, the programs executable, every icon the size its
# folder names, in colour with transparency and the same as the drawn one in assets/icons/.
# Usage: check-files.sh PREFIX SOURCE-DIR
set -uo pipefail
. "$(dirname "$0")/lib.sh"
prefix=$1 src=$2

actual=$(cd "$prefix" && find . \( -type f -o -type l \) -printf '%P\n' | LC_ALL=C sort)
if [[ $actual != "$(expected_files)" ]]; then
  fail "the install tree differs from the expected files:"
  diff <(expected_files) <(printf '%s\n' "$actual") | sed 's/^/    /' >&2
fi

for f in "$GAME" "$LAUNCHER"; do
  expect "$f is executable" test -x "$prefix/$f"
done
expect "the launcher is a shell script" grep -q '^#!/bin/sh' "$prefix/$LAUNCHER"
expect "the launcher got the way to the game filled in" \
  bash -c '! grep -q "@[A-Z_]*@" "$1"' _ "$prefix/$LAUNCHER"

for n in "${ICON_SIZES[@]}"; do
  icon=$prefix/share/icons/hicolor/${n}x${n}/apps/$APP_ID.png
  [[ -f $icon ]] || continue   # already reported above
  got=$(png_header "$icon")
  expect "icon ${n}x${n} is a ${n}x${n} PNG of 8-bit red, green, blue and alpha (its header says: $got)" \
    test "$got" = "$n $n 8 $PNG_RGBA"
  expect "icon ${n}x${n} is assets/icons/kelvane-$n.png" cmp -s "$icon" "$src/assets/icons/kelvane-$n.png"
done

# A shared tree: nothing in it may be private to whoever installed it.
unreadable=$(find "$prefix" ! -perm -o+r -printf '%P ')
expect "everything installed is world-readable (not: $unreadable)" test -z "$unreadable"

finish
