#!/usr/bin/env bash
# The menu launcher: makes the game's folder under the XDG data directory, runs the game there and
# finds it next to its own installed place; a home with spaces works, and nothing runs when the
# folder cannot be had. First against a stub game that reports where it ran, then the real one.
# Usage: check-launcher.sh PREFIX
set -uo pipefail
. "$(dirname "$0")/lib.sh"
prefix=$1

tmp=$(mktemp -d)
game_pid=
trap '[[ -n $game_pid ]] && kill "$game_pid" 2>/dev/null; rm -rf -- "$tmp"' EXIT

# A copy of the installed layout with a stub in the game's place.
stub_tree="$tmp/stub tree"
mkdir -p "$(dirname "$stub_tree/$GAME")" "$(dirname "$stub_tree/$LAUNCHER")"
cp "$prefix/$LAUNCHER" "$stub_tree/$LAUNCHER"
report=$tmp/report
cat >"$stub_tree/$GAME" <<STUB
#!/bin/sh
pwd >"$report"
STUB
chmod +x "$stub_tree/$GAME"

# launch DESCRIPTION EXPECTED-DIR [env assignments...]: runs the launcher from / with a clean
# environment; EXPECTED-DIR empty means it must fail without starting the game.
launch() {
  local what=$1 want=$2; shift 2
  rm -f "$report"
  (cd / && env -i PATH=/usr/bin:/bin "$@" "${LAUNCH_WITH:-$stub_tree/$LAUNCHER}") >"$tmp/out" 2>&1
  local rc=$?
  if [[ -z $want ]]; then
    expect "$what: the launcher fails" test "$rc" -ne 0
    expect "$what: the game is not started" test ! -e "$report"
    expect "$what: it says why" test -s "$tmp/out"
    return
  fi
  expect "$what: the launcher succeeds (rc $rc: $(cat "$tmp/out"))" test "$rc" -eq 0
  expect "$what: the folder $want is made" test -d "$want"
  expect "$what: the game runs in $want (ran in: $(cat "$report" 2>/dev/null))" \
    test "$(cat "$report" 2>/dev/null)" = "$want"
}

home="$tmp/home of a player"
mkdir -p "$home"
launch "a home with spaces, no XDG_DATA_HOME" "$home/.local/share/kelvane" HOME="$home"
launch "the folder is there already" "$home/.local/share/kelvane" HOME="$home"
launch "XDG_DATA_HOME set" "$tmp/data home/kelvane" HOME="$home" XDG_DATA_HOME="$tmp/data home"
launch "XDG_DATA_HOME empty" "$home/.local/share/kelvane" HOME="$home" XDG_DATA_HOME=
# A relative value is invalid by the XDG rules; taken literally it would land in /.
launch "XDG_DATA_HOME relative" "$home/.local/share/kelvane" HOME="$home" XDG_DATA_HOME=rel/data
expect "a relative XDG_DATA_HOME made nothing in /" test ! -e /rel/data/kelvane

mkdir -p "$tmp/links"
ln -s "$stub_tree/$LAUNCHER" "$tmp/links/kelvane-launch"
LAUNCH_WITH=$tmp/links/kelvane-launch \
  launch "started through a symlink" "$home/.local/share/kelvane" HOME="$home"

blocked="$tmp/blocked home"
mkdir -p "$blocked" && touch "$blocked/.local"
launch "the folder cannot be made" "" HOME="$blocked"
launch "no HOME and no XDG_DATA_HOME" ""

# The real game from the real install tree: the launcher must become the game, in its folder.
real_home="$tmp/real home"
mkdir -p "$real_home"
(cd / && exec env -i PATH=/usr/bin:/bin HOME="$real_home" QT_QPA_PLATFORM=offscreen \
  "$prefix/$LAUNCHER") >"$tmp/game.log" 2>&1 &
game_pid=$!
want_exe=$(readlink -f "$prefix/$GAME")
for _ in $(seq 100); do
  [[ $(readlink "/proc/$game_pid/exe" 2>/dev/null) == "$want_exe" ]] && break
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.1
done
expect "the launcher becomes the installed game (is: $(readlink "/proc/$game_pid/exe" 2>/dev/null); log: $(tail -3 "$tmp/game.log"))" \
  test "$(readlink "/proc/$game_pid/exe" 2>/dev/null)" = "$want_exe"
sleep 1
expect "the game is still running a second later (log: $(tail -3 "$tmp/game.log"))" kill -0 "$game_pid"
expect "the game runs in its folder" \
  test "$(readlink "/proc/$game_pid/cwd" 2>/dev/null)" = "$real_home/.local/share/kelvane"
kill "$game_pid" 2>/dev/null
wait "$game_pid" 2>/dev/null
game_pid=

finish
