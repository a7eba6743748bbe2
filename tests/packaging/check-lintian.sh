#!/usr/bin/env bash
# Debian's own package checker finds nothing to fault in the game's package or its debug symbols:
# any error or warning fails. Only tags that cannot apply to a package built outside Debian's
# archive are let through, each with its reason; lintian's remarks below warnings are printed.
# Usage: check-lintian.sh DEB-DIR   (DEB-DIR as make-deb.sh leaves it)
set -uo pipefail
. "$(dirname "$0")/lib.sh"
packages=$1

# initial-upload-closes-no-bugs: a first upload to Debian closes its "intent to package" bug; this
# package is built by cpack for players, never uploaded to the archive, so there is no such bug.
readonly NOT_FOR_US=initial-upload-closes-no-bugs

shopt -s nullglob
files=("$packages"/*.deb "$packages"/*.ddeb)
expect "there are packages to check in $packages" test "${#files[@]}" -ge 2
((${#files[@]})) || finish

# lintian says so when it runs as root, as the CI does; nothing to do with the package.
output=$(lintian --display-info --display-experimental --pedantic --suppress-tags "$NOT_FOR_US" \
  --fail-on error,warning "${files[@]}" 2> >(grep -v 'running with root privileges' >&2))
status=$?
printf '%s\n' "$output"
faults=$(grep -E '^[EW]: ' <<<"$output")
expect "lintian reports no error and no warning:
$faults" test -z "$faults"
expect "lintian succeeds (exit status $status)" test "$status" -eq 0

finish
