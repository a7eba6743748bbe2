#!/usr/bin/env bash
# The menu launcher: makes the game's folder under the XDG data directory, private (0700) with the
# folders above it that it makes, runs the game there and finds it next to its own installed place;
# a home with spaces works. When the folder cannot be had, the game still starts, in a private
# temporary folder, and is handed the reason for its error box. First against a stub game that
# reports where it ran and what it was told, then the real one.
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
notice=$tmp/notice
cat >"$stub_tree/$GAME" <<STUB
#!/bin/sh
pwd >"$report"
printf '%s\n%s\n' "\${KELVANE_LAUNCHER_NOTICE-(unset)}" "\${KELVANE_LAUNCHER_NOTICE_DETAIL-(unset)}" >"$notice"
STUB
chmod +x "$stub_tree/$GAME"

# launch DESCRIPTION EXPECTED-DIR [env assignments...]: runs the launcher from / with a clean
# environment (umask 022, as a session has it); the game must run in EXPECTED-DIR, told nothing.
launch() {
  local what=$1 want=$2; shift 2
  rm -f "$report" "$notice"
  (cd / && umask 022 && env -i PATH=/usr/bin:/bin "$@" "${LAUNCH_WITH:-$stub_tree/$LAUNCHER}") >"$tmp/out" 2>&1
  local rc=$?
  expect "$what: the launcher succeeds (rc $rc: $(cat "$tmp/out"))" test "$rc" -eq 0
  expect "$what: the folder $want is made" test -d "$want"
  expect "$what: the game runs in $want (ran in: $(cat "$report" 2>/dev/null))" \
    test "$(cat "$report" 2>/dev/null)" = "$want"
  expect "$what: the game is told of no problem (told: $(cat "$notice" 2>/dev/null))" \
    test "$(cat "$notice" 2>/dev/null)" = "$(printf '(unset)\n(unset)')"
}

# launch_elsewhere DESCRIPTION WHERE NOTICE-TEXT [env assignments...]: the game's folder cannot be
# had; the game must still start, in a private temporary folder under WHERE (or in / when WHERE is
# empty), and be told a notice holding NOTICE-TEXT, which standard error shows as well.
launch_elsewhere() {
  local what=$1 where=$2 words=$3; shift 3
  rm -f "$report" "$notice"
  (cd / && umask 022 && env -i PATH=/usr/bin:/bin "$@" "$stub_tree/$LAUNCHER") >"$tmp/out" 2>&1
  local rc=$? ran told detail
  ran=$(cat "$report" 2>/dev/null)
  told=$(sed -n 1p "$notice" 2>/dev/null)
  detail=$(sed -n 2p "$notice" 2>/dev/null)
  expect "$what: the game still starts (rc $rc: $(cat "$tmp/out"))" test "$rc" -eq 0 -a -n "$ran"
  if [[ -n $where ]]; then
    expect "$what: it runs in a temporary folder under $where (ran in: $ran)" \
      bash -c '[[ $1 == "$2"/kelvane.* && -d $1 ]]' _ "$ran" "$where"
    expect "$what: that folder is private (mode $(stat -c %a "$ran" 2>/dev/null))" \
      test "$(stat -c %a "$ran" 2>/dev/null)" = 700
    expect "$what: the notice says where this game's results go (told: $told)" \
      grep -qF "results go to $ran" <<<"$told"
  else
    expect "$what: it runs in / (ran in: $ran)" test "$ran" = /
    expect "$what: the notice says the results cannot be saved (told: $told)" \
      grep -qF "cannot be saved" <<<"$told"
  fi
  expect "$what: the notice says why: $words (told: $told)" grep -qF -- "$words" <<<"$told"
  expect "$what: standard error says the same (said: $(cat "$tmp/out"))" grep -qF -- "$words" "$tmp/out"
  [[ -n ${WANT_DETAIL-} ]] && expect "$what: the detail gives the system's reason (detail: $detail)" \
    grep -qF -- "$WANT_DETAIL" <<<"$detail"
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

# The base-directory rules: what the launcher makes is 0700, what is there already keeps its mode.
fresh="$tmp/fresh home"
mkdir -p "$fresh"
launch "a fresh home" "$fresh/.local/share/kelvane" HOME="$fresh"
for d in .local .local/share .local/share/kelvane; do
  expect "a fresh home: $d is made private (mode $(stat -c %a "$fresh/$d"))" test "$(stat -c %a "$fresh/$d")" = 700
done
shared="$tmp/shared home"
mkdir -p "$shared/.local" && chmod 755 "$shared/.local"
launch "a home with .local already" "$shared/.local/share/kelvane" HOME="$shared"
expect "the .local that was there keeps its mode 755" test "$(stat -c %a "$shared/.local")" = 755
for d in .local/share .local/share/kelvane; do
  expect "a home with .local already: $d is made private" test "$(stat -c %a "$shared/$d")" = 700
done

temporary="$tmp/temporary files"
mkdir -p "$temporary"
blocked="$tmp/blocked home"
mkdir -p "$blocked" && touch "$blocked/.local"
WANT_DETAIL="$blocked/.local is a file, not a folder" launch_elsewhere "the folder cannot be made" "$temporary" \
  "cannot keep its high scores in $blocked/.local/share/kelvane" HOME="$blocked" TMPDIR="$temporary"
locked="$tmp/locked data"
mkdir -p "$locked/kelvane" && chmod 000 "$locked/kelvane"
# root enters any folder; the check of a folder it cannot enter is for everyone else.
if ((EUID != 0)); then
  launch_elsewhere "the folder cannot be entered" "$temporary" "cannot keep its high scores in $locked/kelvane" \
    HOME="$home" XDG_DATA_HOME="$locked" TMPDIR="$temporary"
fi
chmod 700 "$locked/kelvane"
launch_elsewhere "no HOME and no XDG_DATA_HOME" "$temporary" "neither HOME nor XDG_DATA_HOME is set" \
  TMPDIR="$temporary"
launch_elsewhere "no temporary folder either" "" "cannot keep its high scores in $blocked/.local/share/kelvane" \
  HOME="$blocked" TMPDIR="$tmp/no such folder"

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
