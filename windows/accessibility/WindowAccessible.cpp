#include "accessibility/WindowAccessible.h"

#include "accessibility/AccessibleRebuild.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace {

const char kReadAsDialog[] = "kelvaneReadAsDialog";

QAccessibleInterface *dialogFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("QWidget") && object && object->isWidgetType()
        && object->property(kReadAsDialog).toBool())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Dialog);
    return nullptr;
}

} // namespace

void readAsDialog(QWidget *window)
{
    // Qt keeps each factory once, however often it is installed.
    QAccessible::installFactory(dialogFactory);
    window->setProperty(kReadAsDialog, true);
    rebuildAccessibleInterface(window);
}
