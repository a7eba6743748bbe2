#include "controls/BoardCell.h"

BoardCell::BoardCell(int row, int column, QWidget *parent)
    : Picture(parent), m_row(row), m_column(column)
{
}

void BoardCell::showState(bool ball, const QPixmap &picture)
{
    // A click changes at most five cells; the others already show the right picture and name.
    if (this->picture().cacheKey() == picture.cacheKey() && !accessibleName().isEmpty())
        return;
    setPicture(picture);
    const QString state = ball ? tr("ball") : tr("empty");
    // Short, for it is heard at every step across the board; no description, which would be too.
    setAccessibleName(tr("Row %1, column %2: %3").arg(m_row).arg(m_column).arg(state));
}
