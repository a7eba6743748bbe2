#pragma once

class QMargins;
class QPoint;
class QSize;
class QWidget;

namespace WindowPlacement {

// Gives a window this outer size (frame included) at this screen position. The frame is only
// known once the window manager has framed the window, so the size is corrected then, once; given
// a window already framed, the first showing takes its frame for the window's own until then.
void setOuterGeometry(QWidget *window, const QPoint &position, const QSize &outerSize,
                      const QWidget *framed = nullptr);

// The frame the window manager puts around a window: its own once it is known, and until then,
// on its first showing, the same as `framed` has, since every window of ours gets the same
// decorations; none for a frameless window.
QMargins frameMargins(const QWidget *window, const QWidget *framed);

// Centres a window, frame and all, on another one, kept on that window's screen. Called as the
// window is shown, before the window manager has framed it, so its frame is taken to be the owner's.
void centreOn(QWidget *window, const QWidget *owner);

// Shows a window, raises it and gives it the keyboard: what "show the window" means to the player.
void bringToFront(QWidget *window);

// Keeps a window above its owner without making it a Qt child: a child would be disabled
// along with its owner, and these windows must stay usable while the owner is disabled.
// The window manager only hears of it for dialog-type windows (Qt::Dialog). No owner: a window of
// its own again, from its next showing on.
void makeTransientFor(QWidget *window, QWidget *owner);

} // namespace WindowPlacement
