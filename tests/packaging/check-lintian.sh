#!/usr/bin/env bash
# Debian's own package checker, at its most pedantic, finds nothing to fault in the source
# package, the game's package or its debug symbols: any error or warning fails, except the few
# debian/source/lintian-overrides lets through, each with its reason there. Everything lintian
# says is printed, the overridden tags too.
# Usage: check-lintian.sh DEB-DIR   (DEB-DIR as make-deb.sh leaves it)
set -uo pipefail
. "$(dirname "$0")/lib.sh"
packages=$1

shopt -s nullglob
changes=("$packages"/kelvane_*.changes)
expect "there is one .changes file to check in $packages" test "${#changes[@]}" -eq 1
((${#changes[@]} == 1)) || finish
# The .changes names the source package, both binary packages and the build's record.
listed=$(sed -n '/^Files:/,/^[A-Z]/p' "${changes[0]}")
for pattern in '\.dsc$' '^.* kelvane_[^ ]*\.deb$' 'kelvane-dbgsym_[^ ]*\.deb$'; do
  expect "the .changes lists a file matching $pattern" grep -qE "$pattern" <<<"$listed"
done

# lintian says so when it runs as root, as the CI does; nothing to do with the package. Its exit
# status counts the overridden tags it shows as faults, so the verdict comes from the tags it
# prints, where an overridden tag is an O:.
output=$(lintian --display-info --display-experimental --pedantic --show-overrides \
  --fail-on none "${changes[0]}" 2> >(grep -v 'running with root privileges' >&2))
status=$?
printf '%s\n' "$output"
# A lintian older than the Debian policy the package follows (Debian 12's knows 4.6.2) says only
# that it is old itself; the Standards-Version is the one of the newest lintian.
ours=$(sed -n 's/^Standards-Version: *//p' "$(dirname "${changes[0]}")"/kelvane_*.dsc)
faults=$(grep -E '^[EW]: ' <<<"$output" | grep -vF "newer-standards-version $ours (current is ")
expect "lintian reports no error and no warning:
$faults" test -z "$faults"
expect "lintian ran through (exit status $status)" test "$status" -eq 0

finish
