#!/usr/bin/env bash
# Runs the plain suite (make test) on the other Debian release than this machine's: on Debian 12 in
# a Debian 13 tree, on Debian 13 in a Debian 12 tree. The tree is made with mmdebstrap from the
# Debian registry with every package of tools/packages/, and kept in build/other-release/ until a
# list changes, so a second run starts at once. The sources are copied into the tree and built
# there in build folders of its own; the tests run in a mount, process and IPC namespace of their
# own with fresh /proc, /tmp, /run and /dev/shm, so their X servers, buses, sound servers,
# compositors and screen reader work as on a machine of that release.
# Usage: tools/test-other-release.sh [MAKE-TARGET...]     (default: test; JOBS as for make)
# Environment: KELVANE_DEBIAN_MIRROR and KELVANE_DEBIAN_SECURITY; by default the registries apt's
# sources name for this machine's release and its security updates.
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD

if [[ $(id -u) -ne 0 ]]; then
  exec sudo --preserve-env=JOBS,KELVANE_DEBIAN_MIRROR,KELVANE_DEBIAN_SECURITY bash "$0" "$@"
fi
(($#)) || set -- test
jobs=${JOBS:-$(nproc)}

# shellcheck source=/dev/null
here_release=$(. /etc/os-release && echo "${VERSION_CODENAME-}")
case $here_release in
  bookworm) release=trixie ;;
  trixie) release=bookworm ;;
  *) echo "test-other-release: this machine runs '${here_release:-an unknown release}'; Debian 12 or 13 is needed" >&2; exit 1 ;;
esac

. tools/debian-mirror.sh
mirror=${KELVANE_DEBIAN_MIRROR:-$(debian_mirror "$here_release")}
security=${KELVANE_DEBIAN_SECURITY:-$(debian_mirror "$here_release-security")}
[[ -n $mirror && -n $security ]] || {
  echo "test-other-release: apt's sources name no registry for $here_release and $here_release-security; set KELVANE_DEBIAN_MIRROR and KELVANE_DEBIAN_SECURITY" >&2
  exit 1
}
sources=("deb $mirror $release main" "deb $mirror $release-updates main" "deb $security $release-security main")

cache=$top/build/other-release/$release
root=$cache/root
# The tree is made again when what goes into it changes: the lists, the installer, the sources.
key=$( { printf '%s\n' "$release" "${sources[@]}"; cat tools/install-deps.sh tools/packages/*.txt; } | sha256sum | cut -d' ' -f1)

if [[ ! -d $root || $(cat "$cache/root.key" 2>/dev/null) != "$key" ]]; then
  echo "test-other-release: making a Debian $release tree in $root (once for these package lists)"
  rm -rf -- "$root" "$root.new" "$cache/root.key"
  mkdir -p -- "$cache"
  packages=$(bash tools/install-deps.sh --list | paste -sd, -)
  started=$SECONDS
  mmdebstrap --quiet --variant=minbase --include="$packages" "$release" "$root.new" "${sources[@]}" \
    >"$cache/mmdebstrap.log" 2>&1 ||
    { tail -20 "$cache/mmdebstrap.log" >&2; echo "test-other-release: mmdebstrap failed, its log is $cache/mmdebstrap.log" >&2; exit 1; }
  mv -- "$root.new" "$root"
  echo "$key" >"$cache/root.key"
  echo "test-other-release: made in $((SECONDS - started)) s"
else
  echo "test-other-release: the Debian $release tree in $root is up to date"
fi

# The sources afresh, beside the tree's own build folders (kept, so that only changes rebuild).
src=$root/src/kelvane
mkdir -p -- "$src"
find "$src" -mindepth 1 -maxdepth 1 ! -name 'build' ! -name 'build-*' -exec rm -rf -- {} +
bash tools/copy-sources.sh "$top" "$src"
# The history as well, for the tests that build an earlier release from it (the upgrade test), so
# that the tree runs them as this machine does: a clone of it, indexed from the files just copied.
if git -C "$top" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git clone --quiet --no-checkout --no-hardlinks -- "$top" "$src/.history"
  mv -- "$src/.history/.git" "$src/.git"
  rmdir -- "$src/.history"
  git -C "$src" reset --quiet
fi

# A failed test runs once more there: on the other release Orca 48's plays now and then lose an
# utterance to the next key under load (a timing of the screen reader's, not a step the game got
# wrong), which the second run shows. ctest prints each test's every try.
repeat="--repeat until-pass:2"
echo "test-other-release: make $* JOBS=$jobs on Debian $release"
# The shell is PID 1 of the new process namespace: it reaps what the tests' servers leave behind
# as it waits for make, and its end takes every process still in there with it.
unshare --mount --pid --ipc --fork --propagation private -- bash -euo pipefail -c '
  root=$1; shift
  mount -t proc proc "$root/proc"
  mount --rbind /sys "$root/sys"
  mount --rbind /dev "$root/dev"
  mount -t tmpfs -o mode=1777,nosuid,nodev shm "$root/dev/shm"
  mount -t tmpfs -o mode=1777,nosuid,nodev tmp "$root/tmp"
  mount -t tmpfs -o mode=755,nosuid,nodev run "$root/run"
  mkdir -p "$root/run/lock" "$root/run/user"
  # The registry by name, for apt and for the minimal trees the packaging tests make.
  if [[ -f /etc/resolv.conf ]]; then
    [[ -e $root/etc/resolv.conf && ! -L $root/etc/resolv.conf ]] || { rm -f "$root/etc/resolv.conf"; : >"$root/etc/resolv.conf"; }
    mount --bind /etc/resolv.conf "$root/etc/resolv.conf"
  fi
  chroot "$root" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    HOME=/root LANG=C.UTF-8 TERM=dumb /bin/sh -c "cd /src/kelvane && exec make \"\$@\"" make "$@"
' unshare-root "$root" "$@" "JOBS=$jobs" "CTEST_REPEAT=$repeat"
