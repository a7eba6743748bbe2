#include "SessionEnd.h"

#include "DisplayLoss.h"
#include "SaveWait.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QTimer>

namespace {

constexpr int kSavedStatus = 0;
constexpr int kNotSavedStatus = 1;
// Whoever ends the session waits about five seconds before a kill; a wait for another copy's save
// gets this much of them, and the save itself the rest.
constexpr std::chrono::milliseconds kEndingWait { 3000 };

void pauseWithTheLoopRunning(std::chrono::milliseconds pause)
{
    QEventLoop loop;
    QTimer::singleShot(pause, &loop, &QEventLoop::quit);
    // Painting, timers and the close requests' pipe go on; clicks and keys wait for the save's end.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

SessionEnd::SessionEnd(std::function<bool()> save)
    : m_save(std::move(save))
{
    SaveWait::setPause(pauseWithTheLoopRunning);
    connect(&m_requests, &CloseRequests::closeRequested, this, &SessionEnd::endOnRequest);
}

bool SessionEnd::windowsCreated()
{
    m_windowsUp = true;
    if (m_requests.received()) {
        endOnRequest();
        return false;
    }
    beforeTheDisplayGoes([this] {
        // No loop to run any more, and little time left.
        SaveWait::setPause({});
        SaveWait::endWaitsWithin(kEndingWait);
        m_save();
    });
    return true;
}

int SessionEnd::finished(int loopStatus)
{
    displayLossNoLongerMatters();
    return m_status.value_or(loopStatus);
}

void SessionEnd::endOnRequest()
{
    if (m_status)
        return;
    if (!m_windowsUp) {
        // An error box at start holds up the windows' creation; it goes, and windowsCreated ends the run.
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->done(QDialog::Rejected);
        return;
    }
    SaveWait::endWaitsWithin(kEndingWait);
    if (SaveWait::waiting()) {
        // Heard from inside a save that waits for another copy: it gives up soon, then the run ends.
        QTimer::singleShot(SaveWait::kPollInterval, this, &SessionEnd::endOnRequest);
        return;
    }
    // The save first: its status is the run's, and a save that waits needs the loop still running.
    m_status = m_save() ? kSavedStatus : kNotSavedStatus;
    displayLossNoLongerMatters();
    // Every loop ends, a box's too: whatever was being asked no longer has anyone to answer it.
    QCoreApplication::exit(*m_status);
}
