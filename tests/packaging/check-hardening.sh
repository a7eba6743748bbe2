#!/usr/bin/env bash
# Debian's hardening-check on every build of the game a player runs: the packaged one and the one
# `make run` builds. Each must be position-independent, stack-protected, fortified, with read-only
# relocations bound at start-up.
# Usage: check-hardening.sh DEB-DIR BUILT-GAME
set -uo pipefail
. "$(dirname "$0")/lib.sh"
packages=$1 built=$2

tmp=$(mktemp -d)
trap 'rm -rf -- "$tmp"' EXIT
shopt -s nullglob
debs=("$packages"/kelvane_*.deb)
expect "there is a package to check in $packages" test "${#debs[@]}" -eq 1
programs=("$built")
if ((${#debs[@]} == 1)); then
  dpkg-deb -x "${debs[0]}" "$tmp/root"
  programs+=("$tmp/root/usr/$GAME")
fi

for program in "${programs[@]}"; do
  report=$(hardening-check --verbose "$program" 2>&1)
  printf '%s\n' "$report"
  for feature in "Position Independent Executable" "Stack protected" "Fortify Source functions" \
                 "Read-only relocations" "Immediate binding"; do
    expect "$program: $feature: yes" grep -qE "^ $feature: yes" <<<"$report"
  done
done
finish
