#!/usr/bin/env bash
# What a Debian sponsor runs before an upload, for one release, each step in a clean system made
# from the Debian registry (mmdebstrap's buildd variant, kept in OUT-DIR/chroots): the source
# package from `make dist`'s tarball and debian/; sbuild in unshare mode, from Build-Depends alone,
# with the unit and gui tests; lintian (pedantic) of that release, inside that release; blhc on
# the build log; the autopkgtest on the built package in another clean system. Too slow for
# `make test` (about ten minutes a release on six cores); `make package-check` runs it for the
# release this machine runs and the other one. Needs root (unshare) and sbuild, mmdebstrap,
# autopkgtest, blhc (tools/packages/packaging.txt).
# Usage: check-like-debian.sh RELEASE OUT-DIR    JOBS sets the build's parallel jobs.
set -euo pipefail
release=$1
mkdir -p -- "$2"
out=$(readlink -f -- "$2")
src=$(readlink -f -- "$(dirname "$0")/..")
jobs=${JOBS:-$(nproc)}

# sbuild's unshare mode maps the builder's users onto a range of ids of the one who runs it, which
# /etc/subuid and /etc/subgid hold; root has none until it is given one.
readonly SUBID_RANGE=1000000:65536
for f in /etc/subuid /etc/subgid; do
  if ! grep -q "^$(id -un):" "$f" 2>/dev/null; then
    echo "$(id -un):$SUBID_RANGE" >>"$f"
    echo "check-like-debian: gave $(id -un) the ids $SUBID_RANGE in $f, for sbuild's unshare mode"
  fi
done

chroots=$out/chroots
tarball=$chroots/$release-buildd.tar
mkdir -p -- "$chroots"
if [[ ! -s $tarball ]]; then
  echo "== a buildd system of $release, made by mmdebstrap"
  mmdebstrap --quiet --variant=buildd --format=tar "$release" "$tarball.part"
  mv -- "$tarball.part" "$tarball"
fi

here=$out/$release
rm -rf -- "$here"
mkdir -p -- "$here/source"
version=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)
upstream=${version%-*}
echo "== the source package of kelvane $version, from make dist's tarball"
tar=$(bash "$src/packaging/make-dist.sh" "$src" "$here/source")
mv -- "$tar" "$here/source/kelvane_$upstream.orig.tar.gz"
tar -xzf "$here/source/kelvane_$upstream.orig.tar.gz" -C "$here/source"
cp -R -- "$src/debian" "$here/source/kelvane-$upstream/debian"
(cd "$here/source/kelvane-$upstream" && dpkg-source -b . >/dev/null)
dsc=$here/source/kelvane_$version.dsc
sha256sum "$here/source/kelvane_$upstream.orig.tar.gz"

# The package is meant for unstable (the changelog's distribution); it is built against $release.
echo "== sbuild on $release"
status=0
(cd "$here" && sbuild --chroot-mode=unshare --chroot="$tarball" --dist=unstable --arch-all --source \
   --no-run-piuparts --no-run-autopkgtest --run-lintian \
   --lintian-opts="--pedantic --display-info --display-experimental --show-overrides" \
   --jobs="$jobs" "$dsc" >/dev/null 2>&1) || status=$?
log=$(readlink -f "$here"/kelvane_"$version"_amd64.build)
grep -E '^Status: |^[0-9]+% tests passed|Test +#.*(Skipped|Not Run|Failed)' "$log" || true
echo "-- lintian, as sbuild ran it in $release:"
sed -n '/^Running lintian/,/^[A-Z]: Lintian run was/p' "$log" | grep -E '^[A-Z]: ' | grep -v 'Lintian run was'  || echo "(nothing)"
((status == 0)) || { echo "sbuild failed; its log: $log" >&2; exit 1; }

echo "== blhc"
# CMake 3.31 asks the compiler for its predefined macros (-dM -E, for moc) without the build's
# flags; that line preprocesses CMake's own probe and compiles nothing of the game.
blhc --all --debian --ignore-line '.* -dM -E -c /usr/share/cmake-[0-9.]*/Modules/CMakeCXXCompilerABI\.cpp .*' "$log" &&
  echo "blhc: nothing to report"

echo "== autopkgtest in a clean $release"
# The buildd system keeps no package lists; the test's dependencies come from the registry.
autopkgtest --setup-commands='apt-get update' "$here"/kelvane_"$version"_*.deb "$dsc" -- unshare --tarball "$tarball" 2>&1 |
  tee "$here/autopkgtest.log" | sed -n '/@@@@@@@@@@@@@@@@@@@@ summary/,$p'
