#pragma once

#include <QString>

enum class SaveFailureChoice { Retry, QuitWithoutSaving, StayOpen };

// While an observer is installed, the platform calls report to it instead of reaching the desktop:
// tests see the beep, the links and the error messages without sounds, browsers or modal boxes.
class PlatformObserver
{
public:
    virtual ~PlatformObserver() = default;
    virtual void beeped() {}
    virtual void linkOpened(const QString &link) { Q_UNUSED(link) }
    virtual void errorShown(const QString &message) { Q_UNUSED(message) }
    virtual SaveFailureChoice saveFailed(const QString &message)
    {
        Q_UNUSED(message)
        return SaveFailureChoice::QuitWithoutSaving;
    }
};

void setPlatformObserver(PlatformObserver *observer);
PlatformObserver *platformObserver();
