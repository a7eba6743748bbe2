#pragma once

#include <Qt>

class QWidget;

// What every window but the main one is: a dialog-type top-level window of its own (never a Qt
// child, which would be disabled with the main window), read as a dialog by screen readers, not
// keeping the program alive when the main window closes, and at each showing kept above the main
// window, centred on it, and raised, even where no window manager restacks it.
namespace SecondaryWindow {

// `decorations` are the window's frame and buttons (Qt::FramelessWindowHint for none). Call it
// before anything else watches the window's showing, so that what those do (sizing it) comes first.
void setUp(QWidget *window, Qt::WindowFlags decorations);

} // namespace SecondaryWindow
