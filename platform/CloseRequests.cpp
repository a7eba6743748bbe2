/*
 * A signal becomes one byte in a process-wide pipe. That byte wakes a socket notifier in the event
 * loop, whose slot drains the pipe and emits once per byte. The pipe must exist before the
 * handlers are installed.
 */
#include "CloseRequests.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kSignals[] = { SIGTERM, SIGHUP, SIGINT };
int requestPipe[2] = { -1, -1 };

extern "C" void writeRequest(int signalNumber)
{
    // write() may change errno under the code that the signal interrupted.
    const int savedErrno = errno;
    const char number = static_cast<char>(signalNumber);
    // A full pipe already holds requests enough; the byte may be dropped.
    [[maybe_unused]] const ssize_t written = ::write(requestPipe[1], &number, 1);
    errno = savedErrno;
}

void handleSignals(void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : kSignals)
        ::sigaction(signalNumber, &action, nullptr);
}

} // namespace

CloseRequests::CloseRequests(QObject *parent)
    : QObject(parent)
{
    if (::pipe2(requestPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return; // without a pipe the signals keep their default effect
    m_notifier = new QSocketNotifier(requestPipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &CloseRequests::readRequests);
    handleSignals(writeRequest);
}

CloseRequests::~CloseRequests()
{
    if (!m_notifier)
        return;
    // Done first, so that a later signal does not write to a closed or reused descriptor.
    handleSignals(SIG_DFL);
    delete m_notifier;
    ::close(requestPipe[0]);
    ::close(requestPipe[1]);
    requestPipe[0] = requestPipe[1] = -1;
}

void CloseRequests::readRequests()
{
    char number = 0;
    // The pipe is non-blocking: once it is empty, read() returns -1 and the loop ends instead of
    // stalling the event loop.
    while (::read(requestPipe[0], &number, 1) == 1) {
        m_received = true;
        emit closeRequested(number);
    }
}
