#!/usr/bin/env bash
# The same sources built again, in another folder and later, with another umask, time zone and
# language, give the same packages byte for byte. The second build skips the tests (nocheck),
# which must not change what is packed either.
# Usage: check-reproducible.sh SOURCE-DIR DEB-DIR WORK-DIR   (DEB-DIR as make-deb.sh leaves it)
set -uo pipefail
. "$(dirname "$0")/lib.sh"
src=$1 packages=$2 work=$3

again="$work/second build, elsewhere"
rm -rf -- "$work"
mkdir -p -- "$work"
if ! (umask 002 && TZ=Pacific/Kiritimati LC_ALL=C.UTF-8 LANG=C.UTF-8 DEB_BUILD_OPTIONS=nocheck \
      bash "$src/packaging/build-package.sh" --binary-only "$src" "$again" "$work/tree"); then
  fail "the second build fails"
  finish
fi

shopt -s nullglob
first=("$packages"/*.deb)
expect "the first build left packages in $packages" test "${#first[@]}" -ge 2
for deb in "${first[@]}"; do
  name=$(basename "$deb")
  other=$again/$name
  if [[ ! -f $other ]]; then
    fail "the second build made no $name"
  elif cmp -s "$deb" "$other"; then
    echo "same bytes: $name ($(sha256sum <"$deb" | cut -c1-16))"
  else
    fail "$name differs between the two builds"
    # Which files inside differ, to start looking.
    for tree in 1 2; do mkdir -p "$work/unpacked$tree"; done
    dpkg-deb -R "$deb" "$work/unpacked1/$name" && dpkg-deb -R "$other" "$work/unpacked2/$name"
    diff -rq "$work/unpacked1/$name" "$work/unpacked2/$name" | sed 's/^/    /' >&2
    diff <(dpkg-deb -c "$deb") <(dpkg-deb -c "$other") | head -n 20 | sed 's/^/    /' >&2
  fi
done
((FAILURES)) || rm -rf -- "$work"
finish
