#pragma once

#include <QString>

class QIcon;
class QImage;
class QPixmap;

// The pictures compiled into the program.
namespace Assets {

inline const QString ball = QStringLiteral(":/assets/ball.bmp");
inline const QString empty = QStringLiteral(":/assets/empty.bmp");
inline const QString sidePicture = QStringLiteral(":/assets/side.jpg");
inline const QString portrait = QStringLiteral(":/assets/portrait.jpg");

// The blue ball every window shows: the 16-colour original at 32 pixels and its 16-pixel copy.
QIcon programIcon();

// A picture at its logical size, taken from its double-resolution version where the screen needs one.
QPixmap picture(const QString &path);

// The title picture, from the raw pixels compiled into the program (or its double-resolution JPEG
// where the screen needs one).
QPixmap titlePicture();
// Those raw pixels, wrapped where they lie: read-only, shared by every copy, never freed.
QImage titleImage();

} // namespace Assets
