#pragma once

class QImage;

// Converts an image with alpha to an 8-bit indexed image of at most `colours`
// entries. Mostly transparent pixels share one fully transparent entry; the
// rest get the nearest of a palette fitted to the picture.
QImage reduceToPalette(const QImage &image, int colours);
