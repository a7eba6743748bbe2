#!/usr/bin/env bash
# Installs the built project into a fresh prefix for the other packaging checks.
# Usage: install-tree.sh BUILD-DIR PREFIX
set -euo pipefail
build=$1 prefix=$2
# The modes then show what the install rules ask for, not the umask of whoever runs the tests.
umask 022
rm -rf -- "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
[[ -x $prefix/libexec/kelvane/kelvane ]] || { echo "nothing was installed in $prefix" >&2; exit 1; }
