/*
 * Decides by key code whether a key event dismisses a window; Shift and the keypad modifier are
 * let through.
 */
#include "PutAwayKeys.h"

#include <QKeyEvent>

bool putsAway(const QKeyEvent *event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_Escape:
        return true;
    default:
        return false;
    }
}
