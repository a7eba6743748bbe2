#include "SaveFailureQuestion.h"

#include "ErrorBox.h"

#include <QApplication>
#include <QPushButton>

SaveFailureChoice askAfterFailedSave(const std::exception &error)
{
    const QString message = QString::fromUtf8(error.what());
    const QString detail = errorDetail(error);
    if (PlatformObserver *observer = platformObserver())
        return observer->saveFailed(message, detail);

    QString explanation = QApplication::translate("SaveFailureQuestion", "The high scores could not be saved.");
    if (!detail.isEmpty())
        explanation += u'\n' + detail;
    QScopedPointer<QMessageBox> box(makeMessageBox(QMessageBox::Warning, message, explanation));
    QPushButton *retry = box->addButton(QMessageBox::Retry);
    QPushButton *quit = box->addButton(QApplication::translate("SaveFailureQuestion", "Quit without saving"),
                                       QMessageBox::DestructiveRole);
    QPushButton *stay = box->addButton(QApplication::translate("SaveFailureQuestion", "Keep playing"),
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
