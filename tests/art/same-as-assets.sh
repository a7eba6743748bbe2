#!/usr/bin/env bash
# The pictures stay reproducible: the generator, run into an empty folder, writes exactly the files
# in assets/, each the same byte for byte. Antialiased icon edges may come out one step of 255 apart
# on another processor (the maths library and Qt's painter pick their routines by processor), so a
# PNG that differs only by that much in any channel of any pixel still counts as the same picture.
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
# Counts the pixels of two pictures that differ by more than one step in a channel.
pixels_apart() { compare -metric AE -fuzz 0.5% "$1" "$2" null: 2>&1 >/dev/null; }
while IFS= read -r f; do
  [[ -f $out/$f ]] || continue
  compared=$((compared + 1))
  if cmp -s "$assets/$f" "$out/$f"; then
    continue
  fi
  if [[ $f == *.png ]] && [[ $(pixels_apart "$assets/$f" "$out/$f") == 0 ]]; then
    echo "note: $f differs from assets/$f only by rounding of its edges"
  else
    echo "FAIL: $f comes out different from assets/$f" >&2
    status=1
  fi
done < <(listing "$assets")
((status == 0)) && echo "all $compared pictures come out as in assets/"
exit "$status"
