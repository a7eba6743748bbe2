#include "accessibility/PassingFocus.h"

#include "MainWindowProtocol.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace PassingFocus {

namespace {

// Orca 48, heard with Qt 6.8, moves to whatever object a focus report names, even one that no
// longer has the keyboard or whose window is no longer active. Orca 43 passes over such reports.
constexpr bool kEveryFocusReportIsHeard = QT_VERSION >= QT_VERSION_CHECK(6, 8, 0);

QAccessible::UpdateHandler nextHandler = nullptr;

// From the moment another window was asked forward to the next turn of the loop: a report held
// meanwhile is dropped.
bool otherWindowForward = false;
bool turnEndAwaited = false;

std::vector<QPointer<const QWidget>> passingWindows;

bool passesReports(const QWidget *window)
{
    return std::find(passingWindows.begin(), passingWindows.end(), window) != passingWindows.end();
}

// The widget the last FocusIn went to, and why, until its focus report has been seen.
QPointer<QWidget> focusedWidget;
Qt::FocusReason focusedReason = Qt::OtherFocusReason;

// The focus report given in passing, while it waits; and the last other window that reported
// meanwhile (a message box reports its texts while it is made, before it shows).
bool holding = false;
QPointer<const QWidget> reportingWindow;

// While the main window is being locked for another window: the toolkit reports the widget that
// loses the keyboard then (the cell, already disabled), which is no move either.
bool mainWindowLocking = false;
QPointer<QObject> heldObject;
int heldChild = -1;

void handle(QAccessibleEvent *event);

void passOn(QAccessibleEvent *event)
{
    if (nextHandler) {
        nextHandler(event);
        return;
    }
    // The toolkit's own delivery, reached by its public call with this handler out of the way.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(&handle);
}

const QWidget *windowOf(const QObject *object)
{
    const auto *widget = qobject_cast<const QWidget *>(object);
    return widget ? widget->window() : nullptr;
}

bool ofMainWindow(const QObject *object)
{
    const QWidget *window = windowOf(object);
    return window && window == MainWindowProtocol::mainWindow();
}

// The window of a report from one that covers the main one when shown (any but a menu or a
// tooltip, and one that lets the main window's reports pass); none otherwise.
const QWidget *coveringWindowOf(const QObject *object)
{
    const QWidget *window = windowOf(object);
    if (!window || window == MainWindowProtocol::mainWindow() || passesReports(window))
        return nullptr;
    const Qt::WindowType type = window->windowType();
    return type == Qt::Popup || type == Qt::ToolTip ? nullptr : window;
}

// The keyboard handed back by a menu, or given to the main window's focus as the window becomes
// active again: the window manager may tell of that together with a key that opens another window.
bool givenInPassing(Qt::FocusReason reason)
{
    return reason == Qt::MenuBarFocusReason || reason == Qt::PopupFocusReason
           || reason == Qt::ActiveWindowFocusReason;
}

void releaseHeld()
{
    if (!holding)
        return;
    holding = false;
    const bool covered = reportingWindow && reportingWindow->isVisible();
    reportingWindow = nullptr;
    if (otherWindowForward || covered || !heldObject)
        return;
    QAccessibleEvent focus(heldObject.data(), QAccessible::Focus);
    if (heldChild >= 0)
        focus.setChild(heldChild);
    passOn(&focus);
}

void endTurn()
{
    turnEndAwaited = false;
    releaseHeld();
    otherWindowForward = false;
}

void awaitTurnEnd()
{
    if (turnEndAwaited)
        return;
    turnEndAwaited = true;
    QTimer::singleShot(0, QCoreApplication::instance(), &endTurn);
}

// While another window holds the main window, the keyboard is that window's: a report of the
// main window's focus then comes of the window manager activating it in passing (after the name
// entry was closed, say), and the cell it names is disabled.
bool mainWindowLocked()
{
    const QWidget *main = MainWindowProtocol::mainWindow();
    return main && !main->isEnabled();
}

void handle(QAccessibleEvent *event)
{
    QObject *object = event->object();
    const bool ofMain = ofMainWindow(object);
    if (holding) {
        // What the main window and its menus say after the held report must still come after it.
        if (const QWidget *window = coveringWindowOf(object))
            reportingWindow = window;
        else
            releaseHeld();
    }

    if (event->type() == QAccessible::Focus && ofMain && (mainWindowLocking || mainWindowLocked()))
        return;
    if (event->type() == QAccessible::Focus && ofMain) {
        const bool inPassing = object == focusedWidget && givenInPassing(focusedReason);
        focusedWidget = nullptr;
        if (inPassing) {
            holding = true;
            heldObject = object;
            heldChild = event->child();
            awaitTurnEnd();
            return;
        }
    }
    passOn(event);
}

// Notes why each widget gets the keyboard: its focus report follows straight after.
class FocusReasons : public QObject
{
public:
    FocusReasons() : QObject(QCoreApplication::instance())
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn && watched->isWidgetType()) {
            focusedWidget = static_cast<QWidget *>(watched);
            focusedReason = static_cast<QFocusEvent *>(event)->reason();
        }
        return false;
    }
};

} // namespace

void install()
{
    static bool installed = false;
    if (!kEveryFocusReportIsHeard || installed || !QCoreApplication::instance())
        return;
    installed = true;
    new FocusReasons;
    nextHandler = QAccessible::installUpdateHandler(&handle);
}

void windowAskedForward(const QWidget *window)
{
    if (!kEveryFocusReportIsHeard || !window || window == MainWindowProtocol::mainWindow() || passesReports(window))
        return;
    otherWindowForward = true;
    releaseHeld();
    awaitTurnEnd();
}

void lockMainWindow(QWidget *mainWindow)
{
    // A report a menu handed back and still held is dropped too: the window that locks the main
    // window comes over it.
    if (kEveryFocusReportIsHeard)
        holding = false;
    mainWindowLocking = kEveryFocusReportIsHeard;
    mainWindow->setEnabled(false);
    mainWindowLocking = false;
}

void passReportsWhileForward(const QWidget *window)
{
    passingWindows.erase(std::remove(passingWindows.begin(), passingWindows.end(), nullptr), passingWindows.end());
    passingWindows.emplace_back(window);
}

} // namespace PassingFocus
