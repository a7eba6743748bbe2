#pragma once

#include <optional>

class QKeyEvent;

// The keys that do what a click does, and the board's arrows. A key counts only pressed alone (on
// the keypad or not): held with Ctrl, Alt, Shift or the logo key it is someone else's shortcut and
// does nothing of the kind.

// Enter or Space: press the control that has the keyboard (a link, a framed cell).
bool pressesLikeAClick(const QKeyEvent *event);

// Enter, Space or Escape: put away a window that a click puts away.
bool putsAwayLikeAClick(const QKeyEvent *event);

// Enter, either one: confirm, as a dialog's default button does.
bool confirmsLikeEnter(const QKeyEvent *event);

// Escape: close a window as its close button does.
bool closesLikeEscape(const QKeyEvent *event);

// How far an arrow moves the keyboard frame on the board, in rows and columns.
struct BoardStep
{
    int rows;
    int columns;
};

// The step of an arrow pressed alone; nothing for any other key.
std::optional<BoardStep> boardStep(const QKeyEvent *event);
