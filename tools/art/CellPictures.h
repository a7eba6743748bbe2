#pragma once

#include <QImage>

// Board cells: a tile holding a ball, and the same tile left empty.
QImage makeBallCell(int side);
QImage makeEmptyCell(int side);
