/*
 * Gives each Picture widget a button or a plain graphic role, and lets a button be pressed through
 * the widget's own clicked() signal. pictureFactory() is the way in and returns null for objects
 * of other classes.
 */
#include "accessibility/PictureAccessible.h"

#include "controls/Picture.h"

#include <QAccessibleWidget>

namespace {

class PictureAccessible : public QAccessibleWidget
{
public:
    // The role is settled here, once: a focus policy changed later does not turn a graphic into a
    // button.
    explicit PictureAccessible(Picture *picture)
        : QAccessibleWidget(picture, picture->focusPolicy() != Qt::NoFocus ? QAccessible::Button : QAccessible::Graphic)
    {
    }

    QStringList actionNames() const override
    {
        return role() == QAccessible::Button ? QStringList { pressAction() } : QStringList();
    }

    void doAction(const QString &actionName) override
    {
        // The same path as a mouse click, and like it nothing while the window is disabled.
        if (actionName == pressAction() && role() == QAccessible::Button && widget()->isEnabled())
            emit static_cast<Picture *>(widget())->clicked();
    }
};

} // namespace

QAccessibleInterface *pictureFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("Picture") && object && object->isWidgetType())
        return new PictureAccessible(static_cast<Picture *>(object));
    return nullptr;
}
