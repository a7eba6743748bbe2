#pragma once

#include <QImage>

// Board cells: a tile holding a ball, and the same tile left empty. With a
// scale above 1 the same cell is painted natively at that many pixels per
// unit of side, for high-density screens.
QImage makeBallCell(int side, int scale = 1);
QImage makeEmptyCell(int side, int scale = 1);
