#pragma once

#include <QImage>

// The title screen: the game's name in glossy blue over a ring pattern.
// A scale above 1 paints the same picture natively at that many times the
// pixels; the layout, pens and gradients all follow the painter's scale.
QImage makeTitlePicture(int scale = 1);
