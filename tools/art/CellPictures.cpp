/*
 * Paints a square board cell in logical units on an opaque canvas, first the tile, then if wanted
 * the ball's shadow and the ball, and returns it as RGB888, without alpha.
 */
#include "CellPictures.h"

#include "ArtCanvas.h"
#include "BallPainter.h"
#include "TilePainter.h"

#include <QPainter>

namespace {

// The ball's radius as a fraction of the tile's side.
constexpr double kBallRadius = 0.42;

QImage paintCell(int side, bool withBall, int scale)
{
    QImage image = makeCanvas(side, side, scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter;
    beginLogicalPainting(painter, image, scale);
    const QRectF rect(0, 0, side, side);
    paintTile(painter, rect);
    if (withBall) {
        const double radius = kBallRadius * side;
        painter.save();
        // This clip holds for the shadow only; restore() drops it before the ball is painted.
        painter.setClipRect(tileFace(rect));
        paintBallShadow(painter, rect.center(), radius);
        painter.restore();
        paintBall(painter, rect.center(), radius);
    }
    painter.end();
    return image.convertToFormat(QImage::Format_RGB888);
}

} // namespace

QImage makeBallCell(int side, int scale)
{
    return paintCell(side, true, scale);
}

QImage makeEmptyCell(int side, int scale)
{
    return paintCell(side, false, scale);
}
