#!/usr/bin/env bash
# The Debian packages as `make package` builds them from debian/: the control data (the packages
# the game loads resolved by dpkg to what Depends names, Build-Depends with nothing one entry
# brings already), the files, the desktop entry pointing at the launcher under /usr, and the
# automatic debug-symbol package.
# Usage: check-deb.sh DEB-DIR SOURCE-DIR   (DEB-DIR as make-deb.sh leaves it)
set -uo pipefail
. "$(dirname "$0")/lib.sh"
packages=$1 src=$2

tmp=$(mktemp -d)
trap 'rm -rf -- "$tmp"' EXIT
version=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)
upstream=${version%-*}
arch=$(dpkg --print-architecture)
deb=$packages/kelvane_${version}_${arch}.deb
ddeb=$packages/kelvane-dbgsym_${version}_${arch}.deb
expect "the package of debian/changelog's version is there: $deb" test -f "$deb"
expect "and its debug symbols: $ddeb" test -f "$ddeb"
for f in "kelvane_${version}.dsc" "kelvane_${upstream}.orig.tar.gz" "kelvane_${version}.debian.tar.xz" \
         "kelvane_${version}_${arch}.changes" \
         "kelvane_${version}_${arch}.buildinfo"; do
  expect "the source package and the build's records are there too: $f" test -f "$packages/$f"
done
[[ -f $deb ]] || finish

names_in() { tr ',' '\n' <<<"$1" | sed 's/[[(<].*//; s/^ *//; s/ *$//' | grep -v '^$' | LC_ALL=C sort -u; }
field() { dpkg-deb -f "$deb" "$1"; }
expect "Package is kelvane" test "$(field Package)" = kelvane
expect "Version is $version (is $(field Version))" test "$(field Version)" = "$version"
expect "Section is games" test "$(field Section)" = games
expect "Architecture is this machine's" test "$(field Architecture)" = "$(dpkg --print-architecture)"
expect "the Maintainer has an example.org address (is $(field Maintainer))" \
  grep -qE '<[^>]+@example\.org>$' <<<"$(field Maintainer)"
expect "there is a summary and a longer description" test "$(field Description | wc -l)" -ge 3
expect "the Homepage is given" test "$(field Homepage)" = "https://www.example.org/kelvane"

expect "the source package is made from the release tarball, not native" \
  grep -qx 'Format: 3.0 (quilt)' "$packages/kelvane_${version}.dsc"
expect "the orig tarball is the one make dist makes" \
  cmp -s "$packages/kelvane_${upstream}.orig.tar.gz" "$(bash "$src/packaging/make-dist.sh" "$src" "$tmp/dist" 2>/dev/null)"

# depends_on PACKAGE: one entry of Depends is PACKAGE or a name PACKAGE provides, as dpkg resolves it.
depends=$(field Depends)
depends_on() {
  local names
  names=$( { echo "$1"; dpkg-query -W -f '${Provides}' "$1" 2>/dev/null | tr ',' '\n'; } |
    sed 's/[[(].*//; s/:.*//; s/^ *//; s/ *$//' | grep -v '^$')
  grep -qxFf <(printf '%s\n' "$names") <(tr ',|' '\n\n' <<<"$depends" | sed 's/[[(].*//; s/:.*//; s/^ *//; s/ *$//')
}
# owner FILE: the installed package that holds FILE, by any of its names (where /lib is a link to
# /usr/lib, dpkg may know a file by either).
owner() {
  local real name
  real=$(readlink -f -- "$1")
  for name in "$1" "$real" "/usr${1#/usr}" "${real#/usr}"; do
    dpkg -S "$name" 2>/dev/null | grep -v '^diversion' | head -n 1 | cut -d: -f1 | cut -d, -f1 | grep . && return
  done
}
root=$tmp/root
mkdir -p "$root"
dpkg-deb -x "$deb" "$root"
# The libraries the game links against, where the loader finds them, and what it loads at run
# time where dpkg-shlibdeps cannot see it: the X11 platform plugin, the sound library, the icon
# theme's index.
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
needed=$(readelf -d "$root/usr/$GAME" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p')
loaded=$(ldd "$root/usr/$GAME" | awk -v needed="$needed" '
  BEGIN { split(needed, n, "\n"); for (i in n) want[n[i]] = 1 }
  $2 == "=>" && ($1 in want) && $3 ~ /^\// { print $3 }')
expect "the loader finds every library the game names ($(wc -w <<<"$needed") of them)" \
  test "$(wc -w <<<"$loaded")" -eq "$(wc -w <<<"$needed")"
for file in $loaded /usr/lib/"$multiarch"/qt6/plugins/platforms/libqxcb.so /usr/lib/"$multiarch"/libcanberra.so.0 \
            /usr/share/icons/hicolor/index.theme; do
  holder=$(owner "$file")
  if [[ -z $holder ]]; then
    fail "no installed package holds $file, to check Depends against"
  else
    expect "Depends names $holder, which holds $file (Depends: $depends)" depends_on "$holder"
  fi
done
for p in fonts-liberation2 fonts-dancingscript fonts-comic-neue; do
  expect "Depends names the font package $p (Depends: $depends)" depends_on "$p"
done
recommends=$(field Recommends)
for p in sound-theme-freedesktop xdg-utils qt6-wayland; do
  expect "Recommends holds $p (Recommends: $recommends)" grep -qE "(^|, )$p(,|$)" <<<"$recommends"
done
# A desktop with a sound server has libcanberra's plug-in for it; recommended, it would bring a
# sound server into a system that chose none.
for p in libcanberra-pulse pulseaudio pipewire-pulse; do
  expect "Recommends brings no sound server ($p) (Recommends: $recommends)" \
    bash -c '! grep -qE "(^|, )$1(,|$)" <<<"$2"' _ "$p" "$recommends"
done

# Build-Depends: what the build uses, strace for the tests alone, pkgconf rather than the old
# pkg-config, and no entry that another one depends on already. An entry for the tests alone
# (<!nocheck>) brings nothing to a build without them, so what it depends on stays listed.
dsc=$packages/kelvane_${version}.dsc
build_depends=$(sed -n 's/^Build-Depends: //p' "$dsc")
expect "Build-Depends holds strace for the tests alone: $build_depends" grep -qF 'strace <!nocheck>' <<<"$build_depends"
expect "Build-Depends holds pkgconf, not pkg-config: $build_depends" \
  bash -c 'grep -qE "(^|, )pkgconf(,|$)" <<<"$1" && ! grep -qE "(^|, )pkg-config" <<<"$1"' _ "$build_depends"
entries=$(names_in "$build_depends")
every_build=$(names_in "$(tr ',' '\n' <<<"$build_depends" | grep -v '<!nocheck>' | paste -sd,)")
for a in $every_build; do
  brought=$(apt-cache depends --no-recommends --no-suggests --no-conflicts --no-breaks --no-replaces \
              --no-enhances "$a" 2>/dev/null | sed -n 's/^ *|\?Depends: //p')
  for b in $entries; do
    [[ $a == "$b" ]] && continue
    expect "Build-Depends lists $b, which $a brings already" bash -c '! grep -qxF "$1" <<<"$2"' _ "$b" "$brought"
  done
done

listing=$(dpkg-deb -c "$deb")
files=$(awk '$1 !~ /^d/ { sub(/^\.\/usr\//, "", $6); print $6 }' <<<"$listing" | LC_ALL=C sort)
# Debian's documentation folder holds the copyright and the Debian changelog.
packed_files() { { expected_files; echo share/doc/kelvane/changelog.Debian.gz; echo share/doc/kelvane/copyright; } | LC_ALL=C sort; }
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

entry=$root/usr/share/applications/$APP_ID.desktop
expect "the packed desktop entry runs /usr/$LAUNCHER (runs: $(exec_program "$entry"))" \
  test "$(exec_program "$entry")" = "/usr/$LAUNCHER"
out=$(desktop-file-validate "$entry" 2>&1)
expect "the packed desktop entry is valid: $out" test -z "$out"
expect "the launcher finds the game at /usr/$GAME" grep -qF '$here/../libexec/kelvane/kelvane' "$root/usr/$LAUNCHER"
dynamic=$(readelf -d "$root/usr/$GAME")
expect "the packed game has no run path" bash -c '! grep -qE "RPATH|RUNPATH" <<<"$1"' _ "$dynamic"
expect "the packed game is stripped" bash -c '! readelf -S "$1" | grep -q "\.debug_info"' _ "$root/usr/$GAME"
notes=$(readelf -n "$root/usr/$GAME")
expect "the packed game is built with full RELRO" bash -c 'readelf -lW "$1" 2>/dev/null | grep -q GNU_RELRO && readelf -d "$1" | grep -qE "FLAGS.*\bNOW\b"' _ "$root/usr/$GAME"

expect "the copyright file is debian/copyright" cmp -s "$root/usr/share/doc/kelvane/copyright" "$src/debian/copyright"
expect "the changelog is debian/changelog" cmp -s <(zcat "$root/usr/share/doc/kelvane/changelog.Debian.gz") "$src/debian/changelog"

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
