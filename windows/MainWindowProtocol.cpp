#include "MainWindowProtocol.h"

#include "look/WindowPlacement.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace MainWindowProtocol {

namespace {

QPointer<QWidget> theMainWindow;
QPointer<QWidget> theHolder;

bool holderWaiting()
{
    return theMainWindow && !theMainWindow->isEnabled() && theHolder && theHolder->isVisible();
}

void bringHolderForward()
{
    if (holderWaiting()) {
        theHolder->raise();
        theHolder->activateWindow();
    }
}

// Watches the main window's activation.
class ActivationWatch : public QObject
{
public:
    explicit ActivationWatch(QWidget *mainWindow) : QObject(mainWindow)
    {
        mainWindow->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::WindowActivate && watched == theMainWindow && holderWaiting()) {
            // Once the activation has settled: asked for in the middle of it, the desktop may undo it.
            QTimer::singleShot(0, this, &bringHolderForward);
        }
        return false;
    }
};

} // namespace

void setMainWindow(QWidget *mainWindow)
{
    theMainWindow = mainWindow;
    theHolder = nullptr;
    if (mainWindow)
        new ActivationWatch(mainWindow);
}

QWidget *mainWindow()
{
    return theMainWindow;
}

void lock(QWidget *holder)
{
    if (!theMainWindow)
        return;
    theMainWindow->setEnabled(false);
    theHolder = holder;
}

void handBack(const QWidget *from, Restore restore)
{
    if (!theMainWindow || !from->isVisible())
        return;
    theHolder = nullptr;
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

bool mayClose()
{
    if (!theMainWindow || theMainWindow->isEnabled())
        return true;
    bringHolderForward();
    return false;
}

} // namespace MainWindowProtocol
