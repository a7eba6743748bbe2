#!/usr/bin/env bash
# Installs the Debian packages of the lists named on the command line: each LIST is
# tools/packages/LIST.txt (one or more names a line, '#' starts a comment), and a LIST may be a
# pattern, such as '*-tests' for every test list. With no LIST, every list. Quick when everything
# is there already. With --list, prints the package names one a line and installs nothing (for a
# Debian tree made elsewhere, tools/test-other-release.sh).
# Every list names each package as Debian 12 and Debian 13 both call it, so one list serves both
# releases; the other-release leg of CI installs every list there and fails on a name one lacks.
# Usage: tools/install-deps.sh [--list] [LIST...]     e.g. tools/install-deps.sh build packaging '*-tests'
set -euo pipefail
cd "$(dirname "$0")/packages"

list_only=0
if [[ ${1-} == --list ]]; then
  list_only=1
  shift
fi

(($#)) || set -- '*'
files=()
for list in "$@"; do
  matched=0
  for f in $list.txt; do
    [[ -f $f ]] || continue
    files+=("$f")
    matched=1
  done
  if ((!matched)); then
    echo "install-deps: no package list tools/packages/$list.txt" >&2
    exit 1
  fi
done

mapfile -t packages < <(cat "${files[@]}" | sed 's/#.*//' | tr -s ' \t' '\n' | grep -v '^$' | sort -u)

if ((list_only)); then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
"${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
