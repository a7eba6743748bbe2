#include "look/Assets.h"

#include "look/TitlePixels.h"

#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace Assets {

namespace {

const QString kTitlePictureDoubled = QStringLiteral(":/assets/title@2x.jpg");
enum : int { HighDensity = 2 };

bool highDensityScreen()
{
    return qApp && qApp->devicePixelRatio() > 1.0;
}

QPixmap doubleResolution(const QString &doubled)
{
    QPixmap sharp(doubled);
    sharp.setDevicePixelRatio(HighDensity);
    return sharp;
}

} // namespace

QIcon programIcon()
{
    // Every size given here is decoded at start and sent to the X server with each window, yet window
    // managers draw window icons at 16 and 32 pixels; launchers and task switchers take the larger
    // sizes from the icons installed for the desktop.
    QIcon icon(QStringLiteral(":/assets/icon.png"));
    icon.addFile(QStringLiteral(":/assets/icons/kelvane-16.png"));
    return icon;
}

QPixmap picture(const QString &path)
{
    // On a high-density screen, the double-resolution painting keeps the picture sharp at its logical size.
    if (highDensityScreen()) {
        QString doubled = path;
        doubled.insert(doubled.lastIndexOf(u'.'), QStringLiteral("@2x"));
        if (QFile::exists(doubled))
            return doubleResolution(doubled);
    }
    return QPixmap(path);
}

QImage titleImage()
{
    return QImage(reinterpret_cast<const uchar *>(TitlePixels::pixels), TitlePixels::width, TitlePixels::height,
                  QImage::Format_RGB32);
}

QPixmap titlePicture()
{
    if (highDensityScreen())
        return doubleResolution(kTitlePictureDoubled);
    // The pixmap takes the image as it is where the screen's format is 32-bit RGB, as an X server's
    // 24-bit screen is: still no copy.
    return QPixmap::fromImage(titleImage());
}

} // namespace Assets
