// A tiny program whose display goes away as Qt's platform plugins make it go, for the test of
// beforeTheDisplayGoes. Usage: kelvane_display_goes exit|x11|wayland
//   exit     the process ends with exit(), no warning first (the X11 plugin's way on some errors)
//   x11      the X11 warning on the windows' thread, then exit()
//   wayland  the Wayland warning on a thread of its own, then _exit(), which runs no exit handler
// Prints "saved on the windows' thread" or "saved on another thread" for each time the last words
// are said.
#include "DisplayLoss.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <unistd.h>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 2)
        return 2;
    const QByteArray how = argv[1];
    beforeTheDisplayGoes([&application] {
        std::printf("saved on %s\n", QThread::currentThread() == application.thread() ? "the windows' thread" : "another thread");
        std::fflush(stdout);
    });
    constexpr int kLost = 1;
    QTimer::singleShot(0, [how] {
        if (how == "exit") {
            std::exit(kLost);
        } else if (how == "x11") {
            qWarning("The X11 connection broke (error 1). Did the X11 server die?");
            std::exit(kLost);
        } else {
            std::thread([] {
                qWarning("The Wayland connection broke. Did the Wayland compositor die?");
                ::_exit(kLost);
            }).detach();
        }
    });
    return application.exec();
}
