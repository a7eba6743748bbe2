/*
 * Paints a small head-and-shoulders portrait from back to front: backdrop, then body, then head,
 * each covering part of what lies below. Shapes are filled with gradients and then textured with
 * random brush dabs clipped to their outline. One generator with a fixed start is passed through
 * the three stages, so the number and order of random draws in one stage decide the dabs of the
 * next. The stages also share one painter and leave their last pen and brush on it, so each step
 * has to set what it needs. Coordinates are logical units, whatever the scale.
 */
#include "PortraitPicture.h"

#include "ArtCanvas.h"
#include "ArtRandom.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace {

constexpr int kWidth = 105;
constexpr int kHeight = 140;
constexpr double kCentreX = kWidth / 2.0;
constexpr double kPi = 3.14159265358979323846;

// The About window's own background; the picture fades into it at the edges.
const QColor kWindowGreen(192, 220, 192);
const QColor kBackdropLight(232, 238, 216);

const QColor kSkinLit(250, 218, 190);
const QColor kSkinMid(222, 168, 134);
const QColor kSkinShade(164, 108, 86);
const QColor kHairDark(58, 38, 28);
const QColor kHairLit(120, 86, 60);
const QColor kJumperLit(70, 104, 126);
const QColor kJumperShade(24, 40, 56);
const QColor kShirt(240, 240, 232);
const QColor kInk(50, 32, 26);

// The fixed start of the random sequence; another value moves and recolours every dab in the
// picture.
constexpr std::uint64_t kBrushwork = 0x61757468ull;

// Short translucent dabs of colour, clipped to a shape, give the oil-paint feel.
struct Dabs
{
    // Dabs tried, not dabs seen: those that land outside the shape are clipped away.
    int count;
    QColor from;
    QColor to;
    double length;
    int alpha;
    double angle;  // radians; the brush follows the form it paints
    double spread; // random turn either side of the angle
};

// Scatters strokes over the area's bounding box and lets the clip trim them to the shape. Each dab
// takes six values from the generator (two for position, then colour mix, angle, length and
// width), so raising one area's count by 1 shifts the sequence by six for the areas painted after
// it.
void paintDabs(QPainter &painter, const QPainterPath &area, ArtRandom &random, const Dabs &dabs)
{
    painter.save();
    painter.setClipPath(area, Qt::IntersectClip);
    const QRectF box = area.boundingRect();
    const QColor &a = dabs.from;
    const QColor &b = dabs.to;
    for (int i = 0; i < dabs.count; ++i) {
        const QPointF at(random.between(box.left(), box.right()),
                         random.between(box.top(), box.bottom()));
        const double t = random.unit();
        QColor colour = QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t,
                                         a.greenF() + (b.greenF() - a.greenF()) * t,
                                         a.blueF() + (b.blueF() - a.blueF()) * t);
        colour.setAlpha(dabs.alpha);
        const double angle = dabs.angle + random.between(-dabs.spread, dabs.spread);
        // Strokes run from half to full length and are centred on the chosen point: length 8 gives
        // 4 to 8 units, half of it on either side.
        const double len = dabs.length * random.between(0.5, 1.0);
        const QPointF d(std::cos(angle) * len, std::sin(angle) * len);
        painter.setPen(QPen(colour, random.between(1.2, 2.6), Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(at - d / 2, at + d / 2);
    }
    painter.restore();
}

void paintBackdrop(QPainter &painter, ArtRandom &random)
{
    painter.fillRect(0, 0, kWidth, kHeight, kWindowGreen);
    // Past 72 units from its centre the gradient goes on with its last stop, so the far corners
    // are plain window green.
    QRadialGradient glow(QPointF(kCentreX - 8, 50), 72);
    glow.setColorAt(0.0, kBackdropLight);
    glow.setColorAt(0.55, QColor(212, 230, 204));
    glow.setColorAt(1.0, kWindowGreen);
    painter.fillRect(0, 0, kWidth, kHeight, glow);

    QPainterPath inner;
    // The oval spans 8.5 to 96.5 across and 4 to 120 down, which leaves a smooth border free of
    // dabs. A spread of a quarter turn either way lets the strokes lie in any direction.
    inner.addEllipse(QPointF(kCentreX, 62), 44, 58);
    paintDabs(painter, inner, random,
              {260, QColor(216, 234, 204), QColor(176, 206, 180), 8, 36, kPi / 4, kPi / 2});
}

// Runs 2 units past the left, right and bottom of the canvas, so no soft antialiased edge shows
// along the border.
QPainterPath shouldersPath()
{
    QPainterPath p;
    p.moveTo(-2, kHeight + 2);
    p.lineTo(-2, 112);
    p.cubicTo(2, 104, 14, 99, 30, 95);
    p.quadTo(kCentreX, 88, kWidth - 30, 95);
    p.cubicTo(kWidth - 14, 99, kWidth - 2, 104, kWidth + 2, 112);
    p.lineTo(kWidth + 2, kHeight + 2);
    p.closeSubpath();
    return p;
}

QPainterPath facePath()
{
    // An egg: broad at the temples, narrowing to the chin.
    QPainterPath p;
    p.moveTo(kCentreX, 28);
    p.cubicTo(kCentreX + 22, 28, kCentreX + 21, 58, kCentreX + 17, 70);
    p.cubicTo(kCentreX + 13, 80, kCentreX + 6, 84, kCentreX, 84);
    p.cubicTo(kCentreX - 6, 84, kCentreX - 13, 80, kCentreX - 17, 70);
    p.cubicTo(kCentreX - 21, 58, kCentreX - 22, 28, kCentreX, 28);
    p.closeSubpath();
    return p;
}

// A closed crescent: the first two curves climb from the left temple over the crown to the right
// temple, the other three come back along the hairline. Its top is about 11 units above the top of
// the face, which gives the hair its height.
QPainterPath hairPath()
{
    QPainterPath p;
    p.moveTo(kCentreX - 20, 58);
    p.cubicTo(kCentreX - 25, 36, kCentreX - 18, 18, kCentreX + 2, 17);
    p.cubicTo(kCentreX + 22, 16, kCentreX + 27, 34, kCentreX + 20, 58);
    p.cubicTo(kCentreX + 19, 48, kCentreX + 18, 40, kCentreX + 13, 35);
    // A side parting, the fringe swept across the forehead.
    p.cubicTo(kCentreX + 4, 38, kCentreX - 8, 36, kCentreX - 14, 32);
    p.cubicTo(kCentreX - 17, 40, kCentreX - 18, 48, kCentreX - 20, 58);
    p.closeSubpath();
    return p;
}

void paintBody(QPainter &painter, ArtRandom &random)
{
    const QPainterPath shoulders = shouldersPath();
    QLinearGradient jumper(10, 95, 95, 140);
    jumper.setColorAt(0.0, kJumperLit);
    jumper.setColorAt(1.0, kJumperShade);
    painter.fillPath(shoulders, jumper);
    paintDabs(painter, shoulders, random,
              {220, kJumperLit.lighter(125), kJumperShade, 5, 60, kPi / 2, 0.5});

    QPainterPath shirtFront;
    shirtFront.moveTo(kCentreX - 12, 90);
    shirtFront.lineTo(kCentreX, 108);
    shirtFront.lineTo(kCentreX + 12, 90);
    shirtFront.closeSubpath();
    painter.fillPath(shirtFront, kShirt.darker(112));

    // Starts at 72, above the chin at 84, so the head painted later hides its upper end. The
    // gradient is darkest at the top, as the shadow of the chin.
    QPainterPath neck;
    neck.moveTo(kCentreX - 10.5, 72);
    neck.lineTo(kCentreX - 11.5, 93);
    neck.quadTo(kCentreX, 100, kCentreX + 11.5, 93);
    neck.lineTo(kCentreX + 10.5, 72);
    neck.closeSubpath();
    QLinearGradient neckShade(0, 78, 0, 100);
    neckShade.setColorAt(0.0, kSkinShade);
    neckShade.setColorAt(1.0, kSkinMid);
    painter.fillPath(neck, neckShade);

    // The jumper's ribbed neckline.
    QPainterPath rib;
    rib.moveTo(kCentreX - 13, 91.5);
    rib.quadTo(kCentreX, 103, kCentreX + 13, 91.5);
    painter.setPen(QPen(kJumperLit.darker(110), 2.4, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(rib);

    // Open shirt collar in a V under the jumper's neckline.
    QPainterPath collarLeft;
    collarLeft.moveTo(kCentreX - 12, 89);
    collarLeft.lineTo(kCentreX - 1, 104);
    collarLeft.lineTo(kCentreX - 8, 107);
    collarLeft.lineTo(kCentreX - 17, 93);
    collarLeft.closeSubpath();
    // Mirrors about the middle of the canvas, x becoming 105 - x: the corner at 40.5 lands on
    // 64.5. Changing the left collar therefore changes the right one too.
    QTransform flip;
    flip.translate(kWidth, 0);
    flip.scale(-1, 1);
    const QPainterPath collarRight = flip.map(collarLeft);
    QLinearGradient shirt(0, 92, 0, 110);
    shirt.setColorAt(0.0, kShirt);
    shirt.setColorAt(1.0, kShirt.darker(118));
    painter.fillPath(collarLeft, shirt);
    // A flat, darker fill, since this side is turned away from the light on the left.
    painter.fillPath(collarRight, QBrush(kShirt.darker(128)));
    // The brush is still NoBrush from the neckline, so these calls add outlines without painting
    // over the collar fills.
    painter.setPen(QPen(QColor(120, 120, 110, 160), 0.7));
    painter.drawPath(collarLeft);
    painter.drawPath(collarRight);
}

void paintHead(QPainter &painter, ArtRandom &random)
{
    // The body leaves its collar pen on the painter, which would otherwise outline the ears.
    painter.setPen(Qt::NoPen);

    // Ears first so the face overlaps them.
    for (int side : {-1, 1}) {
        // Each ear spans 16 to 24 units from the middle and the face reaches about 19 there, so
        // roughly 5 units stay visible.
        QRadialGradient ear(QPointF(kCentreX + side * 20, 56), 6);
        ear.setColorAt(0.0, kSkinMid);
        ear.setColorAt(1.0, kSkinShade);
        painter.setBrush(ear);
        painter.drawEllipse(QPointF(kCentreX + side * 20, 56), 4, 7);
    }

    const QPainterPath face = facePath();
    // The focal point lies up and left of the centre, which pulls the brightest skin that way. The
    // chin is just over 36 units from the centre and so gets the full shade.
    QRadialGradient skin(QPointF(kCentreX - 6, 48), 36, QPointF(kCentreX - 8, 44));
    skin.setColorAt(0.0, kSkinLit);
    skin.setColorAt(0.5, kSkinMid);
    skin.setColorAt(1.0, kSkinShade);
    painter.fillPath(face, skin);
    paintDabs(painter, face, random, {110, kSkinLit, kSkinMid, 4, 40, kPi / 3, 0.6});

    // The far side of the face turns away from the light.
    QLinearGradient turn(kCentreX - 4, 0, kCentreX + 22, 0);
    // Clear up to 4 units left of the middle, then steadily darker to the right: halfway, at 9
    // units right, the alpha is 60.
    turn.setColorAt(0.0, QColor(110, 60, 50, 0));
    turn.setColorAt(1.0, QColor(110, 60, 50, 120));
    painter.fillPath(face, turn);

    // Rosy cheeks and the shadow under the jaw side.
    painter.save();
    // This clip replaces the current one, so it sits between save() and restore() to keep it off
    // the hair.
    painter.setClipPath(face);
    for (int side : {-1, 1}) {
        QRadialGradient cheek(QPointF(kCentreX + side * 11, 64), 7);
        cheek.setColorAt(0.0, QColor(226, 120, 110, 70));
        cheek.setColorAt(1.0, QColor(226, 120, 110, 0));
        painter.setBrush(cheek);
        painter.drawEllipse(QPointF(kCentreX + side * 11, 64), 7, 7);
    }
    painter.restore();

    // Painted after the face, so that the fringe lies over the forehead.
    const QPainterPath hair = hairPath();
    QLinearGradient hairShade(kCentreX - 20, 17, kCentreX + 20, 50);
    hairShade.setColorAt(0.0, kHairLit);
    hairShade.setColorAt(1.0, kHairDark);
    painter.fillPath(hair, hairShade);
    paintDabs(painter, hair, random, {80, kHairLit.lighter(130), kHairDark, 6, 90, 0.3, 0.4});

    // Eyebrows.
    painter.setPen(QPen(kHairDark, 1.8, Qt::SolidLine, Qt::RoundCap));
    QPainterPath brows;
    brows.moveTo(kCentreX - 14, 46);
    brows.quadTo(kCentreX - 9, 42.5, kCentreX - 4, 44.5);
    brows.moveTo(kCentreX + 4, 44.5);
    brows.quadTo(kCentreX + 9, 42.5, kCentreX + 14, 46);
    painter.drawPath(brows);

    // Eyes with a glint.
    for (int side : {-1, 1}) {
        const QPointF eye(kCentreX + side * 8.5, 52);
        // Switches off the eyebrow pen, which is thick enough to swamp shapes this small.
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(250, 246, 240));
        painter.drawEllipse(eye, 3.4, 1.9);
        painter.setBrush(QColor(70, 50, 36));
        painter.drawEllipse(eye, 1.7, 1.7);
        painter.setBrush(Qt::white);
        // The glint sits up and left in both eyes instead of being mirrored, because both are lit
        // from the same side.
        painter.drawEllipse(eye + QPointF(-0.6, -0.6), 0.5, 0.5);
    }

    // Round glasses: the author writes puzzles after all.
    painter.setBrush(Qt::NoBrush);
    // With the brush off, the lenses stay see-through; a fill here would cover the eyes just
    // painted.
    painter.setPen(QPen(QColor(40, 30, 28, 220), 1.1));
    painter.drawEllipse(QPointF(kCentreX - 8.5, 52), 6.2, 5.4);
    painter.drawEllipse(QPointF(kCentreX + 8.5, 52), 6.2, 5.4);
    painter.drawLine(QPointF(kCentreX - 2.4, 51), QPointF(kCentreX + 2.4, 51));
    painter.drawLine(QPointF(kCentreX - 14.6, 51), QPointF(kCentreX - 19, 50));
    painter.drawLine(QPointF(kCentreX + 14.6, 51), QPointF(kCentreX + 19, 50));
    painter.setPen(QPen(QColor(255, 255, 255, 150), 0.8));
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, so this
    // runs from 100 to 160 degrees, the upper left of each lens.
    painter.drawArc(QRectF(kCentreX - 13.5, 47.5, 8, 7), 100 * 16, 60 * 16);
    painter.drawArc(QRectF(kCentreX + 3.5, 47.5, 8, 7), 100 * 16, 60 * 16);

    // Nose: shaded along its right side, as the light comes from the left.
    painter.setPen(QPen(QColor(150, 96, 76, 170), 1.2, Qt::SolidLine, Qt::RoundCap));
    QPainterPath nose;
    nose.moveTo(kCentreX + 1.5, 54);
    nose.quadTo(kCentreX + 4, 62, kCentreX + 3, 65);
    nose.quadTo(kCentreX, 67, kCentreX - 3, 65);
    painter.drawPath(nose);

    // A small, friendly smile.
    QPainterPath mouth;
    mouth.moveTo(kCentreX - 7, 72);
    mouth.quadTo(kCentreX, 77, kCentreX + 7, 72);
    painter.setPen(QPen(QColor(150, 70, 64), 1.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(mouth);
}

} // namespace

QImage makePortraitPicture(int scale)
{
    // The new image holds undefined pixels, so the backdrop must come first and fill the whole
    // canvas. A scale of 2 gives 210 by 280 pixels with the same dabs in the same places.
    QImage image = makeCanvas(kWidth, kHeight, scale, QImage::Format_RGB32);
    QPainter painter;
    beginLogicalPainting(painter, image, scale);
    ArtRandom random(kBrushwork);
    paintBackdrop(painter, random);
    paintBody(painter, random);
    paintHead(painter, random);
    painter.end();
    return image;
}
