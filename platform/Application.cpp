#include "Application.h"

#include "ErrorBox.h"

#include <csignal>

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv)
{
#ifdef SIGXFSZ
    // Past the file-size limit (ulimit -f) the system would end the program with this signal, and the
    // session's table with it. Ignored, the write fails with EFBIG and the save reports "Disk full".
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}
bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        showException(error);
    }
    return false;
}
