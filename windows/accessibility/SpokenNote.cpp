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
    // A screen reader keeps quiet when the focus "moves" to the object it is already on.
    rebuildAccessibleInterface(this);
    QAccessibleEvent moved(this, QAccessible::Focus);
    QAccessible::updateAccessibility(&moved);
}
