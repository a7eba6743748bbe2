#include "keys/ShortcutOfferedOnce.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QShortcutEvent>
#include <QWindow>

namespace {

bool isAltPress(const QEvent *event)
{
    return static_cast<const QKeyEvent *>(event)->key() == Qt::Key_Alt;
}

bool takenWithAlt(const QShortcutEvent *event)
{
    const QKeySequence &keys = event->key();
    return !keys.isEmpty() && (keys[0].keyboardModifiers() & Qt::AltModifier);
}

} // namespace

ShortcutOfferedOnce::ShortcutOfferedOnce(QObject *parent)
    : QObject(parent)
{
    qApp->installEventFilter(this);
}

// The window hands the key on to its focus widget, and the offer to the shortcuts comes before it
// gets there; the key counts as sent again for exactly that delivery, whether a widget takes it or
// not (a window behind a modal one drops it).
bool ShortcutOfferedOnce::deliverSentAgain(QObject *window, QEvent *event)
{
    if (isAltPress(event) && m_altTakenByShortcut) {
        m_altTakenByShortcut = false;
        return true;
    }
    const QScopedValueRollback<bool> sentAgain(m_keySentAgain, true);
    window->event(event);
    return true;
}

bool ShortcutOfferedOnce::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        // The window system gives a window its keys as spontaneous events; a key press a window
        // is given by the program itself was held back and is being sent again.
        if (!m_keySentAgain && !event->spontaneous() && qobject_cast<QWindow *>(watched))
            return deliverSentAgain(watched, event);
        break;
    case QEvent::ShortcutOverride:
        if (m_keySentAgain) {
            event->accept();
            return true;
        }
        // Offered from the window system: a new Alt press, not yet sent again.
        if (isAltPress(event))
            m_altTakenByShortcut = false;
        break;
    case QEvent::Shortcut:
        if (!m_keySentAgain && takenWithAlt(static_cast<QShortcutEvent *>(event)))
            m_altTakenByShortcut = true;
        break;
    default:
        break;
    }
    return false;
}
