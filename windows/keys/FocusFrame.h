#pragma once

#include <Qt>

// When a control draws the keyboard's focus frame: only when the keyboard brought the focus there
// (Tab, Shift+Tab, a shortcut, or our own arrows), so a mouse player never sees one. The control
// shows it while it also has the focus.
class FocusFrame
{
public:
    // What the frame does when the focus goes away with the window (or into a menu) and comes back.
    // A board cell drops it: a window that comes back gives the focus to a cell the player did not
    // choose, and Space must not click a cell nobody sees chosen. A link keeps it: Tab is the only
    // way to it, and the player who tabbed there finds it where they left it.
    enum class WhenWindowReturns { Drop, Keep };

    explicit FocusFrame(WhenWindowReturns whenWindowReturns) : m_whenWindowReturns(whenWindowReturns) {}

    bool isUp() const { return m_up; }
    // The keyboard chose the control.
    void raise() { m_up = true; }
    // The mouse was used, or the control's window was put away.
    void drop() { m_up = false; }

    void focusIn(Qt::FocusReason reason);
    void focusOut(Qt::FocusReason reason);

private:
    bool keptAcross(Qt::FocusReason reason) const;

    WhenWindowReturns m_whenWindowReturns;
    bool m_up = false;
};
