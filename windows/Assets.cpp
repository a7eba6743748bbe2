#include "Assets.h"

#include <QIcon>

namespace Assets {

QIcon programIcon()
{
    QIcon icon(QStringLiteral(":/assets/icon.png"));
    for (int size : { 16, 22, 24, 48, 64, 128, 256 })
        icon.addFile(QStringLiteral(":/assets/icons/kelvane-%1.png").arg(size));
    return icon;
}

} // namespace Assets
