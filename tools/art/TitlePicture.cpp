/*
 * Paints the 670 by 478 title screen in two layers: a dark ring pattern, then the name as glossy
 * lettering. The name is turned into a path once and fitted to a fixed width, and paintTitle
 * reuses that path for its strokes, fills and clip. The rings must come first, since paintRings
 * begins by covering the whole canvas.
 */
#include "TitlePicture.h"

#include "ArtCanvas.h"
#include "ArtRandom.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace {

constexpr int kWidth = 670;
constexpr int kHeight = 478;
// Leaves 40 units on either side of the name, enough for the widest glow, which reaches 11 beyond
// the letters.
constexpr double kTitleWidth = 590.0;
constexpr double kTitleCentreY = 230.0;
constexpr int kFontPixelSize = 200;

// Overlapping ring groups, each a handful of concentric circles.
constexpr int kRingGroups = 14;
constexpr int kRingsPerGroup = 6;
// A constant seed keeps the ring pattern the same from run to run; another value would rearrange
// it.
constexpr std::uint64_t kRingLayout = 0x4B656C76616E65ull;

const QColor kBackground(8, 8, 10);
const QColor kRing(40, 40, 44);
const QColor kRingFaint(25, 25, 28);

void paintRings(QPainter &painter)
{
    painter.fillRect(0, 0, kWidth, kHeight, kBackground);
    ArtRandom random(kRingLayout);
    painter.setBrush(Qt::NoBrush);
    for (int g = 0; g < kRingGroups; ++g) {
        const QPointF centre(random.between(-60, kWidth + 60), random.between(-60, kHeight + 60));
        const double outer = random.between(90, 230);
        // An outer radius of 180 gives rings at 30, 60 and so on up to 180. Even rings are bold,
        // so with six per group the outermost is bold too.
        const double spacing = outer / kRingsPerGroup;
        for (int r = 1; r <= kRingsPerGroup; ++r) {
            const bool bold = (r % 2) == 0;
            painter.setPen(QPen(bold ? kRing : kRingFaint, bold ? 2.2 : 1.2));
            painter.drawEllipse(centre, spacing * r, spacing * r);
        }
    }

    // Darken towards the corners so the eye goes to the name.
    QRadialGradient vignette(QPointF(kWidth / 2.0, kHeight / 2.0), kWidth * 0.62);
    // The corners lie about 411 from the centre and the radius is about 415, so they get nearly
    // the full darkness.
    vignette.setColorAt(0.0, QColor(0, 0, 0, 0));
    vignette.setColorAt(0.6, QColor(0, 0, 0, 40));
    vignette.setColorAt(1.0, QColor(0, 0, 0, 210));
    painter.fillRect(0, 0, kWidth, kHeight, vignette);

    // A faint blue light behind the letters.
    QRadialGradient halo(QPointF(kWidth / 2.0, kTitleCentreY), kWidth * 0.45);
    halo.setColorAt(0.0, QColor(20, 44, 120, 60));
    halo.setColorAt(1.0, QColor(0, 0, 0, 0));
    painter.fillRect(0, 0, kWidth, kHeight, halo);
}

QPainterPath titleOutline()
{
    QFont font(QStringLiteral("Liberation Serif"));
    font.setBold(true);
    font.setPixelSize(kFontPixelSize);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    QPainterPath text;
    text.addText(0, 0, font, QStringLiteral("Kelvane"));

    const QRectF box = text.boundingRect();
    const double scale = kTitleWidth / box.width();
    // The last call applies first: the box is centred on the origin, scaled, then moved into
    // place. An outline 800 wide would be scaled by 0.7375 to reach 590, so the font's pixel size
    // does not set the final size.
    QTransform fit;
    fit.translate(kWidth / 2.0, kTitleCentreY);
    fit.scale(scale, scale);
    fit.translate(-box.center().x(), -box.center().y());
    return fit.map(text);
}

void paintTitle(QPainter &painter, const QPainterPath &text)
{
    const QRectF box = text.boundingRect();

    // Outer glow first, widest and faintest.
    painter.setBrush(Qt::NoBrush);
    // Each stroke straddles the outline, so up to 4 units out all three add up, and from 7 to 11
    // only the widest remains. The opaque fill later hides the inner halves.
    const struct { double width; int alpha; } glows[] = {{22, 18}, {14, 30}, {8, 55}};
    for (const auto &glow : glows) {
        painter.setPen(QPen(QColor(60, 120, 255, glow.alpha), glow.width, Qt::SolidLine,
                            Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(text);
    }
    painter.setPen(QPen(QColor(0, 0, 0), 4.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(text);

    QLinearGradient fill(0, box.top(), 0, box.bottom());
    fill.setColorAt(0.0, QColor(170, 215, 255));
    fill.setColorAt(0.2, QColor(60, 130, 255));
    fill.setColorAt(0.45, QColor(22, 64, 210));
    fill.setColorAt(0.72, QColor(6, 20, 86));
    fill.setColorAt(0.92, QColor(0, 0, 0));
    painter.fillPath(text, fill);

    // The gloss: a bright band over the upper part, ending in a gentle curve.
    painter.save();
    painter.setClipPath(text);
    QPainterPath band;
    // The band starts 20 outside the box so that its straight sides stay clear of the letters;
    // only the curved lower edge shows within the clip.
    band.moveTo(box.left() - 20, box.top() - 20);
    band.lineTo(box.right() + 20, box.top() - 20);
    band.lineTo(box.right() + 20, box.top() + box.height() * 0.36);
    band.cubicTo(box.right() - box.width() * 0.3, box.top() + box.height() * 0.50,
                 box.left() + box.width() * 0.3, box.top() + box.height() * 0.40,
                 box.left() - 20, box.top() + box.height() * 0.52);
    band.closeSubpath();
    QLinearGradient gloss(0, box.top(), 0, box.top() + box.height() * 0.5);
    gloss.setColorAt(0.0, QColor(255, 255, 255, 200));
    gloss.setColorAt(1.0, QColor(255, 255, 255, 40));
    painter.fillPath(band, gloss);
    painter.restore();

    // Drawn after the restore, because under the clip only the inner half of this 1.6 wide line
    // would show.
    QLinearGradient edge(0, box.top(), 0, box.bottom());
    edge.setColorAt(0.0, QColor(230, 240, 255));
    edge.setColorAt(0.6, QColor(90, 130, 210));
    edge.setColorAt(1.0, QColor(30, 50, 100));
    painter.setPen(QPen(QBrush(edge), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(text);
}

} // namespace

QImage makeTitlePicture(int scale)
{
    QImage image = makeCanvas(kWidth, kHeight, scale, QImage::Format_RGB32);
    QPainter painter;
    beginLogicalPainting(painter, image, scale);
    paintRings(painter);
    paintTitle(painter, titleOutline());
    painter.end();
    return image;
}
