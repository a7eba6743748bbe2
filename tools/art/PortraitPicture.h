#pragma once

#include <QImage>

// The author's portrait for the About window, meant to sit on pale green.
QImage makePortraitPicture();
