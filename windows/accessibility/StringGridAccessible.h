#pragma once

#include <QAccessible>

// Lets assistive technology read a string grid as a table: its header row as the column headers,
// the rows in sight under it as read-only cells with nothing to press. Installed by
// installAccessibility().
QAccessibleInterface *stringGridFactory(const QString &className, QObject *object);
