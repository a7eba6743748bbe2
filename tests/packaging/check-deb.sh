#!/usr/bin/env bash
# The Debian package as `make package` builds it: its control data, its files, and a desktop entry
# that points at the launcher under /usr rather than at the staging folder.
# Usage: check-deb.sh DEB-DIR PROJECT-VERSION   (DEB-DIR as make-deb.sh leaves it)
set -uo pipefail
. "$(dirname "$0")/lib.sh"
packages=$1 version=$2

tmp=$(mktemp -d)
trap 'rm -rf -- "$tmp"' EXIT
shopt -s nullglob
debs=("$packages"/*.deb)
expect "cpack made one .deb (made: ${debs[*]})" test "${#debs[@]}" -eq 1 -a -f "${debs[0]}"
deb=${debs[0]}
expect "the file is named kelvane_${version}-1_$(dpkg --print-architecture).deb" \
  test "$(basename "$deb")" = "kelvane_${version}-1_$(dpkg --print-architecture).deb"

field() { dpkg-deb -f "$deb" "$1"; }
expect "Package is kelvane" test "$(field Package)" = kelvane
expect "Version is $version-1 (is $(field Version))" test "$(field Version)" = "$version-1"
expect "Section is games" test "$(field Section)" = games
expect "Architecture is this machine's" test "$(field Architecture)" = "$(dpkg --print-architecture)"
expect "the Maintainer has an example.org address (is $(field Maintainer))" \
  grep -qE '<[^>]+@example\.org>$' <<<"$(field Maintainer)"
expect "there is a summary and a longer description" test "$(field Description | wc -l)" -ge 3
expect "the Homepage is given" test "$(field Homepage)" = "http://www.example.org/kelvane"

depends=$(field Depends)
# Each wanted package as a whole entry of the list, with or without a version.
for p in libqt6core6 libqt6gui6 libqt6widgets6 libcanberra0 qt6-qpa-plugins fonts-liberation2 fonts-dancingscript fonts-comic-neue; do
  expect "Depends holds $p (Depends: $depends)" grep -qE "(^|, )$p( \([^)]*\))?(,|$)" <<<"$depends"
done
recommends=$(field Recommends)
for p in libcanberra-pulse sound-theme-freedesktop xdg-utils qt6-wayland; do
  expect "Recommends holds $p (Recommends: $recommends)" grep -qE "(^|, )$p(,|$)" <<<"$recommends"
done

listing=$(dpkg-deb -c "$deb")
files=$(awk '$1 !~ /^d/ { sub(/^\.\/usr\//, "", $6); print $6 }' <<<"$listing" | LC_ALL=C sort)
if [[ $files != "$(expected_files)" ]]; then
  fail "the package's files under /usr differ from the expected ones:"
  diff <(expected_files) <(printf '%s\n' "$files") | sed 's/^/    /' >&2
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

# The debug symbols, kept apart in a package of their own that the build id finds.
build_id=$(sed -n 's/^ *Build ID: *//p' <<<"$notes")
ddebs=("$packages"/*.ddeb)
expect "cpack made one debug-symbol package (made: ${ddebs[*]})" test "${#ddebs[@]}" -eq 1
if [[ ${#ddebs[@]} -eq 1 && -n $build_id ]]; then
  ddeb=${ddebs[0]}
  expect "it is kelvane-dbgsym ${version}-1" \
    test "$(dpkg-deb -f "$ddeb" Package) $(dpkg-deb -f "$ddeb" Version)" = "kelvane-dbgsym ${version}-1"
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
