#!/usr/bin/env bash
# The man page: renders with man and groff without a warning, indexes for whatis, and names the
# results file and where menu games keep it.
# Usage: check-manpage.sh PREFIX PROJECT-VERSION
set -uo pipefail
. "$(dirname "$0")/lib.sh"
prefix=$1 version=$2
page=$prefix/share/man/man6/kelvane.6.gz

# gzip -9n is what Debian asks of a man page: best compression, no name or time stamp inside.
expect "the page is compressed as gzip -9n compresses it" cmp -s "$page" <(zcat "$page" | gzip -9 -n -c)
warnings=$(zcat "$page" | groff -man -Tutf8 -ww -z 2>&1)
expect "groff finds nothing to warn about: $warnings" test -z "$warnings"

text=$(MANWIDTH=80 man -l "$page" 2>&1 | col -b)
expect "man -l renders it" test -n "$text"
for heading in NAME SYNOPSIS DESCRIPTION MENUS FILES; do
  expect "it has a $heading section" grep -q "^$heading\$" <<<"$text"
done
expect "the header is section 6 of kelvane" grep -q '^KELVANE(6)' <<<"$text"
expect "the footer carries the version $version" grep -q "Kelvane $version" <<<"$text"
expect "FILES names KelvaneResults.txt" \
  grep -q KelvaneResults.txt <<<"$(sed -n '/^FILES$/,/^[A-Z]/p' <<<"$text")"
expect "it tells where menu games keep it" grep -qF '.local/share}/kelvane' <<<"$text"
expect "FILES names the program in /usr/games" \
  grep -q /usr/games/kelvane <<<"$(sed -n '/^FILES$/,/^[A-Z]/p' <<<"$text")"
for item in "New game" "High scores" "EXIT" "You current skill" "Clear Results" "Rules" "ABOUT GAME"; do
  expect "the menu item $item is described" grep -qF "$item" <<<"$text"
done
expect "no placeholder is left" bash -c '! zgrep -q "@[A-Z_]*@" "$1"' _ "$page"

whatis=$(lexgrog "$page" 2>&1)
expect "whatis gets a name line (lexgrog says: $whatis)" grep -qF 'kelvane - fill' <<<"$whatis"

finish
