#pragma once

#include <QAccessible>

// Lets assistive technology read a string grid as a table: its header row as the column headers,
// the rows in sight under it as read-only cells with nothing to press. Installed by
// installAccessibility().
QAccessibleInterface *stringGridFactory(const QString &className, QObject *object);

class StringGrid;

// A table row (1-based, as the grid counts its rows under the header) as a screen reader says it
// when the player walks the rows: each cell after its column's name, as a sighted player reads
// a cell under its header ("Rank 1, NAME Zoe, Clicks 4, Level Beginner, Score 1736.").
QString gridRowWords(const StringGrid *grid, int row);
// One cell of such a row, after its column's name ("NAME Zoe."): the player walks along a row.
QString gridCellWords(const StringGrid *grid, int row, int column);
