#include "SessionEnd.h"

#include "DisplayLoss.h"
#include "Forms.h"
#include "SaveFailureQuestion.h"
#include "Unit2.h"

#include <QApplication>
#include <QDialog>

namespace {

constexpr int kSavedStatus = 0;
constexpr int kNotSavedStatus = 1;

bool saveWithNobodyToAsk()
{
    try {
        Form2->saveResults();
        return true;
    } catch (const std::exception &error) {
        reportFailedSave(error);
        return false;
    }
}

} // namespace

SessionEnd::SessionEnd()
{
    connect(&m_requests, &CloseRequests::closeRequested, this, &SessionEnd::endOnRequest);
}

bool SessionEnd::windowsCreated()
{
    m_windowsUp = true;
    if (m_requests.received()) {
        endOnRequest();
        return false;
    }
    beforeTheDisplayGoes([] { saveWithNobodyToAsk(); });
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
    m_status = saveWithNobodyToAsk() ? kSavedStatus : kNotSavedStatus;
    displayLossNoLongerMatters();
    // Every loop ends, a box's too: whatever was being asked no longer has anyone to answer it.
    QCoreApplication::exit(*m_status);
}
