# Runs JavaScript inside GNOME's shell over our session bus (org.gnome.Shell.Eval, which answers
# only when the shell was started with --unsafe-mode), as its own Looking Glass would.
# Sourced, not run. Needs: DBUS_SESSION_BUS_ADDRESS of the bus the shell is on.

# gnome_shell_eval CODE: prints what CODE gave, as JSON; fails if the shell threw or refused.
gnome_shell_eval() {
  local reply
  reply=$(dbus-send --session --print-reply --dest=org.gnome.Shell /org/gnome/Shell org.gnome.Shell.Eval \
    string:"$1" 2>&1) || { echo "$reply" >&2; return 1; }
  [[ $reply == *"boolean true"* ]] || { echo "the shell refused or threw: $reply" >&2; return 1; }
  sed -n 's/^ *string "\(.*\)"$/\1/p' <<<"$reply"
}

# gnome_shell_holds CONDITION: whether the JavaScript CONDITION is true in the shell now.
gnome_shell_holds() {
  [[ $(gnome_shell_eval "Boolean($1)" 2>/dev/null) == true ]]
}
