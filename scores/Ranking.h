#pragma once

#include "HighScoreTable.h"
#include "IntegerText.h"

#include <QString>

#include <array>

// One high-score entry with its numbers read.
struct aa
{
    QString name;
    qint32 clicks = 0;
    QString level;
    qint32 score = 0;
};

// Grid rows 1..11: the table followed by the staged new entry; element k-1 is grid row k.
using StagedRows = std::array<EntryTexts, kTableRows + 1>;

// Sorts the staged entry into the table by score and returns the new rows 1..10; the lowest entry drops out.
// A newer entry never passes an older one with the same score. Throws InvalidInteger, before
// producing anything, if any clicks or score cell of rows 1..11 is not a number.
ResultsTable rankEntries(const StagedRows &rows);
