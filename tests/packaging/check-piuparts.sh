#!/usr/bin/env bash
# piuparts, in a minimal system of the release this machine runs, made by debootstrap from the
# Debian registry this machine uses: the package installs and purges cleanly, with what it
# upgrades cleanly from the previous version, a build of the project's history.
# That one comes from a local repository in the chroot, so piuparts's own upgrade test installs it
# with apt first, then the new package over it. The base tarball is kept in CACHE-DIR, so a second
# run skips debootstrap. Recommends stay out (piuparts's default) unless WITH_RECOMMENDS=1: in a
# minimal base they bring in dbus and systemd, and systemd's own tmpfiles (/var/lib/private,
# /var/lib/systemd/coredump, /root/.ssh) are then left after the purge, which piuparts faults.
# Usage: check-piuparts.sh DEB-DIR PREVIOUS-DEB-DIR CACHE-DIR
# Exits 77 (counted as skipped) when not root, when the registry cannot be reached, or when there
# was no history to build the previous version from (a tree unpacked from the release tarball).
set -uo pipefail
. "$(dirname "$0")/lib.sh"
packages=$1 previous=$2 cache=$3
readonly SKIPPED=77

skip() { echo "SKIP: $*"; exit "$SKIPPED"; }
((EUID == 0)) || skip "piuparts makes and enters chroots, which needs root"
DISTRIBUTION=$(. /etc/os-release && echo "${VERSION_CODENAME-}")
[[ -n $DISTRIBUTION ]] || skip "/etc/os-release names no release for this machine"
[[ -f $previous/NO-HISTORY ]] && skip "no previous version to upgrade from: $(cat "$previous/NO-HISTORY")"

mirror=$(debian_mirror "$DISTRIBUTION")
[[ -n $mirror ]] || skip "apt's sources name no Debian registry for $DISTRIBUTION"
/usr/bin/python3 - "$mirror/dists/$DISTRIBUTION/Release" <<'PY' || skip "the Debian registry in apt's sources does not answer"
import sys, urllib.request
urllib.request.urlopen(sys.argv[1], timeout=30).read(1)
PY

shopt -s nullglob
debs=("$packages"/kelvane_*.deb)
old=("$previous"/kelvane_*.deb)
expect "there is one package to test (found: ${debs[*]})" test "${#debs[@]}" -eq 1
expect "there is one previous package to upgrade from (found: ${old[*]})" test "${#old[@]}" -eq 1
((FAILURES)) && finish
new_version=$(dpkg-deb -f "${debs[0]}" Version)
old_version=$(dpkg-deb -f "${old[0]}" Version)
expect "the previous version $old_version is older than $new_version" \
  dpkg --compare-versions "$old_version" lt "$new_version"

tmp=$(mktemp -d)
trap 'rm -rf -- "$tmp"' EXIT
# The previous version as a repository apt in the chroot can install from.
repo=$tmp/previous
mkdir -p "$repo"
cp -- "${old[0]}" "$repo/"
(cd "$repo" && dpkg-scanpackages --multiversion . >Packages 2>/dev/null)

mkdir -p "$cache"
base=$cache/$DISTRIBUTION-base.tar.gz
options=(-d "$DISTRIBUTION" -m "$mirror" --keyring /usr/share/keyrings/debian-archive-keyring.gpg
         --no-check-valid-until --tmpdir "$tmp" --bindmount "$repo"
         --extra-repo "deb [trusted=yes] file://$repo ./")
[[ ${WITH_RECOMMENDS-} == 1 ]] && options+=(--install-recommends)
if [[ -s $base ]]; then
  options+=(-b "$base")
else
  options+=(-s "$base.new")
fi

piuparts "${options[@]}" "${debs[0]}" >"$tmp/piuparts.log" 2>&1
status=$?
[[ -s $base.new ]] && mv -- "$base.new" "$base"
# The whole log stays in the build folder; the verdicts, warnings and the tests' steps are printed.
cp -- "$tmp/piuparts.log" "$cache/piuparts.log"
grep -E '^[0-9hms.]+ (INFO|ERROR|WARNING|FAIL): ' "$tmp/piuparts.log" |
  grep -vE 'INFO: (Running|Starting|Copying|Setting|Ignoring|Mounting|Unmounting|Removing|Cleaning)' || true
expect "piuparts passes (exit status $status)" test "$status" -eq 0
expect "the install and purge test passed" grep -q 'PASS: Installation and purging test' "$tmp/piuparts.log"
expect "the upgrade from $old_version passed" \
  grep -q 'PASS: Installation, upgrade and purging tests' "$tmp/piuparts.log"
expect "the upgrade test installed $old_version with apt, then $new_version over it" \
  grep -qF "Unpacking kelvane ($new_version) over ($old_version)" "$tmp/piuparts.log"
((FAILURES)) && echo "the whole log: $cache/piuparts.log" >&2
finish
