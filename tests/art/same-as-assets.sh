#!/usr/bin/env bash
# The pictures stay reproducible: the generator, run into an empty folder, writes exactly the files
# in assets/, each the same byte for byte.
# Usage: same-as-assets.sh GENERATOR ASSETS-DIR
set -uo pipefail
generator=$1 assets=$2

out=$(mktemp -d)
trap 'rm -rf -- "$out"' EXIT

if ! QT_QPA_PLATFORM=offscreen "$generator" "$out"; then
  echo "FAIL: the generator failed" >&2
  exit 1
fi

listing() { (cd "$1" && find . -type f -printf '%P\n' | LC_ALL=C sort); }
status=0
if [[ $(listing "$out") != "$(listing "$assets")" ]]; then
  echo "FAIL: the generator writes other files than assets/ holds (< assets, > generated):" >&2
  diff <(listing "$assets") <(listing "$out") | sed 's/^/    /' >&2
  status=1
fi
compared=0
while IFS= read -r f; do
  [[ -f $out/$f ]] || continue
  compared=$((compared + 1))
  if ! cmp -s "$assets/$f" "$out/$f"; then
    echo "FAIL: $f comes out different from assets/$f" >&2
    status=1
  fi
done < <(listing "$assets")
((status == 0)) && echo "all $compared pictures come out byte for byte as in assets/"
exit "$status"
