#!/usr/bin/env bash
# Builds the Debian packages as `make package` does (source and binaries, the quick tests run by
# the package build), into a folder of their own for the checks that read them.
# Usage: make-deb.sh SOURCE-DIR OUT-DIR [build-package.sh options...]
set -uo pipefail
src=$1 out=$2
shift 2
rm -rf -- "$out"
umask 022
exec bash "$src/packaging/build-package.sh" "$@" "$src" "$out" "$out.work"
