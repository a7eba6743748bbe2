#!/usr/bin/env bash
# Installs the Debian packages of the lists named on the command line: each LIST is
# tools/packages/LIST.txt (one or more names a line, '#' starts a comment), and a LIST may be a
# pattern, such as '*-tests' for every test list. With no LIST, every list. Quick when everything
# is there already.
# Usage: tools/install-deps.sh [LIST...]     e.g. tools/install-deps.sh build packaging '*-tests'
set -euo pipefail
cd "$(dirname "$0")/packages"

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
