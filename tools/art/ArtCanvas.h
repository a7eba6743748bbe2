#pragma once

#include <QImage>

class QPainter;

// A picture painted at `scale` times its logical size: the drawing code works in logical units
// and the painter scales it, so the double-resolution copy has the same composition.
QImage makeCanvas(int width, int height, int scale, QImage::Format format);
void beginLogicalPainting(QPainter &painter, QImage &canvas, int scale);
