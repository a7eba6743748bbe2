#pragma once

#include "FileIdentity.h"
#include "HighScoreTable.h"
#include "InOutError.h"

#include <QString>

// The results file: 40 fixed-size records and nothing else, table row 1's name, clicks, level and
// score first. Each record is a length byte, the text in Windows-1252, then padding up to 201 bytes.
// The layout is shared with older copies of the game, so it must not change.
constexpr char kResultsFileName[] = "KelvaneResults.txt"; // relative: it lives in the working directory
constexpr int kRecordSize = 201;
constexpr int kMaxTextLength = 200;
constexpr int kRecordCount = kTableRows * kEntryColumns;

// Replaces the table's rows with the file's, row by row. Without a file the table is left as it is.
// Throws InOutError; a file that ends early leaves the rows it did not fully hold untouched. A link
// that may not be followed (see FileLinks.h) is "File access denied", and nothing is read.
// identity, if given, is set to the file read (or tried), to tell later whether it was replaced.
void loadResults(const QString &path, ResultsTable &table, FileIdentity *identity = nullptr);

// Writes the whole table, replacing any previous file only once everything is written and synced,
// after removing temporary files an interrupted save left beside it.
// Texts are cut to their first 200 characters. Throws InOutError and then leaves any old file as it was.
void saveResults(const QString &path, const ResultsTable &table);
