#include "keys/BoardKeys.h"

#include "keys/ClickKeys.h"

#include <QKeyEvent>

BoardKeys::BoardKeys(const CellTable &cells, BoardSize boardSize, Click click, QObject *parent)
    : QObject(parent), m_cells(cells), m_boardSize(std::move(boardSize)), m_click(std::move(click))
{
}

void BoardKeys::watch(BoardCell *cell)
{
    cell->installEventFilter(this);
}

bool BoardKeys::windowKeyPressed(const QKeyEvent *event)
{
    if (!boardStep(event) || m_cells[0][0]->isHidden())
        return false;
    frameCell(nullptr, event->key(), 1, 1);
    return true;
}

bool BoardKeys::eventFilter(QObject *watched, QEvent *event)
{
    auto *cell = qobject_cast<BoardCell *>(watched);
    if (!cell)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // The mouse took over: Space must not click a cell framed earlier rather than the one just
        // clicked, and the next arrow frames the cell that has the focus.
        dropFrames();
        return false;
    case QEvent::KeyPress:
        // Like the mouse, keys do nothing to the board of a disabled window.
        return cell->isEnabled() && cellKeyPressed(cell, static_cast<QKeyEvent *>(event));
    default:
        return false;
    }
}

bool BoardKeys::cellKeyPressed(BoardCell *cell, const QKeyEvent *event)
{
    const std::optional<BoardStep> step = boardStep(event);
    const bool click = pressesLikeAClick(event);

    // Focus the window gave back on its activation carries no frame: the first arrow puts it up
    // where the focus is, and until then Space and Enter click nothing.
    if (!cell->showsFocusFrame()) {
        if (step) {
            cell->showFocusFrame();
            emit framedInPlace(cell);
        } else if (click) {
            emit clickRefused(cell);
        }
        return step || click;
    }
    if (click) {
        m_click(cell);
        return true;
    }
    if (step) {
        frameCell(cell, event->key(), cell->row() + step->rows, cell->column() + step->columns);
        return true;
    }
    return false;
}

void BoardKeys::frameCell(BoardCell *from, int key, int r, int c)
{
    const int n = m_boardSize();
    BoardCell *cell = m_cells[qBound(1, r, n) - 1][qBound(1, c, n) - 1];
    if (cell->isHidden())
        return;
    cell->showFocusFrame();
    if (cell == from)
        emit edgeReached(cell, key);
}

void BoardKeys::dropFrames()
{
    for (const auto &row : m_cells)
        for (BoardCell *cell : row)
            cell->dropFocusFrame();
}
