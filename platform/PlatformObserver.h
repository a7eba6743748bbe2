#pragma once

#include <QString>

enum class SaveFailureChoice { Retry, QuitWithoutSaving, StayOpen };

// While an observer is installed, the platform calls report to it instead of reaching the desktop:
// tests see the beep, the links and the error messages without sounds, browsers or modal boxes.
// A detail is the box's second line: the file and the system's reason, or empty.
class PlatformObserver
{
public:
    virtual ~PlatformObserver() = default;
    virtual void beeped() {}
    // Whether a program took the link.
    virtual bool linkOpened(const QString &link)
    {
        Q_UNUSED(link)
        return true;
    }
    virtual void errorShown(const QString &message, const QString &detail)
    {
        Q_UNUSED(message)
        Q_UNUSED(detail)
    }
    virtual SaveFailureChoice saveFailed(const QString &message, const QString &detail)
    {
        Q_UNUSED(message)
        Q_UNUSED(detail)
        return SaveFailureChoice::QuitWithoutSaving;
    }
};

void setPlatformObserver(PlatformObserver *observer);
PlatformObserver *platformObserver();
