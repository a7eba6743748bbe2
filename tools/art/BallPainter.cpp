/*
 * Builds a glossy ball and its cast shadow from stacked radial gradients, placed and sized in
 * fractions of the radius. The ball goes down in layers: body, optional bounce light, dark rim,
 * highlight, white core and last the outline, each laid over the ones before. Both painting
 * functions save and restore the painter, so the caller's pen, brush and clip come back. Paint the
 * shadow before the ball, or it would darken the ball.
 */
#include "BallPainter.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

// Offsets and sizes as fractions of the radius.
constexpr double kLightOffsetX = -0.32;
constexpr double kLightOffsetY = -0.38;
constexpr double kShadowOffset = 0.08;
constexpr double kShadowSpread = 1.08;
constexpr double kHighlightWidth = 0.62;
constexpr double kHighlightHeight = 0.42;
constexpr double kHighlightAngle = -40.0;
constexpr double kSpotRadius = 0.14;

const QColor kBlueLit(120, 176, 255);
const QColor kBlueBright(40, 104, 240);
const QColor kBlueBody(16, 58, 196);
const QColor kBlueDeep(8, 28, 120);
const QColor kBlueRim(2, 8, 46);
const QColor kBounce(90, 160, 255, 150);
const QColor kOutline(4, 10, 50);

// Same colour at zero alpha, so a glow fades out without drifting towards another hue.
QColor transparent(QColor colour)
{
    colour.setAlpha(0);
    return colour;
}

} // namespace

// With radius 100 the shadow is a circle of radius 108, centred 8 right and 9.6 down. On the left
// it ends level with the ball (8 - 108 = -100); on the right it shows 16 beyond it.
void paintBallShadow(QPainter &painter, const QPointF &centre, double radius)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    const QPointF shadowCentre = centre + QPointF(kShadowOffset, kShadowOffset * 1.2) * radius;
    const double shadowRadius = radius * kShadowSpread;
    QRadialGradient shade(shadowCentre, shadowRadius);
    shade.setColorAt(0.0, QColor(0, 0, 0, 150));
    shade.setColorAt(0.85, QColor(0, 0, 0, 100));
    shade.setColorAt(1.0, QColor(0, 0, 0, 0));
    painter.setBrush(shade);
    painter.drawEllipse(shadowCentre, shadowRadius, shadowRadius);
    painter.restore();
}

void paintBall(QPainter &painter, const QPointF &centre, double radius, const BallLook &look)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);

    QPainterPath ball;
    ball.addEllipse(centre, radius, radius);

    // Body: the light source sits up and to the left.
    const QPointF lightCentre = centre + QPointF(kLightOffsetX, kLightOffsetY) * radius;
    QRadialGradient body(lightCentre, radius * 1.45, lightCentre);
    body.setColorAt(0.0, kBlueLit);
    body.setColorAt(0.18, kBlueBright);
    body.setColorAt(0.48, kBlueBody);
    body.setColorAt(0.78, kBlueDeep);
    body.setColorAt(1.0, kBlueRim);
    painter.fillPath(ball, body);

    // The bounce circle reaches about 1.27 radii from the ball's centre, so it has to be cut.
    // IntersectClip keeps the caller's clip in force as well.
    painter.setClipPath(ball, Qt::IntersectClip);

    // Light bounced back up from the board glows along the lower right edge.
    if (look.bounceLight) {
        const QPointF bounceCentre = centre + QPointF(0.30, 0.42) * radius;
        QRadialGradient bounce(bounceCentre, radius * 0.75);
        bounce.setColorAt(0.0, kBounce);
        bounce.setColorAt(1.0, transparent(kBounce));
        painter.setBrush(bounce);
        painter.drawEllipse(bounceCentre, radius * 0.75, radius * 0.75);
    }

    // Darken the very edge so the ball reads as round, not as a disc.
    QRadialGradient rim(centre, radius);
    rim.setColorAt(0.0, QColor(0, 0, 0, 0));
    rim.setColorAt(0.82, QColor(0, 0, 0, 0));
    rim.setColorAt(1.0, QColor(0, 0, 20, 150));
    painter.fillPath(ball, rim);

    // The highlight: a soft tilted oval with a hot white core.
    const QPointF highlightCentre = centre + QPointF(-0.36, -0.42) * radius;
    painter.save();
    painter.translate(highlightCentre);
    painter.rotate(kHighlightAngle);
    const double hw = kHighlightWidth * radius;
    const double hh = kHighlightHeight * radius;
    QRadialGradient gloss(QPointF(0, 0), hw);
    gloss.setColorAt(0.0, QColor(255, 255, 255, 255));
    gloss.setColorAt(0.45, QColor(255, 255, 255, 215));
    gloss.setColorAt(0.75, QColor(255, 255, 255, 90));
    gloss.setColorAt(1.0, QColor(255, 255, 255, 0));
    // Squashes the gradient and its circle together into an oval about 0.68 times as high as it is
    // wide. The radius must be above zero, since hh / hw divides by it.
    painter.scale(1.0, hh / hw);
    painter.setBrush(gloss);
    painter.drawEllipse(QPointF(0, 0), hw, hw);
    painter.restore();

    const double spot = kSpotRadius * radius * look.coreScale;
    QRadialGradient core(highlightCentre, spot * 1.6);
    core.setColorAt(0.0, QColor(255, 255, 255, 255));
    core.setColorAt(0.7, QColor(255, 255, 255, 255));
    core.setColorAt(1.0, QColor(255, 255, 255, 0));
    painter.setBrush(core);
    painter.drawEllipse(highlightCentre, spot * 1.6, spot * 1.6);

    painter.setClipping(false);

    if (look.outlineWidth > 0.0) {
        painter.setPen(QPen(kOutline, look.outlineWidth));
        painter.setBrush(Qt::NoBrush);
        // A stroke straddles its path, so half the width inwards puts its outer edge on the
        // radius: radius 7.5 and width 1 give a path at 7, covering 6.5 to 7.5.
        const double inset = look.outlineWidth / 2.0;
        painter.drawEllipse(centre, radius - inset, radius - inset);
    }

    painter.restore();
}
