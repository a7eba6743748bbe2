#include "keys/BoardKeys.h"

#include <QKeyEvent>

namespace {

bool isArrow(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

} // namespace

BoardKeys::BoardKeys(const CellTable &cells, BoardSize boardSize, Click click, QObject *parent)
    : QObject(parent), m_cells(cells), m_boardSize(std::move(boardSize)), m_click(std::move(click))
{
}

void BoardKeys::watch(BoardCell *cell)
{
    cell->installEventFilter(this);
}

bool BoardKeys::windowKeyPressed(int key)
{
    if (!isArrow(key) || m_cells[0][0]->isHidden())
        return false;
    frameCell(nullptr, key, 1, 1);
    return true;
}

bool BoardKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *cell = qobject_cast<BoardCell *>(watched);
    // Like the mouse, keys do nothing to the board of a disabled window.
    if (!cell || !cell->isEnabled())
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    const int r = cell->row();
    const int c = cell->column();

    // Focus the window gave back on its activation carries no frame: the first arrow puts it up
    // where the focus is, and until then Space and Enter click nothing.
    if (!cell->showsFocusFrame()) {
        if (isArrow(key)) {
            cell->showFocusFrame();
            emit framedInPlace(cell);
            return true;
        }
        const bool click = key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
        if (click)
            emit clickRefused(cell);
        return click;
    }

    switch (key) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_click(cell);
        return true;
    case Qt::Key_Left:
        frameCell(cell, key, r, c - 1);
        return true;
    case Qt::Key_Right:
        frameCell(cell, key, r, c + 1);
        return true;
    case Qt::Key_Up:
        frameCell(cell, key, r - 1, c);
        return true;
    case Qt::Key_Down:
        frameCell(cell, key, r + 1, c);
        return true;
    default:
        return false;
    }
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
