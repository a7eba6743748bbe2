#pragma once

#include <QAccessible>

// Lets assistive technology see a label made a link as a link: named by where it leads, with a
// press action that opens it as a click does. Installed with the others by installAccessibility().
QAccessibleInterface *linkFactory(const QString &className, QObject *object);
