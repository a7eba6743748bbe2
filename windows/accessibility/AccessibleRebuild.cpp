/*
 * Discards an object's accessible interface; the query may build one just to delete it.
 */
#include "accessibility/AccessibleRebuild.h"

#include <QAccessible>

void rebuildAccessibleInterface(QObject *object)
{
    if (QAccessibleInterface *built = QAccessible::queryAccessibleInterface(object))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(built));
}
