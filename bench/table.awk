# Turns bench/run.sh's figures (one "key<TAB>value" or "key<TAB>program<TAB>value" a line; times of
# the micro benchmarks in nanoseconds) into the one table `make bench` prints.
BEGIN {
    FS = "\t"
    # Per row: label, key, unit, how many raw units make one shown unit, target kind, target value.
    # "ratio" targets compare with the bare program; "below" targets are absolute, in shown units.
    n = 0
    row("Start-up: spawn to main window mapped and painted", "startup_ms", "ms", 1, "ratio", 1.15)
    row("  of which spawn to main window mapped", "mapped_ms", "ms", 1, "", 0)
    row("Peak resident memory (VmHWM, after 500 ms)", "peak_rss_kib", "MiB", 1024, "ratio", 1.20)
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

NF == 3 { value[$1, $2] = $3 }
NF == 2 { value[$1, "kelvane"] = $2 }

function shown(number, unit) { return sprintf("%.1f %s", number, unit) }

END {
    format = "%-50s %12s %12s %7s  %-16s %s\n"
    printf format, "Figure", "Median", "Bare", "Ratio", "Target", "Verdict"
    missing = 0
    for (i = 1; i <= n; ++i) {
        key = rowKey[i]
        if (!((key, "kelvane") in value)) {
            printf format, rowLabel[i], "missing", "", "", "", "no figure"
            ++missing
            continue
        }
        mine = value[key, "kelvane"] / rowDivisor[i]
        bare = ""; ratioText = ""; targetText = ""; verdict = ""
        if ((key, "bare") in value) {
            bareValue = value[key, "bare"] / rowDivisor[i]
            bare = shown(bareValue, rowUnit[i])
            ratioText = sprintf("%.2f", mine / bareValue)
        }
        if (rowKind[i] == "ratio") {
            ratio = mine / bareValue
            targetText = sprintf("<= %.2f x bare", rowTarget[i])
            verdict = ratio <= rowTarget[i] ? "holds" : sprintf("misses by %.0f%%", (ratio / rowTarget[i] - 1) * 100)
        } else if (rowKind[i] == "below") {
            targetText = sprintf("< %g %s", rowTarget[i], rowUnit[i])
            verdict = mine < rowTarget[i] ? "holds" : sprintf("misses by %.0f%%", (mine / rowTarget[i] - 1) * 100)
        }
        printf format, rowLabel[i], shown(mine, rowUnit[i]), bare, ratioText, targetText, verdict
    }
    if (missing > 0)
        exit 1
}
