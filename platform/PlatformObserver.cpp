/*
 * Keeps one pointer without owning it; null sends calls to the desktop.
 */
#include "PlatformObserver.h"

namespace {
PlatformObserver *currentObserver = nullptr;
}

void setPlatformObserver(PlatformObserver *observer)
{
    currentObserver = observer;
}

PlatformObserver *platformObserver()
{
    return currentObserver;
}
