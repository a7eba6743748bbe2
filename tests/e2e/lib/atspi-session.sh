# A private desktop session for the accessibility tests: HOME and XDG_RUNTIME_DIR in a scratch
# folder, a D-Bus session bus of our own, and on it the AT-SPI bus and registry that screen readers
# talk to. Nothing of the machine's own session is seen or touched. Sourced, not run.
# Needs: WORK_DIR (a folder of our own), a fail function that reports and exits, and wait_until
# (lib/xsession.sh). Call stop_atspi_session from the EXIT trap.

readonly ATSPI_LIBEXEC=/usr/libexec
readonly SESSION_LIFETIME_SECONDS=900   # `timeout` ends the bus even if the test is killed outright

SESSION_BUS_PID=""
BUS_LAUNCHER_PID=""
REGISTRY_PID=""

# The bus offers no service activation at all, so nothing starts on it but what we start.
# write_bus_config CONFIG_FILE session|system SOCKET_FOLDER
write_bus_config() {
  cat >"$1" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>$2</type>
  <listen>unix:dir=$3</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF
}

name_owned() { # BUS_ADDRESS NAME
  dbus-send --bus="$1" --print-reply --dest=org.freedesktop.DBus / \
    org.freedesktop.DBus.NameHasOwner string:"$2" 2>/dev/null | grep -q 'boolean true'
}

a11y_bus_address() {
  local reply
  reply=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
    2>/dev/null) || return 1
  reply=${reply#"${reply%%[! ]*}"}
  [[ -n $reply ]] && echo "$reply"
}

# HOME and XDG_RUNTIME_DIR of our own, and a session bus in it with nothing on it yet.
start_session_bus() {
  command -v dbus-daemon >/dev/null || fail "'dbus-daemon' is missing; tools/install-deps.sh installs it"
  export HOME="$WORK_DIR/home" XDG_RUNTIME_DIR="$WORK_DIR/runtime"
  mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  unset AT_SPI_BUS_ADDRESS DBUS_SESSION_BUS_ADDRESS

  start_bus session "$XDG_RUNTIME_DIR"
  SESSION_BUS_PID=$BUS_PID
  DBUS_SESSION_BUS_ADDRESS=$BUS_ADDRESS
  export DBUS_SESSION_BUS_ADDRESS
}

# start_bus session|system SOCKET_FOLDER: a bus of ours of that type, its files in WORK_DIR named
# after it; sets BUS_PID and BUS_ADDRESS.
start_bus() {
  local type=$1 config="$WORK_DIR/$1-bus.conf" address_file="$WORK_DIR/$1-bus.address"
  write_bus_config "$config" "$type" "$2"
  : >"$address_file"
  timeout -k 5 "$SESSION_LIFETIME_SECONDS" dbus-daemon --config-file="$config" --nofork --print-address=3 \
    3>"$address_file" >>"$WORK_DIR/$type-bus.log" 2>&1 &
  BUS_PID=$!
  wait_until grep -q '^unix:' "$address_file" || fail "the $type bus gave no address: $(tail -3 "$WORK_DIR/$type-bus.log")"
  BUS_ADDRESS=$(head -1 "$address_file")
}

start_atspi_session() {
  local tool
  for tool in dbus-daemon dbus-send "$ATSPI_LIBEXEC/at-spi-bus-launcher" "$ATSPI_LIBEXEC/at-spi2-registryd"; do
    command -v "$tool" >/dev/null || fail "'$tool' is missing; tools/install-deps.sh installs it"
  done
  start_session_bus

  # The launcher owns org.a11y.Bus on the session bus and runs the accessibility bus as its child;
  # it stops that bus when it ends.
  timeout -k 5 "$SESSION_LIFETIME_SECONDS" "$ATSPI_LIBEXEC/at-spi-bus-launcher" --launch-immediately \
    >>"$WORK_DIR/atspi.log" 2>&1 &
  BUS_LAUNCHER_PID=$!
  local a11y_address
  wait_until a11y_bus_address || fail "no accessibility bus on the session bus: $(tail -3 "$WORK_DIR/atspi.log")"
  a11y_address=$(a11y_bus_address)

  # Started by us rather than activated by the accessibility bus, so that we hold its id.
  timeout -k 5 "$SESSION_LIFETIME_SECONDS" "$ATSPI_LIBEXEC/at-spi2-registryd" >>"$WORK_DIR/atspi.log" 2>&1 &
  REGISTRY_PID=$!
  wait_until name_owned "$a11y_address" org.a11y.atspi.Registry ||
    fail "the AT-SPI registry did not come up: $(tail -3 "$WORK_DIR/atspi.log")"
  echo "  session bus $DBUS_SESSION_BUS_ADDRESS, accessibility bus $a11y_address"
}

stop_one() {
  [[ -n $1 ]] || return 0
  kill "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

# In reverse order of starting: the registry, the launcher with its bus, the session bus. Each runs
# under `timeout`, which hands our signal on to it.
stop_atspi_session() {
  stop_one "$REGISTRY_PID"
  REGISTRY_PID=""
  stop_one "$BUS_LAUNCHER_PID"
  BUS_LAUNCHER_PID=""
  stop_one "$SESSION_BUS_PID"
  SESSION_BUS_PID=""
}

# Fails unless the tools for a play through the accessibility bus are here: Debian's Python with
# pyatspi (PYTHON), the byte tools the results-file check uses, and any named.
require_atspi_tools() {
  local tool
  for tool in cmp od "$PYTHON" "$@"; do
    command -v "$tool" >/dev/null || fail "'$tool' is missing; tools/install-deps.sh installs it"
  done
  "$PYTHON" -c 'import pyatspi' 2>/dev/null || fail "python3-pyatspi is missing; tools/install-deps.sh installs it"
}
