#pragma once

class QPoint;
class QSize;
class QWidget;

namespace WindowPlacement {

// Gives a window this outer size (frame included) at this screen position. The frame is only
// known once the window manager has framed the window, so the size is corrected then, once.
void setOuterGeometry(QWidget *window, const QPoint &position, const QSize &outerSize);

// Centres a window on another one, kept on that window's screen.
void centreOn(QWidget *window, const QWidget *owner);

// Shows a window, raises it and gives it the keyboard: what "show the window" means to the player.
void bringToFront(QWidget *window);

// Keeps a window above its owner without making it a Qt child: a child would be disabled
// along with its owner, and these windows must stay usable while the owner is disabled.
// The window manager only hears of it for dialog-type windows (Qt::Dialog).
void makeTransientFor(QWidget *window, QWidget *owner);

} // namespace WindowPlacement
