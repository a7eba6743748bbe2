#pragma once

#include <QImage>

// The tall picture beside the board: a lady in a gown keeping five balls aloft.
// A scale above 1 paints the same picture natively at that many times the
// pixels; the layout, pens and gradients all follow the painter's scale.
QImage makeSidePicture(int scale = 1);
