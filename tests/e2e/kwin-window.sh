# Asks KWin to do to a window what its own title bar, task bar or shortcuts would: runs a script of
# its scripting interface over our session bus. Run:
#   kwin-window.sh 'close|minimise|restore' CAPTION
# acts on every window with that caption and prints how many it found.
set -euo pipefail

[[ $# -eq 2 ]] || { echo "usage: $0 close|minimise|restore CAPTION" >&2; exit 2; }
case $1 in
close) action='w.closeWindow();' ;;
minimise) action='w.minimized = true;' ;;
restore) action='w.minimized = false; activate(w);' ;;
*) echo "no such action: $1" >&2; exit 2 ;;
esac
caption=$2
script=$(mktemp "${TMPDIR:-/tmp}/kelvane-kwin.XXXXXX.js")
trap 'rm -f "$script"' EXIT
# The caption goes in as a JSON string, so that no quote in it breaks the script.
# KWin 6 calls a window a window (windowList, activeWindow); KWin 5 called it a client.
printf '%s\n' \
  'var windows = typeof workspace.windowList === "function" ? workspace.windowList() : workspace.clientList();' \
  'function activate(w) { if (typeof workspace.activeWindow !== "undefined") workspace.activeWindow = w; else workspace.activeClient = w; }' \
  >"$script"
printf 'var found = 0;\nwindows.forEach(function (w) {\n  if (w.caption === %s) { found++; %s }\n});\nprint("found " + found);\n' \
  "$(python3 -c 'import json, sys; print(json.dumps(sys.argv[1]))' "$caption")" "$action" >>"$script"
name="kelvane-$$-$RANDOM"
dbus-send --session --print-reply --dest=org.kde.KWin /Scripting org.kde.kwin.Scripting.loadScript \
  string:"$script" string:"$name" >/dev/null
dbus-send --session --print-reply --dest=org.kde.KWin /Scripting org.kde.kwin.Scripting.start >/dev/null
# The script runs in KWin's own loop; unloaded once it has, so that the next one is new.
sleep 0.2
dbus-send --session --print-reply --dest=org.kde.KWin /Scripting org.kde.kwin.Scripting.unloadScript \
  string:"$name" >/dev/null || true
