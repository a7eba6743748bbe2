/*
 * Classifies key events for the callers that act on them. Each public test depends on alone(), so
 * a chord such as Ctrl+Enter matches none of them. boardStep() returns only an offset and leaves
 * the board's bounds to its caller.
 */
#include "keys/ClickKeys.h"

#include <QKeyEvent>

namespace {

bool alone(const QKeyEvent *event)
{
    // The keypad is where a key is, not a key held with it; AltGr only picks a layout's level.
    const Qt::KeyboardModifiers held = event->modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
    return held == Qt::NoModifier;
}

bool isEnter(int key)
{
    // Qt reports the main key as Key_Return and the keypad's as Key_Enter.
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

bool pressesLikeAClick(const QKeyEvent *event)
{
    return alone(event) && (isEnter(event->key()) || event->key() == Qt::Key_Space);
}

bool putsAwayLikeAClick(const QKeyEvent *event)
{
    return pressesLikeAClick(event) || closesLikeEscape(event);
}

bool confirmsLikeEnter(const QKeyEvent *event)
{
    return alone(event) && isEnter(event->key());
}

bool closesLikeEscape(const QKeyEvent *event)
{
    return alone(event) && event->key() == Qt::Key_Escape;
}

std::optional<BoardStep> boardStep(const QKeyEvent *event)
{
    if (!alone(event))
        return std::nullopt;
    // Rows count downwards, so Up from row 3 gives 3 - 1 = 2.
    switch (event->key()) {
    case Qt::Key_Left:
        return BoardStep { 0, -1 };
    case Qt::Key_Right:
        return BoardStep { 0, 1 };
    case Qt::Key_Up:
        return BoardStep { -1, 0 };
    case Qt::Key_Down:
        return BoardStep { 1, 0 };
    default:
        return std::nullopt;
    }
}
