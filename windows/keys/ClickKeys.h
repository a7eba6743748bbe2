#pragma once

class QKeyEvent;

// The keys that do what a click does. With Ctrl, Alt or the logo key held they are someone
// else's shortcut and do nothing of the kind.

// Enter or Space: press the control that has the keyboard (a link).
bool pressesLikeAClick(const QKeyEvent *event);

// Enter, Space or Escape: put away a window that a click puts away.
bool putsAwayLikeAClick(const QKeyEvent *event);
