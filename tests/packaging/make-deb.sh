#!/usr/bin/env bash
# Builds the Debian packages as `make package` does, into a folder of their own for the checks
# that read them (check-deb.sh, check-lintian.sh).
# Usage: make-deb.sh BUILD-DIR OUT-DIR
set -uo pipefail
build=$1 out=$2

rm -rf -- "$out"
mkdir -p "$out"
# cpack first brings the whole build tree up to date with make, one job at a time unless told.
export MAKEFLAGS=${MAKEFLAGS:--j$(nproc)}
umask 022   # the packed modes then come from the install rules alone
if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1; then
  cat "$out/cpack.log" >&2
  echo "FAIL: cpack builds the package" >&2
  exit 1
fi
# Only the packages stay; cpack's staging trees would be found by the checks' globs.
rm -rf -- "$out/_CPack_Packages"
