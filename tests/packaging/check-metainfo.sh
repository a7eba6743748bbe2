#!/usr/bin/env bash
# The AppStream metainfo: valid offline, alone and together with the desktop entry and icons it
# names, and in step with the project version, its releases and the screenshot it names.
# Usage: check-metainfo.sh PREFIX PROJECT-VERSION SOURCE-DIR
set -uo pipefail
. "$(dirname "$0")/lib.sh"
prefix=$1 version=$2 src=$3
meta=$prefix/share/metainfo/$APP_ID.metainfo.xml

out=$(appstreamcli validate --no-net "$meta" 2>&1)
rc=$?
expect "appstreamcli validate --no-net passes:
$out" test "$rc" -eq 0
# Pedantic, every note is a fault but one: AppStream before 1.0 does not know <developer>, the tag
# 1.0 brought in for <developer_name>, and notes it as unknown (an info) while reading past it.
out=$(appstreamcli validate --pedantic --no-net "$meta" 2>&1)
notes=$(grep -E '^ *[EWIP]: ' <<<"$out")
appstream=$(appstreamcli --version | sed -n 's/^AppStream version: //p')
if [[ $(printf '%s\n' "$appstream" 1.0 | sort -V | head -n 1) != 1.0 ]]; then
  notes=$(grep -vE '^ *I: [^ ]+:[0-9]+: unknown-tag developer$' <<<"$notes")
fi
expect "appstreamcli $appstream validate --pedantic --no-net notes nothing:
$out" test -z "$notes"
out=$(appstreamcli validate-tree --no-net "$prefix" 2>&1)
rc=$?
expect "appstreamcli validate-tree --no-net passes on the install tree:
$out" test "$rc" -eq 0

# One value of the first element with this name (the file keeps each on one line).
element() { sed -n "s|.*<$1[^>]*>\([^<]*\)</$1>.*|\1|p" "$meta" | head -n 1; }
attribute() { sed -n "s|.*<$1 [^>]*$2=\"\([^\"]*\)\".*|\1|p" "$meta" | head -n 1; }

expect "the component id is $APP_ID" test "$(element id)" = "$APP_ID"
expect "it launches $APP_ID.desktop" test "$(element launchable)" = "$APP_ID.desktop"
expect "it provides the kelvane binary" test "$(element binary)" = kelvane
expect "the newest release is the project version $version (says: $(attribute release version))" \
  test "$(attribute release version)" = "$version"
expect "the homepage is on example.org, over https" test "$(element url)" = "https://www.example.org/kelvane"

# The screenshot the metainfo points at is published from packaging/, and is the size stated.
shot=$src/packaging/$(basename "$(element image)")
expect "the screenshot $(element image) is in packaging/" test -f "$shot"
if [[ -f $shot ]]; then
  stated="$(attribute image width) $(attribute image height)"
  read -r width height _ < <(png_header "$shot")
  expect "the screenshot is $stated as stated (is $width $height)" test "$stated" = "$width $height"
fi
# Every release before this one is listed too, newest first, as software centres show them.
releases=($(sed -n 's|.*<release version="\([^"]*\)".*|\1|p' "$meta"))
expect "more than one release is listed (${releases[*]})" test "${#releases[@]}" -gt 1
for ((i = 1; i < ${#releases[@]}; i++)); do
  expect "release ${releases[i - 1]} is listed before the older ${releases[i]}" \
    dpkg --compare-versions "${releases[i - 1]}" gt "${releases[i]}"
done

finish
