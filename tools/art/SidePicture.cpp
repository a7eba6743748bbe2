/*
 * Paints a 196 by 317 picture on black: a gowned figure with raised arms under an arc of five
 * balls. The shape helpers return outlines in logical coordinates, with the left arm and sleeve
 * mirrored to make the right ones, and makeSidePicture joins them into one dress outline that
 * serves both the cloth fill and the rim light. The paint helpers lay translucent shading on one
 * shared painter, so the order of calls decides the result: glows at the back, then cloth, sash,
 * head, trim, hands and rim light, with balls and sparkles in front.
 */
#include "SidePicture.h"

#include "ArtCanvas.h"
#include "BallPainter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRadialGradient>

#include <cmath>
#include <iterator>

namespace {

constexpr int kWidth = 196;
constexpr int kHeight = 317;
constexpr double kCentreX = kWidth / 2.0;

// The balls sit on an arc around the head.
constexpr int kBallCount = 5;
constexpr double kBallRadius = 14.0;
const QPointF kArcCentre(kCentreX, 120.0);
// Neighbouring balls are 32.5 degrees apart, a chord of about 46 (2 * 82 * sin 16.25), which
// leaves clear space between balls 28 across.
constexpr double kArcRadius = 82.0;
// Angles run counter-clockwise from the right, so the first ball is on the left. 155 and 25 lie
// equally far from 90, which keeps the arc symmetric.
constexpr double kArcFirstDegrees = 155.0;
constexpr double kArcLastDegrees = 25.0;
constexpr double kPi = 3.14159265358979323846;

constexpr double kArmWidth = 8.0;

const QColor kGownLit(118, 62, 170);
const QColor kGownBody(58, 24, 96);
const QColor kGownDeep(16, 6, 32);
const QColor kSkinLit(244, 204, 176);
const QColor kSkinShade(120, 74, 60);
const QColor kHair(34, 18, 14);
const QColor kRimLight(150, 200, 255);
const QColor kGold(214, 182, 96);
const QColor kGoldDark(120, 90, 36);

// Glints of light drifting around the balls.
const QPointF kSparkles[] = {{62, 26}, {138, 24}, {14, 118}, {184, 60}, {118, 74}, {70, 82}};
// Paired by index with kSparkles. The painting loop counts the positions, so this needs at least
// as many entries.
const double kSparkleSizes[] = {5.0, 4.0, 3.5, 4.5, 3.0, 3.5};

// Reflects a point about the vertical middle line, so x 40 becomes 156.
QPointF mirrored(const QPointF &p)
{
    return {kWidth - p.x(), p.y()};
}

// One raised arm from the shoulder to the wrist, on the left side of the figure.
QPainterPath leftArm()
{
    // This curve is the arm's middle line. The stroker turns it into a closed outline, which can
    // be united with the gown and filled like any other shape.
    QPainterPath bone;
    bone.moveTo(80, 150);
    bone.quadTo(61, 141, 55, 127);
    bone.quadTo(49, 115, 41, 107);
    QPainterPathStroker stroker;
    stroker.setWidth(kArmWidth);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(bone);
}

// The wide bell sleeve that hangs from under the raised arm.
QPainterPath leftSleeve()
{
    QPainterPath sleeve;
    // The upper edge runs along the arm but stops at (49, 113), short of the wrist at (41, 107),
    // so the end of the arm sticks out of the sleeve.
    sleeve.moveTo(84, 150);
    sleeve.quadTo(62, 136, 49, 113);
    sleeve.cubicTo(38, 132, 42, 162, 56, 182);
    sleeve.quadTo(61, 186, 66, 179);
    sleeve.quadTo(76, 168, 86, 172);
    sleeve.closeSubpath();
    return sleeve;
}

QPainterPath mirrorPath(const QPainterPath &path)
{
    // QTransform applies the last call first: x is negated, then moved right by kWidth, so 41
    // becomes 155. With the calls swapped the copy would land at negative x, off the canvas.
    QTransform flip;
    flip.translate(kWidth, 0);
    flip.scale(-1, 1);
    return flip.map(path);
}

QPainterPath gown()
{
    // Goes clockwise from the left shoulder past the neck, waist and hem. The points are mirror
    // pairs about x 98, such as 87 and 109 at the waist, so a change on one side needs its twin on
    // the other.
    QPainterPath body;
    body.moveTo(76, 152);
    body.cubicTo(79, 145, 86, 141, 93, 140);
    body.lineTo(103, 140);
    body.cubicTo(110, 141, 117, 145, 120, 152);
    body.quadTo(116, 170, 109, 190);
    body.cubicTo(122, 230, 150, 270, 162, 300);
    body.quadTo(130, 312, 98, 310);
    body.quadTo(66, 312, 34, 300);
    body.cubicTo(46, 270, 74, 230, 87, 190);
    body.quadTo(80, 170, 76, 152);
    body.closeSubpath();
    return body;
}

void paintFolds(QPainter &painter, const QPainterPath &clip)
{
    painter.save();
    // The folds run down to y 312 while the hem's corners are at 300; the clip cuts off what would
    // stick out.
    painter.setClipPath(clip);
    // Folds fan out from the waist to the hem; lit on one side, shaded on the other.
    constexpr int kFolds = 7;
    for (int i = 0; i < kFolds; ++i) {
        // Taking the middle of each seventh keeps the folds off the gown's side edges: the tops
        // run from about 89.4 to 106.6 and the hem ends from about 46.6 to 149.4.
        const double t = (i + 0.5) / kFolds;
        const double topX = 88 + 20 * t;
        const double hemX = 38 + 120 * t;
        QPainterPath fold;
        fold.moveTo(topX, 192);
        fold.cubicTo(topX + (hemX - topX) * 0.3, 240, hemX - (hemX - kCentreX) * 0.05, 270,
                     hemX, 312);
        QLinearGradient fade(0, 190, 0, 312);
        fade.setColorAt(0.0, QColor(0, 0, 0, 0));
        fade.setColorAt(0.5, QColor(0, 0, 0, 120));
        fade.setColorAt(1.0, QColor(0, 0, 0, 170));
        painter.setPen(QPen(QBrush(fade), 3.2, Qt::SolidLine, Qt::RoundCap));
        painter.drawPath(fold);
        QLinearGradient shine(0, 190, 0, 312);
        shine.setColorAt(0.0, QColor(200, 150, 255, 0));
        shine.setColorAt(0.35, QColor(200, 150, 255, 70));
        shine.setColorAt(1.0, QColor(200, 150, 255, 20));
        painter.setPen(QPen(QBrush(shine), 1.4, Qt::SolidLine, Qt::RoundCap));
        painter.drawPath(fold.translated(-2.4, 0));
    }
    painter.restore();
}

// Light from the balls catches every edge that faces up.
void paintRimLight(QPainter &painter, const QPainterPath &silhouette)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    // Subtracting a copy moved down by 5 leaves a strip just inside each edge that faces up, while
    // edges facing down lose nothing. The thin strip below also shifts 0.6 to the right, so it
    // catches left-facing edges a little.
    const QPainterPath wide = silhouette.subtracted(silhouette.translated(0, 5));
    QColor soft = kRimLight;
    soft.setAlpha(60);
    painter.fillPath(wide, soft);
    const QPainterPath thin = silhouette.subtracted(silhouette.translated(0.6, 1.8));
    QColor hard = kRimLight;
    hard.setAlpha(190);
    painter.fillPath(thin, hard);
    painter.restore();
}

// Round the gown off: dark at the sides, catching light left of the middle.
void paintGownVolume(QPainter &painter, const QPainterPath &body)
{
    painter.save();
    painter.setClipPath(body);
    // The light stop at 0.4 falls at x 30 + 0.4 * 136 = 84.4, left of the centre at 98. This
    // rectangle starts at y 190, exactly where the bodice's ends, so neither shades the other's
    // cloth.
    QLinearGradient skirt(30, 0, 166, 0);
    skirt.setColorAt(0.0, QColor(0, 0, 0, 150));
    skirt.setColorAt(0.4, QColor(190, 150, 255, 40));
    skirt.setColorAt(0.55, QColor(0, 0, 0, 0));
    skirt.setColorAt(1.0, QColor(0, 0, 0, 170));
    painter.fillRect(QRectF(0, 190, kWidth, kHeight - 190), skirt);
    // The bodice is far narrower than the skirt, so it needs its own gradient; the skirt's would
    // barely darken its sides.
    QLinearGradient bodice(76, 0, 120, 0);
    bodice.setColorAt(0.0, QColor(0, 0, 0, 120));
    bodice.setColorAt(0.4, QColor(210, 170, 255, 60));
    bodice.setColorAt(0.6, QColor(0, 0, 0, 0));
    bodice.setColorAt(1.0, QColor(0, 0, 0, 140));
    painter.fillRect(QRectF(72, 138, 52, 52), bodice);
    painter.restore();
}

// Gold trim along the hem and the neckline.
void paintTrim(QPainter &painter, const QPainterPath &clip)
{
    painter.save();
    painter.setClipPath(clip);
    QLinearGradient gold(30, 0, 166, 0);
    gold.setColorAt(0.0, kGoldDark);
    gold.setColorAt(0.4, kGold.lighter(120));
    gold.setColorAt(1.0, kGoldDark);
    painter.setPen(QPen(QBrush(gold), 2.2));
    painter.setBrush(Qt::NoBrush);
    QPainterPath hem;
    // Follows the gown's hem 2 units higher and begins 1 unit outside it at both ends, so the clip
    // trims the line flush with the cloth.
    hem.moveTo(33, 298);
    hem.quadTo(66, 310, 98, 308);
    hem.quadTo(130, 310, 163, 298);
    painter.drawPath(hem);
    QPainterPath neckline;
    neckline.moveTo(91, 141);
    neckline.quadTo(98, 150, 105, 141);
    painter.setPen(QPen(QBrush(gold), 1.2));
    painter.drawPath(neckline);
    painter.restore();
}

void paintSparkle(QPainter &painter, const QPointF &at, double size)
{
    painter.save();
    painter.translate(at);
    QRadialGradient glow(QPointF(0, 0), size * 1.4);
    glow.setColorAt(0.0, QColor(200, 230, 255, 160));
    glow.setColorAt(1.0, QColor(200, 230, 255, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(QPointF(0, 0), size * 1.4, size * 1.4);
    // Four long tips alternate with four inner corners. For size 5 the tips reach 5 while the
    // corners sit at 0.8, giving thin rays inside a glow of radius 7.
    const double w = size * 0.16;
    const QPolygonF star{QPointF(0, -size), QPointF(w, -w), QPointF(size, 0), QPointF(w, w),
                         QPointF(0, size), QPointF(-w, w), QPointF(-size, 0), QPointF(-w, -w)};
    painter.setBrush(QColor(240, 248, 255));
    painter.drawPolygon(star);
    painter.restore();
}

// Works from back to front. The face is 9.5 wide on either side of the centre against 12.5 for the
// hair, so hair still shows beside it, and the chin at y 134 hides the top of the neck at 130.
void paintHead(QPainter &painter)
{
    painter.save();
    painter.setPen(Qt::NoPen);

    QPainterPath neck;
    neck.moveTo(93.5, 130);
    neck.lineTo(92.5, 141);
    neck.quadTo(98, 147, 103.5, 141);
    neck.lineTo(102.5, 130);
    neck.closeSubpath();
    QLinearGradient neckShade(93, 0, 103, 0);
    neckShade.setColorAt(0.0, kSkinShade);
    neckShade.setColorAt(0.45, kSkinLit.darker(115));
    neckShade.setColorAt(1.0, kSkinShade.darker(130));
    painter.fillPath(neck, neckShade);

    // Hair gathered into a knot on top, the face turned up towards the balls.
    QPainterPath hair;
    // makeSidePicture repeats these two ellipses in the outline for the rim light; change both
    // together or the light will miss the hair.
    hair.addEllipse(QPointF(kCentreX, 118), 12.5, 14.5);
    hair.addEllipse(QPointF(kCentreX, 101), 7.5, 6.5);
    painter.fillPath(hair, kHair);

    QRadialGradient skin(QPointF(kCentreX - 2, 116), 15);
    skin.setColorAt(0.0, kSkinLit);
    skin.setColorAt(1.0, kSkinShade);
    QPainterPath face;
    face.addEllipse(QPointF(kCentreX, 123), 9.5, 11);
    painter.fillPath(face, skin);
    QLinearGradient turn(kCentreX - 2, 0, kCentreX + 10, 0);
    turn.setColorAt(0.0, QColor(80, 40, 30, 0));
    turn.setColorAt(1.0, QColor(80, 40, 30, 110));
    painter.fillPath(face, turn);

    // Hair framing the forehead.
    QPainterPath fringe;
    fringe.moveTo(86, 120);
    fringe.quadTo(86, 106, 98, 105);
    fringe.quadTo(110, 106, 110, 120);
    fringe.quadTo(104, 111, 98, 112);
    fringe.quadTo(92, 111, 86, 120);
    painter.fillPath(fringe, kHair);

    painter.restore();
}

void paintHand(QPainter &painter, const QPointF &at)
{
    QRadialGradient skin(at + QPointF(-1, -2), 6);
    skin.setColorAt(0.0, kSkinLit);
    skin.setColorAt(1.0, kSkinShade);
    painter.setPen(Qt::NoPen);
    painter.setBrush(skin);
    painter.drawEllipse(at, 4.2, 5.2);
}

// The glow's radius is 30.8 and the balls are about 46 apart, so neighbouring glows overlap and
// add up. Like paintHand, this leaves its pen and brush on the painter, so later drawing must set
// its own.
void paintBallGlow(QPainter &painter, const QPointF &centre)
{
    const double glowRadius = kBallRadius * 2.2;
    QRadialGradient glow(centre, glowRadius);
    glow.setColorAt(0.0, QColor(60, 120, 255, 90));
    glow.setColorAt(0.5, QColor(30, 70, 200, 30));
    glow.setColorAt(1.0, QColor(0, 0, 0, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(centre, glowRadius, glowRadius);
}

} // namespace

QImage makeSidePicture(int scale)
{
    QImage image = makeCanvas(kWidth, kHeight, scale, QImage::Format_RGB32);
    // RGB32 carries no transparency, so this black is the backdrop that the translucent glows
    // blend into.
    image.fill(Qt::black);
    QPainter painter;
    beginLogicalPainting(painter, image, scale);

    QPointF balls[kBallCount];
    // Spaces the balls evenly with one at each end of the arc: 155, 122.5, 90, 57.5 and 25
    // degrees. Dividing by kBallCount - 1 requires at least two balls. The sine is negated because
    // y grows downwards, which puts the middle ball at (98, 38).
    for (int i = 0; i < kBallCount; ++i) {
        const double degrees =
            kArcFirstDegrees + (kArcLastDegrees - kArcFirstDegrees) * i / (kBallCount - 1);
        const double a = degrees * kPi / 180.0;
        balls[i] = kArcCentre + QPointF(std::cos(a), -std::sin(a)) * kArcRadius;
    }
    for (const QPointF &b : balls)
        paintBallGlow(painter, b);

    const QPainterPath sleeves = leftSleeve().united(mirrorPath(leftSleeve()));
    const QPainterPath arms = leftArm().united(mirrorPath(leftArm()));
    // Uniting the parts lets the cloth gradient cross them in a single fill, and keeps the rim
    // light off the joins inside the dress.
    const QPainterPath dress = gown().united(sleeves).united(arms);

    QLinearGradient cloth(0, 95, 0, 312);
    cloth.setColorAt(0.0, kGownLit);
    cloth.setColorAt(0.35, kGownBody);
    cloth.setColorAt(1.0, kGownDeep);
    painter.fillPath(dress, cloth);

    // Shadow the sleeves' insides so they read as separate from the skirt.
    QLinearGradient sleeveShade(0, 110, 0, 185);
    sleeveShade.setColorAt(0.0, QColor(0, 0, 0, 0));
    sleeveShade.setColorAt(1.0, QColor(0, 0, 0, 140));
    painter.fillPath(sleeves, sleeveShade);

    // The skirt is a little brighter at its middle where it bells out.
    QRadialGradient belly(QPointF(kCentreX - 8, 215), 70);
    belly.setColorAt(0.0, QColor(160, 110, 230, 70));
    belly.setColorAt(1.0, QColor(0, 0, 0, 0));
    painter.fillPath(gown(), belly);

    paintFolds(painter, gown());
    paintGownVolume(painter, gown());

    // A sash at the waist.
    QPainterPath sash;
    // Covers the join at y 190 between the skirt and bodice shading and the tops of the folds at
    // 192, so it has to follow both.
    sash.moveTo(86, 186);
    sash.quadTo(98, 192, 110, 186);
    sash.lineTo(110.5, 191);
    sash.quadTo(98, 197, 85.5, 191);
    sash.closeSubpath();
    painter.fillPath(sash, QColor(200, 170, 90));

    paintHead(painter);
    // Comes after the head because the neck reaches below the ends of the neckline and would
    // otherwise cover part of the gold.
    paintTrim(painter, gown());
    paintHand(painter, QPointF(40, 104));
    paintHand(painter, mirrored(QPointF(40, 104)));

    QPainterPath figure = dress;
    figure.addEllipse(QPointF(kCentreX, 118), 12.5, 14.5);
    figure.addEllipse(QPointF(kCentreX, 101), 7.5, 6.5);
    paintRimLight(painter, figure.simplified());

    for (const QPointF &b : balls)
        paintBall(painter, b, kBallRadius);
    for (int i = 0; i < int(std::size(kSparkles)); ++i)
        paintSparkle(painter, kSparkles[i], kSparkleSizes[i]);

    // Ends painting before the image is returned, so the painter no longer holds the canvas when
    // the caller gets it.
    painter.end();
    return image;
}
