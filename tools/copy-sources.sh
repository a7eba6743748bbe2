#!/usr/bin/env bash
# Copies the sources to build from into DEST: what is in version control, changed or not, and new
# files git does not ignore; a tree without git (an unpacked source package) goes whole, but for
# its build folders. Files keep their times, so a build folder kept beside an earlier copy
# rebuilds only what changed.
# Usage: tools/copy-sources.sh SRC DEST
set -euo pipefail
src=$1 dest=$2

mkdir -p -- "$dest"
if git -C "$src" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$src" && git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do [[ -e $f || -L $f ]] && printf '%s\0' "$f"; done |
    tar --null -T - -cf -) | tar -xf - -C "$dest"
else
  (cd "$src" && tar --exclude='./build' --exclude='./build-*' --exclude='./obj-*' -cf - .) |
    tar -xf - -C "$dest"
fi
