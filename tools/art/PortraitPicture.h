#pragma once

#include <QImage>

// The author's portrait for the About window, meant to sit on pale green.
// A scale above 1 paints the same picture natively at that many times the
// pixels; the layout, pens and gradients all follow the painter's scale.
QImage makePortraitPicture(int scale = 1);
