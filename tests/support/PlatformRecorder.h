#pragma once

#include "PlatformObserver.h"

#include <QList>
#include <QStringList>

// Records what the game asks of the desktop instead of letting it reach the desktop, and answers
// the save-failure question from a list (then "Quit without saving").
class PlatformRecorder : public PlatformObserver
{
public:
    void beeped() override { ++beeps; }
    bool linkOpened(const QString &link) override
    {
        links << link;
        return linksOpen;
    }
    void errorShown(const QString &message, const QString &detail) override
    {
        errors << message;
        errorDetails << detail;
    }
    SaveFailureChoice saveFailed(const QString &message, const QString &detail) override
    {
        saveFailures << message;
        saveFailureDetails << detail;
        return saveFailureChoices.isEmpty() ? SaveFailureChoice::QuitWithoutSaving : saveFailureChoices.takeFirst();
    }

    void clear() { *this = PlatformRecorder(); }

    int beeps = 0;
    QStringList links;
    bool linksOpen = true;   // false: as on a desktop with no mail program or browser
    QStringList errors;
    QStringList errorDetails;
    QStringList saveFailures;
    QStringList saveFailureDetails;
    QList<SaveFailureChoice> saveFailureChoices;
};
