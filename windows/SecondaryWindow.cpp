#include "SecondaryWindow.h"

#include "MainWindowProtocol.h"
#include "accessibility/WindowAccessible.h"
#include "look/WindowPlacement.h"

#include <QEvent>
#include <QWidget>

namespace SecondaryWindow {

namespace {

// Seen before the window's own showEvent, before the window is mapped: a transient parent and a
// position set now are what the window manager (or compositor) gets with the window. Qt runs the
// filters installed later first, so a size kept by one of those is set before the window is centred.
class ShowingKeeper : public QObject
{
public:
    explicit ShowingKeeper(QWidget *window) : QObject(window), m_window(window)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        QWidget *owner = MainWindowProtocol::mainWindow();
        if (watched == m_window && event->type() == QEvent::Show && owner) {
            if (MainWindowProtocol::mainMinimisedAway()) {
                WindowPlacement::makeTransientFor(m_window, nullptr);
            } else {
                WindowPlacement::makeTransientFor(m_window, owner);
                WindowPlacement::centreOn(m_window, owner);
            }
            // Mapped again, a window keeps its old place in the stack, which without a window
            // manager is below the main window that was raised when it went.
            m_window->raise();
        }
        return false;
    }

private:
    QWidget *m_window;
};

} // namespace

void setUp(QWidget *window, Qt::WindowFlags decorations)
{
    // Qt tells the X11 window manager of a transient parent only for dialog-type windows.
    window->setWindowFlags(Qt::Dialog | decorations);
    // Closing the main window ends the program even while this one is up.
    window->setAttribute(Qt::WA_QuitOnClose, false);
    readAsDialog(window);
    new ShowingKeeper(window);
}

} // namespace SecondaryWindow
