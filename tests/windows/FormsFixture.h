#pragma once

#include "PlatformRecorder.h"

#include <QDir>
#include <QTemporaryDir>

class Picture;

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
