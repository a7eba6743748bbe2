#include "DisplayLoss.h"

#include <QCoreApplication>
#include <QString>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <mutex>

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
constexpr auto kLongestWait = std::chrono::seconds(5);

std::function<void()> lastWordsToSay;
QtMessageHandler previousHandler = nullptr;
std::mutex stateMutex;
std::condition_variable saidThem;
bool armed = false;
bool asked = false;   // the process is ending: the windows' thread has been asked to save
bool started = false; // ... and has begun
bool said = false;

// On the windows' thread only, and once, whoever asks first.
void sayThemNow()
{
    {
        const std::lock_guard<std::mutex> lock(stateMutex);
        if (started)
            return;
        started = true;
    }
    lastWordsToSay();
    const std::lock_guard<std::mutex> lock(stateMutex);
    said = true;
    saidThem.notify_all();
}

void sayLastWords()
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application)
        return;
    std::unique_lock<std::mutex> lock(stateMutex);
    const bool first = armed; // once, also if the save itself warns
    armed = false;
    if (!first && !asked)
        return;
    asked = true;
    lock.unlock();
    if (QThread::currentThread() == application->thread()) {
        sayThemNow();
        return;
    }
    // Qt's Wayland plugin gives its warning on its event threads, and may end the process from more
    // than one of them, and from the windows' thread too: the windows' thread is asked to save, and
    // every other thread that would end the process waits until it has, or for a while.
    if (first)
        QMetaObject::invokeMethod(application, sayThemNow, Qt::QueuedConnection);
    lock.lock();
    saidThem.wait_for(lock, kLongestWait, [] { return said; });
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
    const std::lock_guard<std::mutex> lock(stateMutex);
    lastWordsToSay = std::move(lastWords);
    armed = true;
    asked = started = said = false;
}

void displayLossNoLongerMatters()
{
    const std::lock_guard<std::mutex> lock(stateMutex);
    armed = false;
}
