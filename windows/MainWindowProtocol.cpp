#include "MainWindowProtocol.h"

#include "accessibility/PassingFocus.h"
#include "look/WindowPlacement.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <QTimer>
#include <QWindow>

namespace MainWindowProtocol {

namespace {

constexpr char kWayland[] = "wayland";

// The window every other window lends out and gets back.
QPointer<QWidget> theMain;

// The window that locked the main window and waits for the player; none in the pause after a win.
QPointer<QWidget> theHolder;

// Set while the program closes its windows itself; the close requests seen meanwhile are its own.
bool programLeaving = false;

// Whether the main window was minimised and has not been active since. Qt's Wayland plugin forgets
// the minimised state as soon as it has asked for it (no compositor reports it), so it is kept here.
bool minimisedAway = false;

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

// The holder's request for the keyboard, made when the main window got it, may have been refused:
// GNOME grants one only for the serial of the keyboard's arrival or of a key or button, and Qt's
// Wayland plugin asks with the serial of the last event, often the pointer's entry into a window
// just mapped again. A key's release is such an event, so the holder asks once more then.
void askAgainForTheKeyboard()
{
    if (holderWaiting() && !theHolder->isActiveWindow())
        bringHolderForward();
}

// The holder mapped again as a window of its own: the main window was minimised from its own title
// bar while the holder waits. GNOME's compositor hides a window's dialogs along with it, and where
// no task bar or overview can bring the main window back, nothing of the game would be left to
// reach; mapped again with no parent, the holder stays. The main window comes back when it is
// handed back.
void holderOnItsOwn()
{
    if (!holderWaiting() || !minimisedAway)
        return;
    theHolder->hide();
    theHolder->show();
    bringHolderForward();
}

// A key that reached the locked main window: the compositor kept the keyboard there (one with no
// way for a client to hand it on, or one that refused the request). It does there what it does
// in the holder, to the holder's focus and up from it, so that no typed letter and no Escape is lost.
void passKeyToHolder(const QKeyEvent &key)
{
    QWidget *target = theHolder->focusWidget() ? theHolder->focusWidget() : theHolder.data();
    QKeyEvent passed(key.type(), key.key(), key.modifiers(), key.nativeScanCode(), key.nativeVirtualKey(),
                     key.nativeModifiers(), key.text(), key.isAutoRepeat(), key.count());
    QCoreApplication::sendEvent(target, &passed);
}

// Seen for the whole program, before the windows see them:
// - QCoreApplication::quit() closes every window before the loop ends; the quit marks those closes
//   as the program's own until the events already queued have run.
// - A key on the locked main window, at its native window (the disabled widget is not told of it),
//   passed to the holder.
class ProgramEvents : public QObject
{
public:
    ProgramEvents() : QObject(QCoreApplication::instance())
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit) {
            programLeaving = true;
            QTimer::singleShot(0, this, [] { programLeaving = false; });
        } else if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) && theMain
                   && watched == theMain->windowHandle() && holderWaiting()) {
            passKeyToHolder(*static_cast<QKeyEvent *>(event));
            if (event->type() == QEvent::KeyRelease)
                askAgainForTheKeyboard();
            return true;
        } else if (event->type() == QEvent::Show && theMain && watched == theMain && theMain->windowHandle()) {
            connect(theMain->windowHandle(), &QWindow::windowStateChanged, this, &ProgramEvents::noteState,
                    Qt::UniqueConnection);
        }
        return false;
    }

    // Seen on the native window: the toolkit's own title bar minimises it there, and Qt's Wayland
    // plugin never tells the widget (nor, from Qt 6.8 on, keeps the state at all).
    void noteState(Qt::WindowState state)
    {
        if (!(state & Qt::WindowMinimized))
            return;
        minimisedAway = true;
        // Once the title bar's click is over: the holder is made again outside its handler.
        if (holderWaiting() && QGuiApplication::platformName() == QLatin1String(kWayland))
            QTimer::singleShot(0, theHolder, &holderOnItsOwn);
    }
};

} // namespace

void setMainWindow(QWidget *window)
{
    theMain = window;
    static QPointer<ProgramEvents> watcher;
    if (!watcher && QCoreApplication::instance())
        watcher = new ProgramEvents;
}

QWidget *mainWindow()
{
    return theMain;
}

bool mainMinimisedAway()
{
    return theMain && minimisedAway;
}

void lock(QWidget *holder)
{
    if (!theMain)
        return;
    PassingFocus::lockMainWindow(theMain);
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
    // A Wayland client cannot take its window out of the minimised state, and some compositors
    // (weston's desktop) offer the player no way to either: mapped again, it comes back.
    if (minimisedAway && QGuiApplication::platformName() == QLatin1String(kWayland)) {
        theMain->hide();
        minimisedAway = false;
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
    // On Wayland the toolkit reports the keyboard's arrival only after a round trip, so the click on
    // the title bar's minimise button is followed by the main window's activation. That says nothing
    // of its being back; there only the hand-back's mapping again brings it back for sure.
    if (QGuiApplication::platformName() != QLatin1String(kWayland))
        minimisedAway = false;
    // Once the activation has settled: asked for in the middle of it, the desktop may undo it.
    if (holderWaiting())
        QTimer::singleShot(0, theHolder, &bringHolderForward);
}

bool mayClose()
{
    if (!theMain || theMain->isEnabled() || programLeaving)
        return true;
    bringHolderForward();
    return false;
}

bool closeByProgram()
{
    if (!theMain)
        return true;
    const bool wasLeaving = programLeaving;
    programLeaving = true;
    const bool closed = theMain->close();
    programLeaving = wasLeaving;
    return closed;
}

} // namespace MainWindowProtocol
