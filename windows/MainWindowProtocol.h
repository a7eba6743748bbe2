#pragma once

class QWidget;

// How the other windows lend the main window out and give it back. The main window is disabled
// while the title picture or the high-score window waits for the player, and given back when
// they go; the rules and about windows only bring it to the front again.
namespace MainWindowProtocol {

// Given once, when the windows are made: the window the others lock and hand back. The protocol
// holds it weakly, so it reads as none after the window is gone.
void setMainWindow(QWidget *window);

// The main window, for the windows placed by it; null before it is made and after it is gone.
QWidget *mainWindow();

// Whether the main window was minimised and has not been brought back yet. On Wayland it cannot be
// brought back but by being mapped again, when it is handed back; a window shown meanwhile is not
// kept above it, or the compositor may hide the window with it (GNOME's does).
bool mainMinimisedAway();

// Disables the main window while another window waits for the player: `holder` is that window, or
// none in the pause after a win.
void lock(QWidget *holder = nullptr);

// The main window became the active one (restored from minimised, or clicked where the desktop
// gives a click the keyboard). While it is locked, the holder is raised and given the keyboard
// back: the locked window answers no key. On Wayland that is a request the compositor may refuse
// (GNOME's grants it only while the button of the click is still down, as its serial is the
// press's); where the keyboard stays on the main window, the keys that reach it are passed on
// to the holder.
void activated();

enum class Restore { AsItIs, FromMinimised };

// Enables the main window, shows it and brings it to the front, restored from minimised or
// maximised if asked. Nothing happens when `from` is not shown: on quit Qt closes the hidden
// windows too, and a window the player cannot see must not bring the main window back.
void handBack(const QWidget *from, Restore restore = Restore::AsItIs);

// Brings the main window to the front without enabling it, for the windows that never locked it.
// Like handBack(), nothing happens when `from` is not shown.
void bringBack(const QWidget *from);

// Whether a request to close the main window may close it: always while it is enabled, and while
// it is locked only when the program itself is leaving (closeByProgram(), QCoreApplication::quit()),
// since the window that holds it may be waiting for a winner's name. Refused, the request brings the
// holder to the front, as a click on the disabled window does. The desktop's requests cannot be told
// apart by their events: Qt's Wayland plugin of Qt 6.4 hands the compositor's close to QWindow::close(),
// which reaches the widget exactly as the program's own close() does.
bool mayClose();

// The program's own way out (File > EXIT, even from a screen reader's menu while the window is
// locked): closes the main window, locked or not. False if it stayed open.
bool closeByProgram();

} // namespace MainWindowProtocol
