# Turns bench/run.sh's figures into the one table `make bench` prints. Input lines:
#   key<TAB>value                       a micro benchmark (nanoseconds)
#   key<TAB>program<TAB>value           a start-up figure of one program
#   ratio<TAB>key<TAB>median<TAB>q1<TAB>q3   the per-pair ratios game/bare of a start-up figure
# -v pairs=N and -v dbus=... (the start-up runs' pair count and D-Bus session bus) are printed under it.
BEGIN {
    FS = "\t"
    # Per row: label, key, unit, how many raw units make one shown unit, target kind, target value.
    # "ratio" targets hold the median of the per-pair ratios to the bare program; "below" targets
    # are absolute, in shown units.
    n = 0
    row("Start-up: spawn to main window mapped and painted", "startup_ms", "ms", 1, "ratio", 1.10)
    row("  of which spawn to main window mapped", "mapped_ms", "ms", 1, "", 0)
    row("Peak resident memory (VmHWM, after 500 ms)", "peak_rss_kib", "MiB", 1024, "ratio", 1.10)
    row("Grand Master click, handled and painted", "clickHandledAndPainted", "us", 1000, "below", 500)
    row("  same, then the whole board forced to repaint", "clickWithWholeBoardRepaint", "us", 1000, "", 0)
    row("  handling alone, no painting", "clickHandlingOnly", "us", 1000, "", 0)
    row("  whole board repaint alone", "boardRepaintOnly", "us", 1000, "", 0)
    row("Move + win test, opening board", "moveAndWinTestOpening", "ns", 1, "below", 1000)
    row("Move + win test, board filled to its last row", "moveAndWinTestFullScan", "ns", 1, "below", 1000)
    row("Results file load + save (full table)", "resultsLoadAndSave", "us", 1000, "below", 1000)
    row("  load alone", "resultsLoad", "us", 1000, "", 0)
    row("  save alone", "resultsSave", "us", 1000, "", 0)
}

function row(label, key, unit, divisor, kind, target) {
    ++n
    rowLabel[n] = label; rowKey[n] = key; rowUnit[n] = unit
    rowDivisor[n] = divisor; rowKind[n] = kind; rowTarget[n] = target
}

$1 == "ratio" && NF == 5 { pairRatio[$2] = $3; pairQ1[$2] = $4; pairQ3[$2] = $5; next }
NF == 3 { value[$1, $2] = $3 }
NF == 2 { value[$1, "kelvane"] = $2 }

function shown(number, unit) { return sprintf("%.1f %s", number, unit) }

END {
    format = "%-50s %11s %11s %6s  %-18s %-16s %s\n"
    printf format, "Figure", "Median", "Bare", "Ratio", "Pair ratio [IQR]", "Target", "Verdict"
    missing = 0
    for (i = 1; i <= n; ++i) {
        key = rowKey[i]
        if (!((key, "kelvane") in value) || (rowKind[i] == "ratio" && !(key in pairRatio))) {
            printf format, rowLabel[i], "missing", "", "", "", "", "no figure"
            ++missing
            continue
        }
        mine = value[key, "kelvane"] / rowDivisor[i]
        bare = ""; ratioText = ""; pairText = ""; targetText = ""; verdict = ""
        if ((key, "bare") in value) {
            bareValue = value[key, "bare"] / rowDivisor[i]
            bare = shown(bareValue, rowUnit[i])
            ratioText = sprintf("%.2f", mine / bareValue)
        }
        if (key in pairRatio)
            pairText = sprintf("%.2f [%.2f-%.2f]", pairRatio[key], pairQ1[key], pairQ3[key])
        if (rowKind[i] == "ratio") {
            ratio = pairRatio[key]
            targetText = sprintf("<= %.2f x bare", rowTarget[i])
            verdict = ratio <= rowTarget[i] ? "holds" : sprintf("misses by %.0f%%", (ratio / rowTarget[i] - 1) * 100)
        } else if (rowKind[i] == "below") {
            targetText = sprintf("< %g %s", rowTarget[i], rowUnit[i])
            verdict = mine < rowTarget[i] ? "holds" : sprintf("misses by %.0f%%", (mine / rowTarget[i] - 1) * 100)
        }
        printf format, rowLabel[i], shown(mine, rowUnit[i]), bare, ratioText, pairText, targetText, verdict
    }
    print ""
    print "Ratio: of the two medians. Pair ratio: median of the per-pair ratios game/bare over " \
          (pairs != "" ? pairs " alternating pairs" : "the pairs") ","
    print "with its interquartile range; the start-up targets are checked against it."
    if (dbus != "")
        print "D-Bus session bus during start-up runs: " dbus
    if (missing > 0)
        exit 1
}
