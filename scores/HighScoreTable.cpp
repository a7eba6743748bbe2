/*
 * Fills all ten rows with copies of one placeholder entry, numbers included as text.
 */
#include "HighScoreTable.h"

EntryTexts defaultEntry()
{
    return {QStringLiteral("Unknown"), QStringLiteral("999"), QStringLiteral("Beginner"), QStringLiteral("0")};
}

ResultsTable defaultTable()
{
    ResultsTable table;
    table.fill(defaultEntry());
    return table;
}
