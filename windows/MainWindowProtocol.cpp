#include "MainWindowProtocol.h"

#include "look/WindowPlacement.h"

#include <QPointer>
#include <QWidget>
#include <QTimer>

namespace MainWindowProtocol {

namespace {

// The window every other window lends out and gets back.
QPointer<QWidget> theMain;

// The window that locked the main window and waits for the player; none in the pause after a win.
QPointer<QWidget> theHolder;

bool holderWaiting()
{
    return theMain && !theMain->isEnabled() && theHolder && theHolder->isVisible();
}

void bringHolderForward()
{
    if (holderWaiting()) {
        theHolder->raise();
        theHolder->activateWindow();
    }
}

} // namespace

void setMainWindow(QWidget *window)
{
    theMain = window;
}

QWidget *mainWindow()
{
    return theMain;
}

void lock(QWidget *holder)
{
    if (!theMain)
        return;
    theMain->setEnabled(false);
    theHolder = holder;
}

void handBack(const QWidget *from, Restore restore)
{
    if (!theMain || !from->isVisible())
        return;
    theHolder = nullptr;
    theMain->setEnabled(true);
    if (restore == Restore::FromMinimised) {
        const Qt::WindowStates away = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;
        theMain->setWindowState(theMain->windowState() & ~away);
    }
    WindowPlacement::bringToFront(theMain);
}

void bringBack(const QWidget *from)
{
    if (theMain && from->isVisible())
        WindowPlacement::bringToFront(theMain);
}

void activated()
{
    // Once the activation has settled: asked for in the middle of it, the desktop may undo it.
    if (holderWaiting())
        QTimer::singleShot(0, theHolder, &bringHolderForward);
}

bool mayClose()
{
    if (!theMain || theMain->isEnabled())
        return true;
    bringHolderForward();
    return false;
}

} // namespace MainWindowProtocol
