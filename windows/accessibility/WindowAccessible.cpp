/*
 * Marks a window with a dynamic property and gives marked widgets an accessible interface with the
 * Dialog role.
 */
#include "accessibility/WindowAccessible.h"

#include "accessibility/AccessibleRebuild.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace {

const char kReadAsDialog[] = "kelvaneReadAsDialog";

} // namespace

QAccessibleInterface *dialogFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("QWidget") && object && object->isWidgetType()
        && object->property(kReadAsDialog).toBool())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Dialog);
    return nullptr;
}

void readAsDialog(QWidget *window)
{
    // Marked before the rebuild, so that a factory asked from then on finds the property set.
    window->setProperty(kReadAsDialog, true);
    rebuildAccessibleInterface(window);
}
