#include "Application.h"
#include "Fonts.h"
#include "Forms.h"
#include "LauncherNotice.h"
#include "SessionEnd.h"
#include "Unit1.h"

int main(int argc, char **argv)
{
    Application application(argc, argv);
    SessionEnd sessionEnd;
    installFontSubstitutes();
    createForms();
    int exitCode = 0;
    if (sessionEnd.windowsCreated()) {
        showLauncherNotice();
        Form1->show();
        exitCode = application.exec();
    }
    exitCode = sessionEnd.finished(exitCode);
    destroyForms();
    return exitCode;
}
