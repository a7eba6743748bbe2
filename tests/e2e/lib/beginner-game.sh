# A Beginner game won through the real program's windows by real clicks and keys, the board read
# back from screen pixels. Sourced, not run. Needs lib/xsession.sh and lib/game-process.sh, and fail.

# Where the game puts things: the main window's outer geometry and the Beginner board in its client
# area, below the menu bar; the other windows are known by their size.
readonly MAIN_X=204 MAIN_Y=126 MAIN_WIDTH=585 MAIN_HEIGHT=420
readonly SPLASH_WIDTH=670 SPLASH_HEIGHT=478
readonly SCORES_WIDTH=544 SCORES_HEIGHT=375 SCORES_TITLE="W I N N E R ! ! !"
readonly ERROR_TITLE="Kelvane"
readonly BOARD_LEFT=227 BOARD_TOP=90 CELL_PITCH=50 CELL_SIZE=45 BEGINNER_SIZE=3
readonly MENU_PROBE_X=560          # a client column right of the menu titles
readonly WIN_PAUSE_MS=3000         # the game waits this long between a win and the name entry
readonly WIN_PAUSE_SLACK_MS=500    # a coarse timer may fire a little early
# Points in the high-score window: inside the name box right of its text, white only while the
# box is up; and the background of a score cell, dark only while the table is up.
readonly ENTRY_PROBE_X=312 ENTRY_PROBE_Y=162
readonly TABLE_PROBE_X=500 TABLE_PROBE_Y=168
readonly TABLE_CLICK_X=300 TABLE_CLICK_Y=200
readonly START_POSITION="O.O.O.O.O"           # row by row; O ball, . empty
readonly SOLVED_POSITION="OOOOOOOOO"
readonly WINNING_CLICKS=("1 2" "2 1" "2 3" "3 2")
# A Beginner win in four clicks scores this.
readonly WINNING_SCORE=1736 WINNING_CLICK_COUNT=4

# ---- the board on screen ---------------------------------------------------------------------

MAIN_LEFT=0
CLIENT_TOP=0
LAST_BOARD=""
BOARD=""

cell_centre() {
  local r=$1 c=$2
  echo $((MAIN_LEFT + BOARD_LEFT + (c - 1) * CELL_PITCH + CELL_SIZE / 2)) \
    $((CLIENT_TOP + BOARD_TOP + (r - 1) * CELL_PITCH + CELL_SIZE / 2))
}

# A ball's centre is blue, an empty square's grey; anything else is not a cell picture.
cell_symbol() {
  local r=$1 g=$2 b=$3 low high
  low=$((r < g ? (r < b ? r : b) : (g < b ? g : b)))
  high=$((r > g ? (r > b ? r : b) : (g > b ? g : b)))
  if ((b - r > 80)); then echo O
  elif ((high - low < 24 && low > 120)); then echo .
  else echo '?'
  fi
}

read_board() {
  local points=() r c x y
  for ((r = 1; r <= BEGINNER_SIZE; ++r)); do
    for ((c = 1; c <= BEGINNER_SIZE; ++c)); do
      read -r x y < <(cell_centre "$r" "$c")
      points+=("$x" "$y")
    done
  done
  take_screenshot || return 1
  LAST_BOARD=""
  while read -r red green blue; do
    LAST_BOARD+=$(cell_symbol "$red" "$green" "$blue")
  done < <(pixels "${points[@]}")
}

board_shows() { read_board && [[ $LAST_BOARD == "$1" ]]; }

# "O.O/.O./O.O": the board row by row, for messages.
board_rows() { echo "${1:0:3}/${1:3:3}/${1:6:3}"; }

# The board after a click on (r, c): the cell and its four neighbours flip.
after_click() {
  local board=$1 r=$2 c=$3 dr_dc dr dc i
  for dr_dc in "0 0" "-1 0" "1 0" "0 -1" "0 1"; do
    read -r dr dc <<<"$dr_dc"
    local rr=$((r + dr)) cc=$((c + dc))
    ((rr >= 1 && rr <= BEGINNER_SIZE && cc >= 1 && cc <= BEGINNER_SIZE)) || continue
    i=$(((rr - 1) * BEGINNER_SIZE + cc - 1))
    if [[ ${board:i:1} == O ]]; then board=${board:0:i}.${board:i+1}; else board=${board:0:i}O${board:i+1}; fi
  done
  echo "$board"
}

# Clicks cell (r, c) and waits for BOARD, flipped accordingly, to be on screen.
click_cell_and_expect() {
  local r=$1 c=$2 expected x y
  expected=$(after_click "$BOARD" "$r" "$c")
  read -r x y < <(cell_centre "$r" "$c")
  click_at "$x" "$y"
  wait_until board_shows "$expected" ||
    fail "after a click on cell ($r,$c) the board shows $(board_rows "$LAST_BOARD"), expected $(board_rows "$expected")"
  BOARD=$expected
}

# ---- the windows -----------------------------------------------------------------------------

main_window() { find_window "$MAIN_WIDTH" "$MAIN_HEIGHT" "Kelvane"; }
splash_window() { find_window "$SPLASH_WIDTH" "$SPLASH_HEIGHT"; }
scores_window() { find_window "$SCORES_WIDTH" "$SCORES_HEIGHT" "$SCORES_TITLE"; }

error_box() {
  local id x y w h
  while read -r id x y w h; do
    # The title picture is an untitled dialog-type window too, so it carries the same name.
    [[ $w == "$SPLASH_WIDTH" && $h == "$SPLASH_HEIGHT" ]] && continue
    if window_is_dialog "$id" && [[ $(window_title "$id") == "$ERROR_TITLE" ]]; then
      echo "$id $x $y"
      return 0
    fi
  done < <(visible_windows)
  return 1
}

# Waits for the error box; BOX_ID, BOX_X, BOX_Y are its window's.
wait_for_error_box() {
  wait_until error_box || fail "no error box titled '$ERROR_TITLE' within ${WAIT_SECONDS}s"
  read -r BOX_ID BOX_X BOX_Y < <(error_box)
}

# The X focus can arrive before Qt has made the box its active window, and a key pressed in
# between is lost; so Enter is pressed again until the box goes (a stray one does nothing after).
box_answered() {
  error_box >/dev/null || return 0
  press_keys Return
  return 1
}

# Answers the error box with Enter.
answer_error_box() {
  wait_until focus_is "$BOX_ID" || fail "the error box did not get the keyboard"
  wait_until box_answered || fail "Enter did not dismiss the error box"
}

# Checks that a window of this size sits centred on the main window (to a pixel of rounding).
expect_centred_on_main() {
  local what=$1 x=$2 y=$3 width=$4 height=$5
  local want_x=$((MAIN_LEFT + (MAIN_WIDTH - width) / 2)) want_y=$((MAIN_TOP + (MAIN_HEIGHT - height) / 2))
  ((x - want_x <= 1 && want_x - x <= 1 && y - want_y <= 1 && want_y - y <= 1)) ||
    fail "the $what is at ($x,$y), not centred on the main window at ($want_x,$want_y)"
}

# Waits for the main window and the title picture over it, clicks the picture away and waits until
# the main window has the keyboard.
start_through_splash() {
  local splash_x splash_y
  wait_until main_window || fail "no main window of ${MAIN_WIDTH}x${MAIN_HEIGHT} within ${WAIT_SECONDS}s"
  read -r MAIN_ID MAIN_LEFT MAIN_TOP < <(main_window)
  [[ $MAIN_LEFT == "$MAIN_X" && $MAIN_TOP == "$MAIN_Y" ]] ||
    fail "the main window is at ($MAIN_LEFT,$MAIN_TOP), expected ($MAIN_X,$MAIN_Y)"
  wait_until splash_window || fail "no title picture of ${SPLASH_WIDTH}x${SPLASH_HEIGHT} within ${WAIT_SECONDS}s"
  read -r _ splash_x splash_y < <(splash_window)
  expect_centred_on_main "title picture" "$splash_x" "$splash_y" "$SPLASH_WIDTH" "$SPLASH_HEIGHT"

  click_at $((splash_x + SPLASH_WIDTH / 2)) $((splash_y + SPLASH_HEIGHT / 2))
  wait_until window_gone "$SPLASH_WIDTH" "$SPLASH_HEIGHT" || fail "a click on the title picture did not hide it"
  wait_until focus_is "$MAIN_ID" || fail "the main window did not get the keyboard after the title picture"

  take_screenshot || fail "no screenshot"
  local menu_height
  menu_height=$(menu_bar_height $((MAIN_LEFT + MENU_PROBE_X)) "$MAIN_TOP") ||
    fail "no black client area below the menu bar"
  ((menu_height > 0)) || fail "the main window shows no menu bar"
  CLIENT_TOP=$((MAIN_TOP + menu_height))
}

new_beginner_game() {
  press_keys F2
  wait_until board_shows "$START_POSITION" ||
    fail "after F2 the board shows $(board_rows "$LAST_BOARD"), expected the start position $(board_rows "$START_POSITION")"
}

scores_pixel_is() {
  local x=$1 y=$2 test=$3 red green blue
  take_screenshot || return 1
  read -r red green blue < <(pixels $((SCORES_LEFT + x)) $((SCORES_TOP + y)))
  case $test in
    white) ((red == 255 && green == 255 && blue == 255)) ;;
    dark) ((red + green + blue < 100)) ;;
  esac
}
in_entry_mode() { scores_pixel_is "$ENTRY_PROBE_X" "$ENTRY_PROBE_Y" white && ! scores_pixel_is "$TABLE_PROBE_X" "$TABLE_PROBE_Y" dark; }
in_table_mode() { scores_pixel_is "$TABLE_PROBE_X" "$TABLE_PROBE_Y" dark && ! scores_pixel_is "$ENTRY_PROBE_X" "$ENTRY_PROBE_Y" white; }

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# The tools these helpers and the X session use.
check_e2e_tools() {
  local tool
  for tool in Xvfb setxkbmap xdotool xwininfo xprop import convert timeout cmp od; do
    command -v "$tool" >/dev/null || fail "'$tool' is missing; tools/install-deps.sh installs it"
  done
}

# ---- a whole win -----------------------------------------------------------------------------

# F2 and the four winning clicks, each checked on screen; won_at is the time of the last one.
win_beginner_game() {
  local cell row column
  new_beginner_game
  BOARD=$START_POSITION
  for cell in "${WINNING_CLICKS[@]}"; do
    read -r row column <<<"$cell"
    # The pause runs from the last click; timing from before it can only make the pause look longer.
    won_at=$(now_ms)
    click_cell_and_expect "$row" "$column"
  done
  [[ $BOARD == "$SOLVED_POSITION" ]] || fail "the winning clicks left $(board_rows "$BOARD")"
}

# Waits for the name entry after a win; SCORES_ID, SCORES_LEFT, SCORES_TOP are its window's.
wait_for_name_entry() {
  wait_until scores_window || fail "no '$SCORES_TITLE' window within ${WAIT_SECONDS}s of the win"
  read -r SCORES_ID SCORES_LEFT SCORES_TOP < <(scores_window)
}

# Types the name over the offered one, confirms it, and clicks the table away.
type_name_and_leave() {
  wait_until focus_is "$SCORES_ID" || fail "the high-score window did not get the keyboard"
  wait_until in_entry_mode || fail "the high-score window does not show the name box"
  press_keys ctrl+a
  type_text "$1"
  press_keys Return
  wait_until in_table_mode || fail "Enter did not bring up the table"
  click_at $((SCORES_LEFT + TABLE_CLICK_X)) $((SCORES_TOP + TABLE_CLICK_Y))
  wait_until window_gone "$SCORES_WIDTH" "$SCORES_HEIGHT" "$SCORES_TITLE" || fail "a click on the table did not close it"
  wait_until focus_is "$MAIN_ID" || fail "the main window did not get the keyboard back after the table"
}

# The whole win of a player of this name, from the main window back to the main window.
win_as() {
  win_beginner_game
  wait_for_name_entry
  type_name_and_leave "$1"
}
