#!/usr/bin/env bash
# Builds the Debian packages from debian/ as a sponsor would: the release tarball that `make dist`
# makes becomes kelvane_VERSION.orig.tar.gz, is unpacked beside it with debian/ added, and
# dpkg-buildpackage builds the 3.0 (quilt) source package and the binary packages there, so its
# results (it writes them into the folder above the sources) land in OUT-DIR and nowhere else.
#   build-package.sh [--previous] [--binary-only] SOURCE-DIR OUT-DIR [WORK-DIR]
# --previous builds the package of debian/changelog's second entry from the project's history: the
# last commit before the current version came in, with that commit's own build script (the
# upgrade test installs it first); it exits 77 where there is no history to build it from.
# --binary-only leaves out the source package. JOBS sets the parallel jobs (all cores).
# WORK-DIR (default: a temporary folder) holds the sources while they build; it goes once the
# build succeeds and stays for a look when it fails.
set -euo pipefail
readonly NO_HISTORY=77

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
here=$(dirname "$(readlink -f -- "$0")")
if [[ -z $work ]]; then
  work=$(mktemp -d)
  trap 'rm -rf -- "$work"' EXIT
fi
rm -rf -- "$work"
mkdir -p -- "$work" "$out"
out=$(readlink -f -- "$out")
work=$(readlink -f -- "$work")

version_of() { dpkg-parsechangelog -l- -S Version; }

if ((previous)); then
  # The commit whose debian/changelog last named the previous version, on the first-parent line
  # (the main line, merges and all), then the newest commit before the next version came in.
  wanted=$(sed -n '/^[a-z]/p' "$src/debian/changelog" | sed -n '2s/.*(\(.*\)).*/\1/p')
  git -C "$src" rev-parse --verify -q HEAD >/dev/null 2>&1 ||
    { echo "build-package: no git history in $src to build $wanted from" >&2; exit "$NO_HISTORY"; }
  last=
  newer=
  for commit in $(git -C "$src" log --first-parent --format=%H -- debian/changelog); do
    if [[ $(git -C "$src" show "$commit:debian/changelog" | version_of) == "$wanted" ]]; then
      last=${newer:+$newer^}
      last=${last:-HEAD}
      break
    fi
    newer=$commit
  done
  [[ -n $last ]] || { echo "build-package: no commit in the history has version $wanted" >&2; exit "$NO_HISTORY"; }
  commit=$(git -C "$src" rev-parse "$last")
  echo "build-package: kelvane $wanted is commit $commit"
  mkdir -p -- "$work/previous"
  git -C "$src" archive "$commit" | tar -xf - -C "$work/previous"
  # That script copies what git holds when it runs inside a git tree; this copy is in none.
  GIT_CEILING_DIRECTORIES=$work bash "$work/previous/packaging/build-package.sh" --binary-only \
    "$work/previous" "$out" "$work/build"
  rm -rf -- "$work"
  exit 0
fi

version=$(version_of <"$src/debian/changelog")
upstream=${version%-*}
tarball=$(bash "$here/make-dist.sh" "$src" "$work")
[[ $(basename "$tarball") == "kelvane-$upstream.tar.gz" ]] ||
  { echo "build-package: debian/changelog's upstream version $upstream is not the tarball's: $tarball" >&2; exit 1; }
mv -- "$tarball" "$work/kelvane_$upstream.orig.tar.gz"
tar -xzf "$work/kelvane_$upstream.orig.tar.gz" -C "$work"
tree=$work/kelvane-$upstream
cp -R -- "$src/debian" "$tree/debian"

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
mv -f -- "$work"/kelvane{,-dbgsym}_"$version"[_.]* "$work/kelvane_$upstream.orig.tar.gz" "$out"/
rm -rf -- "$work"
echo "build-package: the packages of kelvane $version are in $out"
