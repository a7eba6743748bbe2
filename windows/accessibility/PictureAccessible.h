#pragma once

#include <QAccessible>

// Lets assistive technology see the pictures the keyboard can reach (the board's cells, the title picture)
// as buttons it can press, and other pictures as graphics. Installed by installAccessibility().
QAccessibleInterface *pictureFactory(const QString &className, QObject *object);
