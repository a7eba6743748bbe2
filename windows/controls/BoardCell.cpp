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
    setAccessibleName(tr("Row %1, column %2: %3").arg(m_row).arg(m_column).arg(state));
    setAccessibleDescription(tr("Cell in row %1, column %2, holding %3. Clicking it flips it and its four neighbours.")
                                 .arg(m_row)
                                 .arg(m_column)
                                 .arg(ball ? tr("a ball") : tr("nothing")));
}
