/*
 * Runs the program from start to exit status. The session watcher exists before the forms, so a
 * close request during their creation skips the event loop.
 */
#include "Application.h"
#include "Fonts.h"
#include "Forms.h"
#include "LauncherNotice.h"
#include "SaveFailureQuestion.h"
#include "SessionEnd.h"
#include "Unit1.h"
#include "Unit2.h"

int main(int argc, char **argv)
{
    Application application(argc, argv);
    SessionEnd sessionEnd([] {
        try {
            Form2->rankPendingEntry();
            Form2->saveResults();
            return true;
        } catch (const std::exception &error) {
            reportFailedSave(error);
            return false;
        }
    });
    installFontSubstitutes();
    createForms();
    int exitCode = 0;
    if (sessionEnd.windowsCreated()) {
        showLauncherNotice();
        Form1->show();
        exitCode = application.exec();
    }
    // Must precede destroyForms, as the save on display loss uses Form2; a close request's status
    // replaces the loop's.
    exitCode = sessionEnd.finished(exitCode);
    destroyForms();
    return exitCode;
}
