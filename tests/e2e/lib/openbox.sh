# A real window manager (openbox) on our X server, and what it tells of the windows it frames.
# Sourced, not run. Needs: WORK_DIR, fail, wait_until, window_title, click_at, take_screenshot and
# menu_bar_height (lib/xsession.sh), and the title picture's SPLASH_WIDTH and SPLASH_HEIGHT.
# Call stop_openbox from the EXIT trap.

WM_PID=""

start_openbox() {
  mkdir -p "$WORK_DIR/home"
  HOME="$WORK_DIR/home" XDG_CONFIG_HOME="$WORK_DIR/home" timeout -k 5 300 openbox >"$WORK_DIR/openbox.log" 2>&1 &
  WM_PID=$!
  wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
  wait_until wm_ready || fail "openbox did not start: $(tail -3 "$WORK_DIR/openbox.log")"
}

stop_openbox() {
  [[ -n $WM_PID ]] || return 0
  kill "$WM_PID" 2>/dev/null || true
  wait "$WM_PID" 2>/dev/null || true
  WM_PID=""
}

# Prints "x y width height" of a window's frame: its client area grown by the frame extents.
outer_geometry() {
  local id=$1 x y w h extents left right top bottom
  read -r x y w h < <(xwininfo -id "$id" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
      /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print x, y, w, h }')
  extents=$(xprop -id "$id" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ',')
  read -r left right top bottom <<<"${extents:-0 0 0 0}"
  echo $((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom))
}

# The mapped top-level window with this title whose frame extents the window manager has set.
framed_window() {
  local title=$1 id
  for id in $(xdotool search --onlyvisible --name "^${title//!/\\!}\$" 2>/dev/null); do
    [[ $(window_title "$id") == "$title" ]] || continue
    xprop -id "$id" _NET_FRAME_EXTENTS | grep -q '=' || continue
    echo "$id"
    return 0
  done
  return 1
}

# The framed main window. The title picture is titled "Kelvane" too; it has no frame, but a manager
# that draws no decorations frames nothing, so it is told apart by its size (SPLASH_WIDTH and
# SPLASH_HEIGHT, of the script).
main_id() {
  local id
  for id in $(xdotool search --onlyvisible --name '^Kelvane$' 2>/dev/null); do
    xprop -id "$id" _NET_FRAME_EXTENTS | grep -q '=' || continue
    xwininfo -id "$id" | awk -v w="$SPLASH_WIDTH" -v h="$SPLASH_HEIGHT" '/^ *Width:/ { ww = $NF }
      /^ *Height:/ { hh = $NF } END { exit ww == w && hh == h }' || continue
    echo "$id"; return 0
  done
  return 1
}

# Starts a Beginner game with F2 in the framed main window MAIN and wins it with four real clicks,
# the middle of each edge; the name entry comes three seconds later.
readonly BEGINNER_LEFT=227 BEGINNER_TOP=90 CELL_PITCH=50 CELL_MIDDLE=22
win_framed_beginner_game() {
  local main=$1 client_x client_y menu_bar rc r c
  xdotool windowactivate --sync "$main" 2>/dev/null || true
  press_keys F2
  read -r client_x client_y < <(xwininfo -id "$main" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF } END { print x, y }')
  # The Beginner board sits in the client area below the menu bar, whose height the screen shows.
  take_screenshot
  menu_bar=$(menu_bar_height $((client_x + 560)) "$client_y") || fail "no menu bar on screen"
  for rc in "1 2" "2 1" "2 3" "3 2"; do
    read -r r c <<<"$rc"
    click_at $((client_x + BEGINNER_LEFT + (c - 1) * CELL_PITCH + CELL_MIDDLE)) \
      $((client_y + menu_bar + BEGINNER_TOP + (r - 1) * CELL_PITCH + CELL_MIDDLE))
    sleep 0.2
  done
}
