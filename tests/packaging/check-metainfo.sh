#!/usr/bin/env bash
# The AppStream metainfo: valid offline, alone and together with the desktop entry and icons it
# names, and in step with the project version and the screenshot that travels with it.
# Usage: check-metainfo.sh PREFIX PROJECT-VERSION
set -uo pipefail
. "$(dirname "$0")/lib.sh"
prefix=$1 version=$2
meta=$prefix/share/metainfo/$APP_ID.metainfo.xml

out=$(appstreamcli validate --no-net "$meta" 2>&1)
rc=$?
expect "appstreamcli validate --no-net passes:
$out" test "$rc" -eq 0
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
expect "the homepage is on example.org" test "$(element url)" = "http://www.example.org/kelvane"

# The screenshot the metainfo points at is the installed one, and its size is the stated size.
shot=$prefix/share/kelvane/screenshots/$(basename "$(element image)")
expect "the screenshot $(element image) is installed as $shot" test -f "$shot"
if [[ -f $shot ]]; then
  stated="$(attribute image width) $(attribute image height)"
  actual=$(identify -format '%w %h' "$shot")
  expect "the screenshot is $stated as stated (is $actual)" test "$stated" = "$actual"
fi

finish
