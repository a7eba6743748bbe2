#pragma once

class QWidget;

// Focus reports the toolkit sends for the main window in passing, which a screen reader that
// trusts every focus report speaks as a move back to the board. When a menu item is chosen, the
// menu bar gives the keyboard back to the cell before the item's command runs; when that command
// brings another window to the front, the report of the cell is already on its way, and is heard
// between the new window's name and its text. The same goes for the main window becoming active
// again, which a window manager may tell of together with the key that opens another window. So
// such a report waits until the loop turns or until
// the next report of the main window or its menus, and is dropped if another window was asked
// forward or shown meanwhile. Locking the main window for another reports the cell that loses the
// keyboard; that report is not passed on either.
namespace PassingFocus {

// Called once, before the first window. Does nothing where the screen readers the toolkit is
// heard with leave such reports alone (Qt before 6.8, with Orca 43).
void install();

// Another of the game's windows is asked to the front now.
void windowAskedForward(const QWidget *window);

// Disables the main window for another that holds it, with no report of the cell that loses the
// keyboard: the other window's own reports follow.
void lockMainWindow(QWidget *mainWindow);

// A window whose keyboard lands on a control of its own as it comes up (the about window's first
// link). Orca 48, presenting the key that opened it, finds that control focused and takes it for
// where it already is: it says the control only when the focus comes to it from elsewhere. While
// such a window comes forward the main window's reports are passed on, the cell heard before the
// control being the lesser loss.
void passReportsWhileForward(const QWidget *window);

} // namespace PassingFocus
