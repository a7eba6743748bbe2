#include "ShellExecute.h"

#include "PlatformObserver.h"

#include <QDesktopServices>
#include <QUrl>

void ShellExecuteA(const QString &link)
{
    if (PlatformObserver *observer = platformObserver()) {
        observer->linkOpened(link);
        return;
    }
    // StrictMode: the link is our own constant text, and nothing in it may be reinterpreted.
    QDesktopServices::openUrl(QUrl(link, QUrl::StrictMode));
}
