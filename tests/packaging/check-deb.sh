#!/usr/bin/env bash
# The Debian packages as `make package` builds them from debian/: the control data (its lists in
# step with the project's package lists), the files, the desktop entry pointing at the launcher
# under /usr, and the automatic debug-symbol package.
# Usage: check-deb.sh DEB-DIR SOURCE-DIR   (DEB-DIR as make-deb.sh leaves it)
set -uo pipefail
. "$(dirname "$0")/lib.sh"
packages=$1 src=$2

tmp=$(mktemp -d)
trap 'rm -rf -- "$tmp"' EXIT
version=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)
arch=$(dpkg --print-architecture)
deb=$packages/kelvane_${version}_${arch}.deb
ddeb=$packages/kelvane-dbgsym_${version}_${arch}.deb
expect "the package of debian/changelog's version is there: $deb" test -f "$deb"
expect "and its debug symbols: $ddeb" test -f "$ddeb"
for f in "kelvane_${version}.dsc" "kelvane_${version}.tar.xz" "kelvane_${version}_${arch}.changes" \
         "kelvane_${version}_${arch}.buildinfo"; do
  expect "the source package and the build's records are there too: $f" test -f "$packages/$f"
done
[[ -f $deb ]] || finish

# list_of FILE: the package names of a list in tools/packages (or of a control field), sorted.
list_of() { sed 's/#.*//' "$1" | tr -s ' \t,' '\n\n\n' | sed 's/(.*//' | grep -v '^$' | LC_ALL=C sort -u; }
names_in() { tr ',' '\n' <<<"$1" | sed 's/[[(].*//; s/^ *//; s/ *$//' | grep -v '^$' | LC_ALL=C sort -u; }
field() { dpkg-deb -f "$deb" "$1"; }
expect "Package is kelvane" test "$(field Package)" = kelvane
expect "Version is $version (is $(field Version))" test "$(field Version)" = "$version"
expect "Section is games" test "$(field Section)" = games
expect "Architecture is this machine's" test "$(field Architecture)" = "$(dpkg --print-architecture)"
expect "the Maintainer has an example.org address (is $(field Maintainer))" \
  grep -qE '<[^>]+@example\.org>$' <<<"$(field Maintainer)"
expect "there is a summary and a longer description" test "$(field Description | wc -l)" -ge 3
expect "the Homepage is given" test "$(field Homepage)" = "http://www.example.org/kelvane"

depends=$(field Depends)
# Each wanted package as a whole entry of the list, with or without a version.
for p in libqt6core6 libqt6gui6 libqt6widgets6 libcanberra0 qt6-qpa-plugins fonts-liberation2 fonts-dancingscript fonts-comic-neue hicolor-icon-theme; do
  expect "Depends holds $p (Depends: $depends)" grep -qE "(^|, )$p( \([^)]*\))?(,|$)" <<<"$depends"
done
recommends=$(field Recommends)
for p in libcanberra-pulse sound-theme-freedesktop xdg-utils qt6-wayland; do
  expect "Recommends holds $p (Recommends: $recommends)" grep -qE "(^|, )$p(,|$)" <<<"$recommends"
done
expect "Recommends is tools/packages/runtime.txt: $recommends" \
  test "$(names_in "$recommends")" = "$(list_of "$src/tools/packages/runtime.txt")"
# The source package builds with what tools/packages/build.txt installs for `make run`, and
# debhelper; build-essential is taken for granted by Debian's builders.
dsc=$packages/kelvane_${version}.dsc
build_depends=$(sed -n 's/^Build-Depends: //p' "$dsc")
expect "Build-Depends is tools/packages/build.txt and debhelper-compat: $build_depends" \
  test "$(names_in "$build_depends")" = "$( (list_of "$src/tools/packages/build.txt" | grep -vx build-essential; echo debhelper-compat) | LC_ALL=C sort)"

listing=$(dpkg-deb -c "$deb")
files=$(awk '$1 !~ /^d/ { sub(/^\.\/usr\//, "", $6); print $6 }' <<<"$listing" | LC_ALL=C sort)
# Debian's documentation folder holds the copyright and, for a native package, changelog.gz.
packed_files() { { expected_files; echo share/doc/kelvane/changelog.gz; echo share/doc/kelvane/copyright; } | LC_ALL=C sort; }
if [[ $files != "$(packed_files)" ]]; then
  fail "the package's files under /usr differ from the expected ones:"
  diff <(packed_files) <(printf '%s\n' "$files") | sed 's/^/    /' >&2
fi
expect "everything in it belongs to root" test -z "$(awk '$2 != "root/root"' <<<"$listing")"
odd_modes=$(awk '$1 !~ /^(drwxr-xr-x|-rw-r--r--|-rwxr-xr-x)$/ { print $1, $6 }' <<<"$listing")
expect "every entry is 755 or 644 (not: $odd_modes)" test -z "$odd_modes"
for f in "$GAME" "$LAUNCHER"; do
  expect "/usr/$f is 755" grep -qE "^-rwxr-xr-x .* \./usr/$f\$" <<<"$listing"
done

root=$tmp/root
mkdir -p "$root"
dpkg-deb -x "$deb" "$root"
entry=$root/usr/share/applications/$APP_ID.desktop
expect "the packed desktop entry runs /usr/$LAUNCHER (runs: $(exec_program "$entry"))" \
  test "$(exec_program "$entry")" = "/usr/$LAUNCHER"
out=$(desktop-file-validate "$entry" 2>&1)
expect "the packed desktop entry is valid: $out" test -z "$out"
expect "the launcher finds the game at /usr/games" grep -qF '$here/../../games/kelvane' "$root/usr/$LAUNCHER"
dynamic=$(readelf -d "$root/usr/$GAME")
expect "the packed game has no run path" bash -c '! grep -qE "RPATH|RUNPATH" <<<"$1"' _ "$dynamic"
expect "the packed game is stripped" bash -c '! readelf -S "$1" | grep -q "\.debug_info"' _ "$root/usr/$GAME"
notes=$(readelf -n "$root/usr/$GAME")
expect "the packed game is built with full RELRO" bash -c 'readelf -lW "$1" 2>/dev/null | grep -q GNU_RELRO && readelf -d "$1" | grep -qE "FLAGS.*\bNOW\b"' _ "$root/usr/$GAME"

expect "the copyright file is debian/copyright" cmp -s "$root/usr/share/doc/kelvane/copyright" "$src/debian/copyright"
expect "the changelog is debian/changelog" cmp -s <(zcat "$root/usr/share/doc/kelvane/changelog.gz") "$src/debian/changelog"

# The debug symbols, kept apart in a package of their own that the build id finds.
build_id=$(sed -n 's/^ *Build ID: *//p' <<<"$notes")
if [[ -f $ddeb && -n $build_id ]]; then
  expect "it is kelvane-dbgsym ${version}" \
    test "$(dpkg-deb -f "$ddeb" Package) $(dpkg-deb -f "$ddeb" Version)" = "kelvane-dbgsym ${version}"
  expect "it goes with this very kelvane" \
    test "$(dpkg-deb -f "$ddeb" Depends)" = "kelvane (= ${version})"
  symbols=$tmp/dbgsym
  mkdir -p "$symbols"
  dpkg-deb -x "$ddeb" "$symbols"
  debug_file=$symbols/usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug
  expect "it holds the symbols of the packed game's build id $build_id" \
    bash -c 'readelf -S "$1" 2>/dev/null | grep -q "\.debug_info"' _ "$debug_file"
  expect "its md5sums name the files inside it" \
    bash -c 'cd "$1" && dpkg-deb --ctrl-tarfile "$2" | tar -xO ./md5sums | md5sum --quiet -c' _ "$symbols" "$ddeb"
fi

finish
