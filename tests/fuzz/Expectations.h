#pragma once

#include "HighScoreTable.h"
#include "Ranking.h"

#include <QString>

#include <optional>

// What the results file, the number reader and the ranking promise, worked out here a second way
// so the fuzzer can tell a wrong answer from a right one, not only a crash.

// Stops the run with a report, which libFuzzer keeps as a crash, when a promise is broken.
void require(bool condition, const char *broken);

// The number a grid cell holds by the documented rule (leading spaces, an optional sign, ASCII
// digits, within 32 bits), or nothing where the cell holds no number.
std::optional<qint32> expectedInteger(const QString &text);

// Whether every clicks and score cell of the rows holds a number.
bool allNumbersRead(const StagedRows &rows);

// The table rankEntries must give: a stable sort by score, highest first, cut to ten rows, with the
// numbers written back plainly. Only for rows whose numbers all read.
ResultsTable expectedRanking(const StagedRows &rows);
