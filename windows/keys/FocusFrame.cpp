/*
 * Keeps one flag, raised by keyboard focus reasons and otherwise lowered unless keptAcross() lets
 * it stand.
 */
#include "keys/FocusFrame.h"

bool FocusFrame::keptAcross(Qt::FocusReason reason) const
{
    const bool windowOrMenu = reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
    return windowOrMenu && m_whenWindowReturns == WhenWindowReturns::Keep;
}

void FocusFrame::focusIn(Qt::FocusReason reason)
{
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason)
        m_up = true;
    else if (!keptAcross(reason))
        m_up = false;
}

// Losing the focus never raises the flag; with Drop, every reason lowers it.
void FocusFrame::focusOut(Qt::FocusReason reason)
{
    if (!keptAcross(reason))
        m_up = false;
}
