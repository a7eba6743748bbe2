#pragma once

#include <QAccessible>

class QLineEdit;

// Lets a screen reader speak the box's text whole: the box says its text is one run of the same
// attributes instead of none.
void speakAsOneRun(QLineEdit *edit);

// The interface of a box marked by speakAsOneRun(); installed by installAccessibility().
QAccessibleInterface *lineEditFactory(const QString &className, QObject *object);
