#pragma once

#include <QAccessible>

class QPlainTextEdit;

// Lets assistive technology read a read-only text box as one static text, its lines joined into
// the sentences they break up, instead of a text field to be walked line by line.
void readAsOneText(QPlainTextEdit *memo);

// The interface of a box marked by readAsOneText(); installed by installAccessibility().
QAccessibleInterface *textCardFactory(const QString &className, QObject *object);
