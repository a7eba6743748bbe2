/*
 * Turns a failed save into the player's decision, or into one line on standard error. Both ways
 * share explanation() and add errorDetail() only when it is not empty. When platformObserver()
 * gives an observer, its answer is returned at once and no message box is made.
 */
#include "SaveFailureQuestion.h"

#include "ErrorBox.h"

#include <QApplication>
#include <QPushButton>

#include <cstdio>

namespace {

QString explanation()
{
    return QApplication::translate("SaveFailureQuestion", "The high scores could not be saved.");
}

} // namespace

SaveFailureChoice askAfterFailedSave(const std::exception &error)
{
    const QString message = QString::fromUtf8(error.what());
    const QString detail = errorDetail(error);
    if (PlatformObserver *observer = platformObserver())
        return observer->saveFailed(message, detail);

    QString text = explanation();
    if (!detail.isEmpty())
        text += u'\n' + detail;
    // The scoped pointer deletes the box, and its buttons with it, on each return below.
    QScopedPointer<QMessageBox> box(makeMessageBox(QMessageBox::Warning, message, text));
    QPushButton *retry = box->addButton(QMessageBox::Retry);
    QPushButton *quit = box->addButton(QApplication::translate("SaveFailureQuestion", "Quit without saving"),
                                       QMessageBox::DestructiveRole);
    QPushButton *stay = box->addButton(QApplication::translate("SaveFailureQuestion", "Keep playing"),
                                       QMessageBox::RejectRole);
    box->setDefaultButton(retry);
    // Escape counts as staying, so dismissing the box does not throw the table away.
    box->setEscapeButton(stay);
    box->exec();
    if (box->clickedButton() == quit)
        return SaveFailureChoice::QuitWithoutSaving;
    if (box->clickedButton() == retry)
        return SaveFailureChoice::Retry;
    // Also the answer when neither of the other buttons was clicked: leaving without saving takes
    // an explicit choice.
    return SaveFailureChoice::StayOpen;
}

void reportFailedSave(const std::exception &error)
{
    QString line = QApplication::applicationName() + QStringLiteral(": ") + explanation() + u' '
        + QString::fromUtf8(error.what());
    const QString detail = errorDetail(error);
    if (!detail.isEmpty())
        line += QStringLiteral(" (") + detail + u')';
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
}
