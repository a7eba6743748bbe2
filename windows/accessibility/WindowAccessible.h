#pragma once

#include <QAccessible>

class QWidget;

// Lets assistive technology see a plain top-level window as a dialog, not an unnamed filler: a
// screen reader then names it by its title and reads out its texts when it comes up.
void readAsDialog(QWidget *window);

// The interface of a window marked by readAsDialog(); installed by installAccessibility().
QAccessibleInterface *dialogFactory(const QString &className, QObject *object);
