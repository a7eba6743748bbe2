#include "keys/ShortcutOfferedOnce.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWindow>

ShortcutOfferedOnce::ShortcutOfferedOnce(QObject *parent)
    : QObject(parent)
{
    qApp->installEventFilter(this);
}

bool ShortcutOfferedOnce::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        // The window system gives a window its keys as spontaneous events; a key press a window
        // is given by the program itself was held back and is being sent again. The window hands
        // it on to its focus widget, and the offer to the shortcuts comes before it gets there.
        if (qobject_cast<QWindow *>(watched))
            m_keySentAgain = !event->spontaneous();
        else
            m_keySentAgain = false;
        break;
    case QEvent::ShortcutOverride:
        if (m_keySentAgain) {
            event->accept();
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}
