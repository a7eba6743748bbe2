#pragma once

#include <QAccessible>

// Lets assistive technology read a string grid as a table: its header row as the column headers,
// the rows in sight under it as read-only cells with nothing to press. Installed by
// installAccessibility().
QAccessibleInterface *stringGridFactory(const QString &className, QObject *object);

class StringGrid;

// Tells assistive technology that the reader's place in the grid is now this table row (1-based,
// as the grid counts its rows under the header): a screen reader reads that row out. The grid
// itself takes no keyboard, so nothing in it can be edited.
void presentGridRow(StringGrid *grid, int row);
