#!/usr/bin/env bash
# Builds the Debian packages from debian/ in a copy of the sources, so that dpkg-buildpackage's
# results (it writes them into the folder above the sources) land in OUT-DIR and nowhere else.
#   build-package.sh [--previous] [--binary-only] SOURCE-DIR OUT-DIR [WORK-DIR]
# --previous builds the version of debian/changelog's second entry (the upgrade test installs it
# first); --binary-only leaves out the source package. JOBS sets the parallel jobs (all cores).
# WORK-DIR (default: a temporary folder) holds the copy while it builds; it goes once the build
# succeeds and stays for a look when it fails.
set -euo pipefail

previous=0 binary_only=0
while [[ ${1-} == --* ]]; do
  case $1 in
    --previous) previous=1 ;;
    --binary-only) binary_only=1 ;;
    *) echo "build-package: unknown option $1" >&2; exit 2 ;;
  esac
  shift
done
src=$(readlink -f -- "$1")
out=$2
work=${3:-}
if [[ -z $work ]]; then
  work=$(mktemp -d)
  trap 'rm -rf -- "$work"' EXIT
fi

rm -rf -- "$work"
mkdir -p -- "$work/kelvane" "$out"
out=$(readlink -f -- "$out")
# What is in version control, changed or not, and new files git does not ignore; a tree without
# git (an unpacked source package) goes whole, but for its build folders.
if git -C "$src" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$src" && git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do [[ -e $f || -L $f ]] && printf '%s\0' "$f"; done |
    tar --null -T - -cf -) | tar -xf - -C "$work/kelvane"
else
  (cd "$src" && tar --exclude='./build' --exclude='./build-*' --exclude='./obj-*' -cf - .) |
    tar -xf - -C "$work/kelvane"
fi

tree=$work/kelvane
if ((previous)); then
  # The changelog as it was one version ago: everything from its second entry on.
  awk 'seen > 1 || /^[a-z]/ && ++seen > 1' "$tree/debian/changelog" >"$tree/debian/changelog.previous"
  mv -- "$tree/debian/changelog.previous" "$tree/debian/changelog"
  binary_only=1   # an older version is packed only to be installed
fi

version=$(dpkg-parsechangelog -l "$tree/debian/changelog" -S Version)
mv -- "$tree" "$work/kelvane-$version"
tree=$work/kelvane-$version

build=(-us -uc)
((binary_only)) && build+=(-b)
export DEB_BUILD_OPTIONS="parallel=${JOBS:-$(nproc)}${DEB_BUILD_OPTIONS:+ $DEB_BUILD_OPTIONS}"
(cd "$tree" && dpkg-buildpackage "${build[@]}") >"$work/build.log" 2>&1 || {
  tail -n 60 "$work/build.log" >&2
  echo "build-package: dpkg-buildpackage failed in $tree (the log's end above)" >&2
  exit 1
}
cp -- "$work/build.log" "$out/kelvane_${version}_build.log"
shopt -s nullglob
mv -f -- "$work"/kelvane{,-dbgsym}_"$version"[_.]* "$out"/
rm -rf -- "$work"
echo "build-package: the packages of kelvane $version are in $out"
