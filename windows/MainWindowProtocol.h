#pragma once

class QWidget;

// How the other windows lend the main window out and give it back. The main window is disabled
// while the title picture or the high-score window waits for the player, and given back when
// they go; the rules and about windows only bring it to the front again.
namespace MainWindowProtocol {

// The main window, Form1, for the windows placed by it; null before it is made and after it is gone.
QWidget *mainWindow();

// Disables the main window while another window waits for the player.
void lock();

enum class Restore { AsItIs, FromMinimised };

// Enables the main window, shows it and brings it to the front, restored from minimised or
// maximised if asked. Nothing happens when `from` is not shown: on quit Qt closes the hidden
// windows too, and a window the player cannot see must not bring the main window back.
void handBack(const QWidget *from, Restore restore = Restore::AsItIs);

// Brings the main window to the front without enabling it, for the windows that never locked it.
// Like handBack(), nothing happens when `from` is not shown.
void bringBack(const QWidget *from);

} // namespace MainWindowProtocol
