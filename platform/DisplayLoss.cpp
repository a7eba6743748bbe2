#include "DisplayLoss.h"

#include <QCoreApplication>
#include <QString>
#include <QThread>

#include <cstdlib>

namespace {

// The warnings Qt's platform plugins give just before they end the process. The Wayland one is
// followed by _exit(), which runs no exit handler, so the warning is the last thing we see.
const char *const kDisplayGoneWarnings[] = {
    "The Wayland connection broke",
    "The Wayland connection experienced a fatal error",
    "The X11 connection broke",
};

std::function<void()> lastWordsToSay;
bool armed = false;
QtMessageHandler previousHandler = nullptr;

void sayLastWords()
{
    if (!armed || !lastWordsToSay)
        return;
    const QCoreApplication *application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread())
        return;
    armed = false; // once, also if the save itself warns
    lastWordsToSay();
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
