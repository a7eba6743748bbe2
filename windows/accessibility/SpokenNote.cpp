#include "accessibility/SpokenNote.h"

#include "accessibility/AccessibleRebuild.h"

#include <QAccessible>

SpokenNote::SpokenNote(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SpokenNote"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 0, 0);
}

void SpokenNote::say(const QString &text)
{
    m_text = text;
    if (!QAccessible::isActive())
        return;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Said as it is, and the screen reader's idea of where the focus is stays where it was.
    QAccessibleAnnouncementEvent announcement(this, text);
    QAccessible::updateAccessibility(&announcement);
#else
    // A screen reader keeps quiet when the focus "moves" to the object it is already on.
    rebuildAccessibleInterface(this);
    QAccessibleEvent moved(this, QAccessible::Focus);
    QAccessible::updateAccessibility(&moved);
#endif
}
