#pragma once

#include <QImage>

// Old window managers get a 16-colour icon; this is its palette size.
constexpr int kIndexedIconColours = 16;

// The ball icon, drawn natively at the given size on a transparent background.
QImage makeIcon(int side);

// The same icon reduced to kIndexedIconColours colours, one of them transparent.
QImage makeIndexedIcon(int side);
