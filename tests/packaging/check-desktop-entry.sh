#!/usr/bin/env bash
# The desktop entry: valid, in the game categories, and its Exec runs the installed launcher, also
# when the prefix holds characters the Exec rules reserve.
# Usage: check-desktop-entry.sh PREFIX SOURCE-DIR
set -uo pipefail
. "$(dirname "$0")/lib.sh"
prefix=$1 src=$2
entry=$prefix/share/applications/$APP_ID.desktop

out=$(desktop-file-validate "$entry" 2>&1)
rc=$?
expect "desktop-file-validate passes without a remark (rc $rc): $out" test "$rc" -eq 0 -a -z "$out"

expect "Type is Application" test "$(desktop_value "$entry" Type)" = Application
expect "Terminal is false" test "$(desktop_value "$entry" Terminal)" = false
categories=";$(desktop_value "$entry" Categories)"
for c in Game LogicGame; do
  expect "Categories holds $c" test "${categories/;$c;/}" != "$categories"
done

program=$(exec_program "$entry")
expect "Exec runs the installed launcher (runs: $program)" test "$program" = "$prefix/$LAUNCHER"
expect "the Exec program is there and executable" test -x "$program"

icon=$(desktop_value "$entry" Icon)
for n in "${ICON_SIZES[@]}"; do
  expect "Icon $icon is in the hicolor theme at ${n}x${n}" \
    test -f "$prefix/share/icons/hicolor/${n}x${n}/apps/$icon.png"
done

# The entry is written at install time; try prefixes that need quoting and escaping in Exec.
tmp=$(mktemp -d)
trap 'rm -rf -- "$tmp"' EXIT
odd_prefixes=('/opt/with space' '/opt/100%' '/opt/a"b' '/opt/back\slash' '/opt/$HOME' "/opt/it's" '/opt/a;b#c')
for p in "${odd_prefixes[@]}"; do
  out_file=$tmp/entry.desktop
  rm -f "$out_file"
  cmake -DCMAKE_INSTALL_PREFIX="$p" -DKELVANE_LAUNCHER="$LAUNCHER" -DKELVANE_APP_ID="$APP_ID" \
    -DKELVANE_DESKTOP_TEMPLATE="$src/packaging/$APP_ID.desktop.in" -DKELVANE_DESKTOP_OUTPUT="$out_file" \
    -P "$src/packaging/write-desktop-entry.cmake" >/dev/null 2>&1
  if [[ ! -f $out_file ]]; then
    fail "no desktop entry written for prefix $p"
    continue
  fi
  # desktop-file-validate checks the file, not where Exec points; the program does not exist here.
  out=$(desktop-file-validate "$out_file" 2>&1)
  expect "the entry for prefix $p is valid: $out" test -z "$out"
  got=$(exec_program "$out_file")
  expect "the entry for prefix $p runs $p/$LAUNCHER (runs: $got)" test "$got" = "$p/$LAUNCHER"
done

finish
