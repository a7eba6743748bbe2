#pragma once

class QKeyEvent;

// Enter, Space and Escape: the keys that put away a window a click puts away. With Ctrl, Alt or
// the logo key held they are someone else's shortcut and put nothing away.
bool putsAway(const QKeyEvent *event);
