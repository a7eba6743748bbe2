# Asks GNOME's shell to do to a window what its own title bar, overview or shortcuts would: the
# close button's request (which reaches a Wayland client as xdg_toplevel.close), minimising, and
# the overview's click that brings a window back. Run:
#   gnome-shell-window.sh 'close|minimise|restore' CAPTION
# acts on every window with that caption and prints how many it found; fails if none.
set -euo pipefail

[[ $# -eq 2 ]] || { echo "usage: $0 close|minimise|restore CAPTION" >&2; exit 2; }
case $1 in
close) action='w.delete(now);' ;;
minimise) action='w.minimize();' ;;
restore) action='Main.activateWindow(w, now);' ;;
*) echo "no such action: $1" >&2; exit 2 ;;
esac
source "$(dirname "$(realpath "$0")")/lib/gnome-shell.sh"
# The caption goes in as a JSON string, so that no quote in it breaks the script.
caption=$(python3 -c 'import json, sys; print(json.dumps(sys.argv[1]))' "$2")
found=$(gnome_shell_eval "(() => {
  const now = global.display.get_current_time_roundtrip();
  const windows = global.get_window_actors().map(a => a.meta_window).filter(w => w.get_title() === $caption);
  windows.forEach(w => { $action });
  return windows.length;
})()")
echo "found $found"
((found > 0))
