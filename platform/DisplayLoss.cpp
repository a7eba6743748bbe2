#include "DisplayLoss.h"

#include <QCoreApplication>
#include <QString>
#include <QSemaphore>
#include <QThread>

#include <atomic>

#include <cstdlib>

namespace {

// The warnings Qt's platform plugins give just before they end the process. The Wayland one is
// followed by _exit(), which runs no exit handler, so the warning is the last thing we see.
const char *const kDisplayGoneWarnings[] = {
    "The Wayland connection broke",
    "The Wayland connection experienced a fatal error",
    "The X11 connection broke",
};

// Long enough for a save on a slow disk; the process ends after it in any case.
constexpr int kLongestWaitMs = 5000;

std::function<void()> lastWordsToSay;
std::atomic<bool> armed { false };
QtMessageHandler previousHandler = nullptr;

void sayLastWords()
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application || !lastWordsToSay || !armed.exchange(false)) // once, also if the save itself warns
        return;
    if (QThread::currentThread() == application->thread()) {
        lastWordsToSay();
        return;
    }
    // Qt's Wayland plugin gives its warning on its event thread, while the windows go on in theirs:
    // they are asked to save, and the process ends only once they have, or after a while.
    static QSemaphore done;
    QMetaObject::invokeMethod(
        application, [] {
            lastWordsToSay();
            done.release();
        },
        Qt::QueuedConnection);
    done.tryAcquire(1, kLongestWaitMs);
}

void watchMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (previousHandler)
        previousHandler(type, context, message);
    if (type != QtWarningMsg && type != QtCriticalMsg)
        return;
    for (const char *warning : kDisplayGoneWarnings) {
        if (message.startsWith(QLatin1String(warning)))
            sayLastWords();
    }
}

} // namespace

void beforeTheDisplayGoes(std::function<void()> lastWords)
{
    static const bool installed = [] {
        std::atexit(sayLastWords);
        previousHandler = qInstallMessageHandler(watchMessages);
        return true;
    }();
    Q_UNUSED(installed)
    lastWordsToSay = std::move(lastWords);
    armed = true;
}

void displayLossNoLongerMatters()
{
    armed = false;
}
