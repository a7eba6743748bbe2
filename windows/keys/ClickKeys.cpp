#include "keys/ClickKeys.h"

#include <QKeyEvent>

namespace {

bool plain(const QKeyEvent *event)
{
    return !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

} // namespace

bool pressesLikeAClick(const QKeyEvent *event)
{
    const int key = event->key();
    return plain(event) && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space);
}

bool putsAwayLikeAClick(const QKeyEvent *event)
{
    return pressesLikeAClick(event) || (plain(event) && event->key() == Qt::Key_Escape);
}
