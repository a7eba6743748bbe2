#include "ShellExecute.h"

#include "PlatformObserver.h"

#include <QDesktopServices>
#include <QUrl>

bool ShellExecuteA(const QString &link)
{
    if (PlatformObserver *observer = platformObserver())
        return observer->linkOpened(link);
    // StrictMode: the link is our own constant text, and nothing in it may be reinterpreted.
    return QDesktopServices::openUrl(QUrl(link, QUrl::StrictMode));
}
