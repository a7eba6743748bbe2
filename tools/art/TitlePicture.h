#pragma once

#include <QImage>

// The title screen: the game's name in glossy blue over a ring pattern.
QImage makeTitlePicture();
