#pragma once

#include <QString>

#include <array>

// The high-score grid: row 0 is the header, rows 1..10 the table, row 11 where a new winner is staged.
constexpr int kTableRows = 10;
constexpr int kStagingRow = 11;
constexpr int kEntryColumns = 4; // grid columns 1..4: name, clicks, level, score

// One row's texts as they stand in the grid: [0]=name [1]=clicks [2]=level [3]=score.
using EntryTexts = std::array<QString, kEntryColumns>;
// Table rows 1..10; element 0 is grid row 1.
using ResultsTable = std::array<EntryTexts, kTableRows>;

// Positions within EntryTexts (grid column minus one).
namespace EntryField {
enum : int { kName = 0, kClicks = 1, kLevel = 2, kScore = 3 };
}

// What an empty place in the table shows: no one has beaten it yet.
EntryTexts defaultEntry();
// A table of ten default entries, as a fresh installation shows it.
ResultsTable defaultTable();
