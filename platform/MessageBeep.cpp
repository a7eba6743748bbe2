#include "MessageBeep.h"

#include "PlatformObserver.h"

#include <QApplication>

void MessageBeep()
{
    if (PlatformObserver *observer = platformObserver()) {
        observer->beeped();
        return;
    }
    QApplication::beep();
}
