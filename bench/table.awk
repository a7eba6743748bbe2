# Turns bench/run.sh's figures into the tables `make bench` prints. Input lines:
#   key<TAB>value                                     a micro benchmark (nanoseconds)
#   key<TAB>program<TAB>value                         a start-up figure of one program
#   ratio<TAB>key<TAB>a/b<TAB>median<TAB>q1<TAB>q3<TAB>low<TAB>high
#                                                     per-round ratios of a start-up figure, a over b,
#                                                     low-high the 95 % confidence interval of the median
#   latency<TAB>event<TAB>first|later<TAB>median<TAB>q1<TAB>q3<TAB>samples   an answer, in ms
#   memory<TAB>key<TAB>median                         memory after a played game, in KiB
#   fonts<TAB>files<TAB>families                      what fc-list reports
#   soak_growth_kib<TAB>before<TAB>after              resident KiB over the soak's clicks
#   instructions<TAB>program<TAB>count                exec until idle, under callgrind
# -v pairs=N, -v runs=N and -v dbus=... are printed under the tables.
BEGIN {
    FS = "\t"
    frameMs = 16.7
    held = 0; missed = 0
}

$1 == "ratio" { ratio[$2, $3] = $4; q1[$2, $3] = $5; q3[$2, $3] = $6; low[$2, $3] = $7; high[$2, $3] = $8; next }
$1 == "latency" {
    key = $2 SUBSEP $3
    if (!($2 in seenEvent)) { seenEvent[$2] = 1; events[++eventCount] = $2 }
    latency[key] = $4; latencyQ1[key] = $5; latencyQ3[key] = $6; latencyN[key] = $7
    next
}
$1 == "memory" { memory[$2] = $3; next }
$1 == "fonts" { fontFiles = $2; fontFamilies = $3; next }
$1 == "soak_growth_kib" { soakBefore = $2; soakAfter = $3; next }
$1 == "instructions" { instructions[$2] = $3; next }
NF == 3 { value[$1, $2] = $3; next }
NF == 2 { value[$1, "kelvane"] = $2 }

function verdict(ok) {
    if (ok) { ++held; return "holds" }
    ++missed
    return "MISSES"
}

function mib(kib) { return sprintf("%.1f MiB", kib / 1024) }

# A ratio row: the game's median, the yardstick's, the median per-round ratio with its interquartile
# range and the confidence interval of that median, and the verdict. "decided" when the interval
# lies wholly on one side of the target.
function ratioRow(label, key, pair, yardstick, target, unitDivisor, unit,    r, text, decided) {
    if (!((key, pair) in ratio)) {
        printf "%-46s %s\n", label, "missing"
        ++missed
        return
    }
    r = ratio[key, pair]
    if (target <= 0) {
        printf "%-46s %10s %10s  %.3f [IQR %.3f-%.3f, CI %.3f-%.3f]\n", label,
               sprintf("%.1f %s", value[key, "kelvane"] / unitDivisor, unit),
               sprintf("%.1f %s", value[key, yardstick] / unitDivisor, unit), r, q1[key, pair], q3[key, pair],
               low[key, pair], high[key, pair]
        return
    }
    decided = (high[key, pair] <= target || low[key, pair] > target) ? "decided" : "undecided"
    text = sprintf("%.3f [IQR %.3f-%.3f, CI %.3f-%.3f]", r, q1[key, pair], q3[key, pair], low[key, pair], high[key, pair])
    printf "%-46s %10s %10s  %-44s <= %.2f  %s (%s)\n", label,
           sprintf("%.1f %s", value[key, "kelvane"] / unitDivisor, unit),
           sprintf("%.1f %s", value[key, yardstick] / unitDivisor, unit), text, target, verdict(r <= target), decided
}

function latencyText(key) {
    if (!(key in latency))
        return "-"
    return sprintf("%.1f [%.1f-%.1f] n=%d", latency[key], latencyQ1[key], latencyQ3[key], latencyN[key])
}

function microRow(label, key, divisor, unit, target,    mine, text) {
    if (!((key, "kelvane") in value)) {
        printf "%-50s %s\n", label, "missing"
        ++missed
        return
    }
    mine = value[key, "kelvane"] / divisor
    text = target > 0 ? sprintf("< %g %s  %s", target, unit, verdict(mine < target)) : ""
    printf "%-50s %10.1f %-3s %s\n", label, mine, unit, text
}

END {
    print "Start-up (no window manager; " pairs " rounds of game, floor and bare program, order turned each round)"
    printf "%-46s %10s %10s  %-44s %-7s %s\n", "Figure", "Game", "Yardstick", "Round ratio [IQR, 95% CI of median]", "Target", "Verdict"
    ratioRow("Spawn to main window + title picture painted", "startup_ms", "kelvane/floor", "floor", 1.03, 1, "ms")
    ratioRow("  the same against the bare program", "startup_ms", "kelvane/bare", "bare", 0, 1, "ms")
    ratioRow("Peak memory (VmHWM 500 ms after), to floor", "peak_rss_kib", "kelvane/floor", "floor", 1.03, 1024, "MiB")
    ratioRow("Peak memory (VmHWM 500 ms after), to bare", "peak_rss_kib", "kelvane/bare", "bare", 1.10, 1024, "MiB")
    printf "%-46s %10s %10s  floor/bare: start-up %.3f, memory %.3f\n", "  the floor itself, to the bare program",
           sprintf("%.1f ms", value["startup_ms", "floor"]), sprintf("%.1f ms", value["startup_ms", "bare"]),
           ratio["startup_ms", "floor/bare"], ratio["peak_rss_kib", "floor/bare"]
    printf "%-46s %10s\n", "  game: spawn to main window mapped", sprintf("%.1f ms", value["mapped_ms", "kelvane"])
    if (("kelvane" in instructions) && ("floor" in instructions) && ("bare" in instructions))
        printf "%-46s %10.1f M %8.1f M  to floor %.3f, to bare %.3f (bare %.1f M); repeatable, includes the work after the first frame\n",
               "Instructions, exec until idle (callgrind)", instructions["kelvane"] / 1e6, instructions["floor"] / 1e6,
               instructions["kelvane"] / instructions["floor"], instructions["kelvane"] / instructions["bare"],
               instructions["bare"] / 1e6
    print ""

    print "Memory after a played game (F3, Rules, About, F2, clicks, two wins), median of " runs " games"
    printf "%-46s %10s   (start-up peak: %s)\n", "Peak (VmHWM)", mib(memory["after_game_peak_rss_kib"]), mib(value["peak_rss_kib", "kelvane"])
    printf "%-46s %10s\n", "Resident at the end (VmRSS)", mib(memory["after_game_rss_kib"])
    if (soakAfter != "") {
        growth = soakAfter - soakBefore
        printf "%-46s %10s   %d -> %d KiB  target <= 256 KiB  %s\n", "Memory growth over the soak's 100,000 clicks",
               growth " KiB", soakBefore, soakAfter, verdict(growth <= 256)
    } else {
        printf "%-46s %s\n", "Memory growth over the soak's clicks", "missing"
        ++missed
    }
    print ""

    print "Answers (openbox, XTest input, input to the last rectangle drawn before 150 ms of quiet; ms, median [IQR])"
    printf "%-50s %-26s %-26s %-9s %s\n", "Answer", "First use in a game", "Later", "Target", "Verdict (first use)"
    for (i = 1; i <= eventCount; ++i) {
        e = events[i]
        if (e ~ /^Floor:/) continue
        firstKey = e SUBSEP "first"
        printf "%-50s %-26s %-26s < %-7s %s\n", e, latencyText(firstKey), latencyText(e SUBSEP "later"), frameMs,
               (firstKey in latency) ? verdict(latency[firstKey] < frameMs) : "no figure"
    }
    for (i = 1; i <= eventCount; ++i) {
        e = events[i]
        if (e !~ /^Floor:/) continue
        printf "%-50s %-26s %-26s (yardstick: a window of any Qt program here)\n", e, latencyText(e SUBSEP "first"),
               latencyText(e SUBSEP "later")
    }
    print ""

    print "Micro benchmarks (offscreen, QBENCHMARK medians)"
    microRow("Grand Master click, handled and painted", "clickHandledAndPainted", 1000, "us", 500)
    microRow("  same, then the whole board forced to repaint", "clickWithWholeBoardRepaint", 1000, "us", 0)
    microRow("  handling alone, no painting", "clickHandlingOnly", 1000, "us", 0)
    microRow("  whole board repaint alone", "boardRepaintOnly", 1000, "us", 0)
    microRow("Move + win test, opening board", "moveAndWinTestOpening", 1, "ns", 1000)
    microRow("Move + win test, board filled to its last row", "moveAndWinTestFullScan", 1, "ns", 1000)
    microRow("Results file load + save (full table)", "resultsLoadAndSave", 1000, "us", 1000)
    microRow("  load alone", "resultsLoad", 1000, "us", 0)
    microRow("  save alone", "resultsSave", 1000, "us", 0)
    print ""

    print "Installed fonts (fc-list): " fontFiles " faces in " fontFamilies " families; Qt reads them all at start,"
    print "the floor and the bare program alike, so the ratios move with a machine's fonts."
    if (dbus != "")
        print "D-Bus session bus during the runs: " dbus
    print "Targets: " held " hold, " missed " miss."
}
