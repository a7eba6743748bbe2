#include "Assets.h"

#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>

namespace Assets {

QIcon programIcon()
{
    // Window managers draw window icons at 64 pixels at most, and every size given here is decoded
    // and sent to the X server with each window; the larger sizes are installed for the desktop instead.
    QIcon icon(QStringLiteral(":/assets/icon.png"));
    for (int size : { 16, 22, 24, 48, 64 })
        icon.addFile(QStringLiteral(":/assets/icons/kelvane-%1.png").arg(size));
    return icon;
}

QPixmap picture(const QString &path)
{
    // On a high-density screen, the double-resolution painting keeps the picture sharp at its logical size.
    enum : int { HighDensity = 2 };
    if (qApp && qApp->devicePixelRatio() > 1.0) {
        QString doubled = path;
        doubled.insert(doubled.lastIndexOf(u'.'), QStringLiteral("@2x"));
        if (QFile::exists(doubled)) {
            QPixmap sharp(doubled);
            sharp.setDevicePixelRatio(HighDensity);
            return sharp;
        }
    }
    return QPixmap(path);
}

} // namespace Assets
