# Shared by the packaging checks: collecting failures, the files an install holds, reading desktop entries.

FAILURES=0
fail() { FAILURES=$((FAILURES + 1)); echo "FAIL: $*" >&2; }
# expect "what should hold" command args...: runs the command, a non-zero exit is a failure.
expect() { local what=$1; shift; "$@" || fail "$what"; }
finish() {
  if ((FAILURES)); then
    echo "$FAILURES check(s) failed" >&2
    exit 1
  fi
  echo "every check held"
}

APP_ID=org.example.kelvane
ICON_SIZES=(16 22 24 32 48 64 128 256)
# The kelvane command is the launcher; the program it starts lives in a folder of its own.
GAME=libexec/kelvane/kelvane
LAUNCHER=games/kelvane

# Every file an install puts under its prefix, sorted; nothing more may be there.
expected_files() {
  {
    echo "$GAME"
    echo "$LAUNCHER"
    echo "share/applications/$APP_ID.desktop"
    for n in "${ICON_SIZES[@]}"; do echo "share/icons/hicolor/${n}x${n}/apps/$APP_ID.png"; done
    echo share/man/man6/kelvane.6.gz
    echo "share/metainfo/$APP_ID.metainfo.xml"
  } | LC_ALL=C sort
}

# png_header FILE: "WIDTH HEIGHT BIT-DEPTH COLOUR-TYPE" from the PNG's own header (its IHDR chunk,
# always first), read from the bytes rather than from a tool whose wording changes between versions.
readonly PNG_RGBA=6   # the colour type of red, green, blue and alpha samples
png_header() {
  local signature
  signature=$(od -An -tx1 -N8 "$1" | tr -d ' \n')
  [[ $signature == 89504e470d0a1a0a ]] || { echo "not a PNG"; return; }
  od -An -tu1 -j16 -N10 "$1" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4,
                                             $5 * 16777216 + $6 * 65536 + $7 * 256 + $8, $9, $10 }'
}

# desktop_value FILE KEY: the raw value of KEY in the [Desktop Entry] group.
desktop_value() {
  awk -v key="$2" '
    /^\[/ { group = $0; next }
    group == "[Desktop Entry]" && index($0, key "=") == 1 { print substr($0, length(key) + 2); exit }
  ' "$1"
}

# exec_argv VALUE: splits an Exec value into arguments the way a desktop does, NUL after each:
# first the string escapes of the file, then the quoting of the command line, then %% to %.
exec_argv() {
  local v=$1 s="" c i
  for ((i = 0; i < ${#v}; i++)); do
    c=${v:i:1}
    if [[ $c == '\' ]]; then
      i=$((i + 1)); c=${v:i:1}
      case $c in
        s) s+=' ' ;; n) s+=$'\n' ;; t) s+=$'\t' ;; r) s+=$'\r' ;; '\') s+='\' ;; *) s+="\\$c" ;;
      esac
    else
      s+=$c
    fi
  done
  local args=() cur="" quoted=0 started=0
  for ((i = 0; i < ${#s}; i++)); do
    c=${s:i:1}
    if ((quoted)); then
      if [[ $c == '\' ]]; then i=$((i + 1)); cur+=${s:i:1}
      elif [[ $c == '"' ]]; then quoted=0
      else cur+=$c; fi
    elif [[ $c == '"' ]]; then quoted=1; started=1
    elif [[ $c == ' ' ]]; then
      ((started)) && args+=("$cur"); cur=""; started=0
    else
      cur+=$c; started=1
    fi
  done
  ((started)) && args+=("$cur")
  local pct='%%' a
  for a in "${args[@]}"; do printf '%s\0' "${a//"$pct"/%}"; done
}

# exec_program DESKTOP-FILE: the program its Exec line runs.
exec_program() {
  local first
  IFS= read -r -d '' first < <(exec_argv "$(desktop_value "$1" Exec)")
  printf '%s\n' "$first"
}

# debian_mirror SUITE comes from tools/debian-mirror.sh.
. "$(dirname "${BASH_SOURCE[0]}")/../../tools/debian-mirror.sh"
