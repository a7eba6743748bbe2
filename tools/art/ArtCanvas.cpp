#include "ArtCanvas.h"

#include <QPainter>

QImage makeCanvas(int width, int height, int scale, QImage::Format format)
{
    return QImage(width * scale, height * scale, format);
}

void beginLogicalPainting(QPainter &painter, QImage &canvas, int scale)
{
    painter.begin(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    // At scale 1 the painter is left alone, so the 1x pictures stay exactly as they were.
    if (scale != 1)
        painter.scale(scale, scale);
}
