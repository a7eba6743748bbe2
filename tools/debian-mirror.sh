# Sourced by the scripts that make Debian trees of their own (the other release's tree, the
# packaging tests' chroots), so that they use the registry this machine's apt is set up with.

# debian_mirror SUITE: the first Debian registry apt's sources name for SUITE, read at run time
# from both source formats (deb822 .sources and one-line .list), without a trailing slash.
debian_mirror() {
  local suite=$1 f
  {
    for f in /etc/apt/sources.list.d/*.sources; do
      [[ -f $f ]] || continue
      awk -v suite="$suite" '
        function flush() { if (deb && uris != "" && (" " suites " ") ~ (" " suite " ")) { print uris; exit } }
        /^[ \t]*$/ { flush(); deb = 0; uris = ""; suites = ""; next }
        /^Types:/ { deb = ($0 ~ /[ \t]deb([ \t]|$)/) }
        /^URIs:/ { split($0, u, /[ \t]+/); uris = u[2] }
        /^Suites:/ { suites = $0; sub(/^Suites:[ \t]*/, "", suites) }
        END { flush() }' "$f"
    done
    # One-line entries: deb [options] URI SUITE COMPONENTS...
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
      [[ -f $f ]] || continue
      awk -v suite="$suite" '
        $1 == "deb" {
          i = 2
          if ($i ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
          if ($(i + 1) == suite) { print $i; exit }
        }' "$f"
    done
  } 2>/dev/null | sed 's:/*$::' | head -n 1
}
