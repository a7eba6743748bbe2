#include "Application.h"
#include "Fonts.h"
#include "Forms.h"
#include "LauncherNotice.h"
#include "Unit1.h"

int main(int argc, char **argv)
{
    Application application(argc, argv);
    installFontSubstitutes();
    createForms();
    showLauncherNotice();
    Form1->show();
    const int exitCode = application.exec();
    destroyForms();
    return exitCode;
}
