#pragma once

#include <QImage>

// The tall picture beside the board: a lady in a gown keeping five balls aloft.
QImage makeSidePicture();
