#include "MainWindowProtocol.h"

#include "look/WindowPlacement.h"

#include <QPointer>
#include <QWidget>

namespace MainWindowProtocol {

namespace {
QPointer<QWidget> theMainWindow;
}

void setMainWindow(QWidget *mainWindow)
{
    theMainWindow = mainWindow;
}

QWidget *mainWindow()
{
    return theMainWindow;
}

void lock()
{
    if (theMainWindow)
        theMainWindow->setEnabled(false);
}

void handBack(const QWidget *from, Restore restore)
{
    if (!theMainWindow || !from->isVisible())
        return;
    theMainWindow->setEnabled(true);
    if (restore == Restore::FromMinimised) {
        const Qt::WindowStates away = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;
        theMainWindow->setWindowState(theMainWindow->windowState() & ~away);
    }
    WindowPlacement::bringToFront(theMainWindow);
}

void bringBack(const QWidget *from)
{
    if (theMainWindow && from->isVisible())
        WindowPlacement::bringToFront(theMainWindow);
}

} // namespace MainWindowProtocol
