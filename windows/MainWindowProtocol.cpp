#include "MainWindowProtocol.h"

#include "Forms.h"
#include "look/WindowPlacement.h"
#include "Unit1.h"

#include <QPointer>
#include <QTimer>

namespace MainWindowProtocol {

namespace {

// The window that locked the main window and waits for the player; none in the pause after a win.
QPointer<QWidget> theHolder;

bool holderWaiting()
{
    return Form1 && !Form1->isEnabled() && theHolder && theHolder->isVisible();
}

void bringHolderForward()
{
    if (holderWaiting()) {
        theHolder->raise();
        theHolder->activateWindow();
    }
}

} // namespace

QWidget *mainWindow()
{
    return Form1;
}

void lock(QWidget *holder)
{
    if (!Form1)
        return;
    Form1->setEnabled(false);
    theHolder = holder;
}

void handBack(const QWidget *from, Restore restore)
{
    if (!Form1 || !from->isVisible())
        return;
    theHolder = nullptr;
    Form1->setEnabled(true);
    if (restore == Restore::FromMinimised) {
        const Qt::WindowStates away = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;
        Form1->setWindowState(Form1->windowState() & ~away);
    }
    WindowPlacement::bringToFront(Form1);
}

void bringBack(const QWidget *from)
{
    if (Form1 && from->isVisible())
        WindowPlacement::bringToFront(Form1);
}

void activated()
{
    // Once the activation has settled: asked for in the middle of it, the desktop may undo it.
    if (holderWaiting())
        QTimer::singleShot(0, theHolder, &bringHolderForward);
}

bool mayClose()
{
    if (!Form1 || Form1->isEnabled())
        return true;
    bringHolderForward();
    return false;
}

} // namespace MainWindowProtocol
