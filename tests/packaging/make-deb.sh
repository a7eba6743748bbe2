#!/usr/bin/env bash
# Builds the Debian packages as `make package` does (source and binaries, the quick tests run by
# the package build), into a folder of their own for the checks that read them.
# Usage: make-deb.sh SOURCE-DIR OUT-DIR [build-package.sh options...]
set -uo pipefail
src=$1 out=$2
shift 2
rm -rf -- "$out"
umask 022
bash "$src/packaging/build-package.sh" "$@" "$src" "$out" "$out.work" 2> >(tee "$out.err" >&2)
status=$?
# The previous version comes from git history; a tree unpacked from the tarball has none, and the
# upgrade test then says so rather than failing.
if ((status == 77)); then
  mkdir -p -- "$out"
  cat -- "$out.err" >"$out/NO-HISTORY"
  status=0
fi
rm -f -- "$out.err"
exit "$status"
