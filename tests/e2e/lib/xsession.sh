# X server, windows, keys, clicks and screen pixels for the end-to-end scripts. Sourced, not run.
# Needs: WORK_DIR (a folder of our own) and a fail function that reports and exits.

readonly WAIT_SECONDS=15   # generous bound for anything the game does at once; a loaded machine is slow
readonly POLL_SECONDS=0.05

XVFB_PID=""
SCREENSHOT="$WORK_DIR/screen.png"

# Starts Xvfb on a display number it picks itself (-displayfd), so parallel runs never collide.
# The file gets the number once the server accepts clients. `timeout` ends it even if we are killed.
# start_xserver [WIDTHxHEIGHT]: the screen's size, 1024x768 unless given.
start_xserver() {
  local display_file="$WORK_DIR/display" size=${1:-1024x768}
  : >"$display_file"
  timeout -k 5 600 Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset \
    3>"$display_file" >"$WORK_DIR/xvfb.log" 2>&1 &
  XVFB_PID=$!
  local deadline=$((SECONDS + WAIT_SECONDS))
  until grep -q '^[0-9][0-9]*$' "$display_file" 2>/dev/null; do
    kill -0 "$XVFB_PID" 2>/dev/null || fail "Xvfb exited at start: $(tail -3 "$WORK_DIR/xvfb.log")"
    ((SECONDS < deadline)) || fail "Xvfb gave no display number within ${WAIT_SECONDS}s"
    sleep "$POLL_SECONDS"
  done
  DISPLAY=":$(cat "$display_file")"
  export DISPLAY
}

# xdotool types a character missing from the layout by rebinding a spare key for a moment, a race
# with the program reading the layout; a layout that has the character on a key of its own avoids it.
set_keyboard_layout() {
  setxkbmap -layout "$1" 2>>"$WORK_DIR/xvfb.log" || fail "could not set the keyboard layout '$1'"
}

stop_xserver() {
  if [[ -n $XVFB_PID ]]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=""
  fi
}

# Runs "$@", output dropped, until it succeeds or WAIT_SECONDS pass; returns 1 on time-out.
wait_until() {
  local deadline=$((SECONDS + WAIT_SECONDS))
  until "$@" >/dev/null; do
    ((SECONDS < deadline)) || return 1
    sleep "$POLL_SECONDS"
  done
}

# Prints "id x y width height" for every mapped top-level window.
visible_windows() {
  local id
  for id in $(xdotool search --onlyvisible --maxdepth 1 --class '' 2>/dev/null || true); do
    xwininfo -id "$id" 2>/dev/null | awk -v id="$id" '
      /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
      /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } /Map State: IsViewable/ { mapped = 1 }
      END { if (mapped) print id, x, y, w, h }'
  done
}

# The title as Qt sets it; windows without one of their own carry the application name.
window_title() {
  xprop -id "$1" _NET_WM_NAME 2>/dev/null | sed -n 's/^_NET_WM_NAME([A-Z0-9_]*) = "\(.*\)"$/\1/p'
}

window_is_dialog() {
  xprop -id "$1" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q '_NET_WM_WINDOW_TYPE_DIALOG'
}

# Prints "id x y" of the mapped window of this size (and title, if given); fails if there is none.
find_window() {
  local width=$1 height=$2 title=${3-} id x y w h
  while read -r id x y w h; do
    [[ $w == "$width" && $h == "$height" ]] || continue
    [[ -z $title || $(window_title "$id") == "$title" ]] || continue
    echo "$id $x $y"
    return 0
  done < <(visible_windows)
  return 1
}

window_shown() { find_window "$@" >/dev/null; }
window_gone() { ! find_window "$@" >/dev/null; }

focus_is() { [[ $(xdotool getwindowfocus 2>/dev/null) == "$1" ]]; }

# A real click through the X server, as a mouse gives it.
click_at() { xdotool mousemove --sync "$1" "$2" click 1; }

press_keys() { xdotool key --clearmodifiers "$@"; }

type_text() { LC_ALL=C.UTF-8 xdotool type --delay 20 -- "$1"; }

take_screenshot() { import -window root "$SCREENSHOT" 2>/dev/null; }

# Prints "r g b" (0..255) of each screen point of the last screenshot, one line per "x y" pair given.
pixels() {
  local format=""
  while (($# >= 2)); do
    format+="%[fx:round(255*p{$1,$2}.r)] %[fx:round(255*p{$1,$2}.g)] %[fx:round(255*p{$1,$2}.b)]\n"
    shift 2
  done
  convert "$SCREENSHOT" -format "$format" info:
}

# Share (0..1) of strongly red pixels in a screen rectangle: the mark of a critical error icon.
red_share() {
  convert "$SCREENSHOT" -crop "${3}x${4}+${1}+${2}" +repage -fx 'r > 0.7 && g < 0.3 && b < 0.3' \
    -format '%[fx:mean]' info:
}

# Height of the main window's menu bar: light grey rows above the black client area, counted at
# screen column x from the window's top y.
menu_bar_height() {
  local x=$1 top=$2
  convert "$SCREENSHOT" -crop "1x100+${x}+${top}" +repage -depth 8 txt:- |
    awk -F'[,:() ]+' 'NR > 1 && $3 + $4 + $5 == 0 { print $2; found = 1; exit } END { exit !found }'
}
