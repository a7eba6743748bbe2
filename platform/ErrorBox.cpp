#include "ErrorBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

QMessageBox *makeBox(QMessageBox::Icon icon, const QString &message)
{
    auto *box = new QMessageBox(icon, QApplication::applicationName(), message);
    // The message may quote text from a damaged file: never interpret it as markup.
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose, false);
    return box;
}

} // namespace

void showErrorMessage(const QString &message)
{
    if (PlatformObserver *observer = platformObserver()) {
        observer->errorShown(message);
        return;
    }
    QScopedPointer<QMessageBox> box(makeBox(QMessageBox::Critical, message));
    box->setStandardButtons(QMessageBox::Ok);
    box->exec();
}

void showException(const std::exception &error)
{
    showErrorMessage(QString::fromUtf8(error.what()));
}

void runGuarded(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const std::exception &error) {
        showException(error);
    }
}

SaveFailureChoice askAfterFailedSave(const QString &message)
{
    if (PlatformObserver *observer = platformObserver())
        return observer->saveFailed(message);

    QScopedPointer<QMessageBox> box(makeBox(QMessageBox::Warning, message));
    box->setInformativeText(QApplication::translate("ErrorBox", "The high scores could not be saved."));
    QPushButton *retry = box->addButton(QMessageBox::Retry);
    QPushButton *quit = box->addButton(QApplication::translate("ErrorBox", "Quit without saving"),
                                       QMessageBox::DestructiveRole);
    QPushButton *stay = box->addButton(QApplication::translate("ErrorBox", "Keep playing"),
                                       QMessageBox::RejectRole);
    box->setDefaultButton(retry);
    box->setEscapeButton(stay);
    box->exec();
    if (box->clickedButton() == quit)
        return SaveFailureChoice::QuitWithoutSaving;
    if (box->clickedButton() == retry)
        return SaveFailureChoice::Retry;
    return SaveFailureChoice::StayOpen;
}
