#pragma once

#include <QPointF>

class QPainter;

struct BallLook
{
    // Width in pixels of a dark outline; small icons need one to stay crisp.
    double outlineWidth = 0.0;
    // Small renderings lose the soft bounce light, so it can be switched off.
    bool bounceLight = true;
    // Grows the hot white core of the highlight; at icon sizes the soft glow
    // around it blurs into the body, so the core has to carry the gloss.
    double coreScale = 1.0;
};

// The game's glossy blue ball, lit from the top left.
void paintBall(QPainter &painter, const QPointF &centre, double radius,
               const BallLook &look = {});

// A soft shadow the ball casts down and to the right onto whatever is below it.
void paintBallShadow(QPainter &painter, const QPointF &centre, double radius);
