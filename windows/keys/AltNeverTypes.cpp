#include "keys/AltNeverTypes.h"

#include <QKeyEvent>
#include <QWidget>

AltNeverTypes::AltNeverTypes(QWidget *box)
    : QObject(box)
{
    box->installEventFilter(this);
}

bool AltNeverTypes::eventFilter(QObject *, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    // AltGr, which types the third letter of a key, comes as its own modifier, not as Alt.
    if (!(key->modifiers() & (Qt::AltModifier | Qt::MetaModifier)) || key->text().isEmpty()
        || !key->text().front().isPrint())
        return false;
    event->accept();
    return true;
}
