#pragma once

class QWidget;

// Focus reports the toolkit sends for the main window in passing, which a screen reader that
// trusts every focus report speaks as a move back to the board. When a menu item is chosen, the
// menu bar hands the keyboard back to the cell before the item's command runs; when that command
// brings another window to the front, the report of the cell is already on its way, and is heard
// between the new window's name and its text. So the report a menu hands back waits until the
// loop turns, or until the next report, and is dropped if another window was asked forward
// meanwhile. In the same turn, once another window has come forward, no report of the main
// window's widgets is passed on: locking the main window reports the cell that loses the keyboard.
namespace PassingFocus {

// Called once, before the first window. Does nothing where the screen readers the toolkit is
// heard with leave such reports alone (Qt before 6.8, with Orca 43).
void install();

// Another of the game's windows is asked to the front now.
void windowAskedForward(const QWidget *window);

} // namespace PassingFocus
