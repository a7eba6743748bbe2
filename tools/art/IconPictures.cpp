#include "IconPictures.h"

#include "BallPainter.h"
#include "PaletteReducer.h"

#include <QPainter>

#include <algorithm>

namespace {

// Below this size a painted outline is what keeps the ball's edge sharp.
constexpr int kOutlinedUpTo = 48;
// Below this size the bounce light is only mud.
constexpr int kBounceFrom = 32;
// Icons this small get a bigger white core to their highlight.
constexpr int kSmallIconUpTo = 24;
constexpr double kSmallIconCore = 1.5;
// Clear space around the ball as a fraction of the side, never under half a pixel.
constexpr double kMargin = 1.0 / 32.0;

} // namespace

QImage makeIcon(int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    const double margin = std::max(0.5, kMargin * side);
    const double radius = side / 2.0 - margin;
    BallLook look;
    look.bounceLight = side >= kBounceFrom;
    if (side <= kSmallIconUpTo)
        look.coreScale = kSmallIconCore;
    if (side <= kOutlinedUpTo)
        look.outlineWidth = side <= 24 ? 1.0 : side / 32.0;
    paintBall(painter, QPointF(side / 2.0, side / 2.0), radius, look);
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

QImage makeIndexedIcon(int side)
{
    return reduceToPalette(makeIcon(side), kIndexedIconColours);
}
