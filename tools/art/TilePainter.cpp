#include "TilePainter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>
#include <QRectF>

namespace {

// Fractions of the tile's side: one pixel of border and three of bevel on the
// small tile, which is drawn at very nearly its own size.
constexpr double kBevelWidth = 0.06;
constexpr double kBorderWidth = 0.02;

const QColor kLightGrey(226, 226, 222);
const QColor kMidGrey(184, 184, 182);
const QColor kDarkGrey(140, 140, 142);
const QColor kBevelLight(255, 255, 255, 150);
const QColor kBevelShade(40, 40, 48, 110);
const QColor kBorder(70, 70, 76);

} // namespace

void paintTile(QPainter &painter, const QRectF &rect)
{
    painter.save();
    painter.setPen(Qt::NoPen);

    QLinearGradient face(rect.topLeft(), rect.bottomRight());
    face.setColorAt(0.0, kLightGrey);
    face.setColorAt(0.55, kMidGrey);
    face.setColorAt(1.0, kDarkGrey);
    painter.fillRect(rect, face);

    // Raised-button bevel: light falls from the top left.
    const QRectF inner = tileFace(rect);
    const QPolygonF lit{rect.topLeft(), rect.topRight(), inner.topRight(),
                        inner.topLeft(), inner.bottomLeft(), rect.bottomLeft()};
    const QPolygonF shaded{rect.bottomRight(), rect.bottomLeft(), inner.bottomLeft(),
                           inner.bottomRight(), inner.topRight(), rect.topRight()};
    painter.setBrush(kBevelLight);
    painter.drawPolygon(lit);
    painter.setBrush(kBevelShade);
    painter.drawPolygon(shaded);

    // A thin dark edge keeps neighbouring tiles apart on the board.
    const double border = kBorderWidth * rect.width();
    QPen edge(kBorder, border);
    edge.setJoinStyle(Qt::MiterJoin);
    painter.setPen(edge);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect.adjusted(border / 2, border / 2, -border / 2, -border / 2));

    painter.restore();
}

QRectF tileFace(const QRectF &rect)
{
    const double bevel = kBevelWidth * rect.width();
    return rect.adjusted(bevel, bevel, -bevel, -bevel);
}
