#pragma once

#include <QAccessible>

// Lets assistive technology read a spoken note as a line of text: its last words as its name.
// Installed by installAccessibility().
QAccessibleInterface *spokenNoteFactory(const QString &className, QObject *object);
