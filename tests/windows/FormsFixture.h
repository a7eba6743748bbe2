#pragma once

#include "PlatformObserver.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

class Picture;

// Records what the game asks of the desktop instead of letting it reach the desktop.
class PlatformRecorder : public PlatformObserver
{
public:
    void beeped() override { ++beeps; }
    void linkOpened(const QString &link) override { links << link; }
    void errorShown(const QString &message) override { errors << message; }
    SaveFailureChoice saveFailed(const QString &message) override
    {
        saveFailures << message;
        return saveFailureChoices.isEmpty() ? SaveFailureChoice::QuitWithoutSaving : saveFailureChoices.takeFirst();
    }

    void clear()
    {
        beeps = 0;
        links.clear();
        errors.clear();
        saveFailures.clear();
        saveFailureChoices.clear();
    }

    int beeps = 0;
    QStringList links;
    QStringList errors;
    QStringList saveFailures;
    QList<SaveFailureChoice> saveFailureChoices;
};

// Runs every test in a working directory of its own, with the platform calls recorded.
class FormsFixture
{
public:
    FormsFixture();
    ~FormsFixture();

    QString resultsPath() const;

    // Creates the windows as the program does and shows the main window, splash still pending.
    void createWindows();
    // Creates the windows and clicks the title picture away, as a player does first.
    void startGame();
    void closeWindows();

    static Picture *cell(int r, int c);
    static void clickCell(int r, int c);
    // Plays the Beginner board to its win: the middle of each edge, four clicks.
    static void winBeginnerGame();
    static bool showsBall(const Picture *cell);

    PlatformRecorder recorder;

private:
    QTemporaryDir m_workDir;
    QString m_previousDir;
};
