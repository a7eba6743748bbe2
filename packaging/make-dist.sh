#!/usr/bin/env bash
# The release tarball, kelvane-VERSION.tar.gz, from git: the files git tracks (as they stand in the
# work tree, and new ones git does not ignore; an unpacked tarball goes whole), under one top folder, in name order, owned by root,
# with the last commit's time as every file's time, compressed without a name or time of its own.
# Two clones of one commit therefore give the same bytes. It holds the whole tree with its tests,
# so what builds and tests here builds and tests from the tarball, but for debian/: that is the
# Debian package's own part, which its source package adds to the tarball, as for any upstream.
#   make-dist.sh SOURCE-DIR OUT-DIR   prints the tarball's path
set -euo pipefail
src=$(readlink -f -- "$1")
out=$2

version=$(sed -n 's/^project(Kelvane VERSION \([0-9.]*\) .*/\1/p' "$src/CMakeLists.txt")
[[ -n $version ]] || { echo "make-dist: no version in $src/CMakeLists.txt" >&2; exit 1; }
# files: the tree's files, NUL after each. An unpacked tarball (no git) goes whole but for its
# build folders, dated by its newest file, so a tarball made from a tarball is the same again.
if git -C "$src" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  [[ -z $(git -C "$src" status --porcelain) ]] ||
    echo "make-dist: the work tree has changes that are not committed; they go into the tarball" >&2
  stamp=$(git -C "$src" log -1 --format=%ct)
  files() {
    git -C "$src" ls-files -z --cached --others --exclude-standard |
      while IFS= read -r -d '' f; do [[ -e $src/$f || -L $src/$f ]] && printf '%s\0' "$f"; done
  }
else
  files() {
    (cd "$src" && find . \( -path ./.git -o -path './build' -o -path './build-*' -o -path './obj-*' \) -prune \
      -o \( -type f -o -type l \) -printf '%P\0')
  }
  stamp=$(files | (cd "$src" && xargs -0 stat -c %Y) | sort -n | tail -n 1)
fi

mkdir -p -- "$out"
tarball=$(readlink -f -- "$out")/kelvane-$version.tar.gz
top=kelvane-$version
files | grep -zv '^debian/' | LC_ALL=C sort -z |
  tar -C "$src" --null -T - --transform "flags=r;s,^,$top/," --format=gnu \
    --mtime="@$stamp" --owner=0 --group=0 --numeric-owner --mode='u+rw,go=rX,go-w' -cf - |
  gzip -9 -n >"$tarball.new"
mv -- "$tarball.new" "$tarball"
echo "$tarball"
