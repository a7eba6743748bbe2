#pragma once

#include "ErrorBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

// What the next modal box showed, for tests that let the real box come up.
struct ModalBoxAnswer
{
    QString title;
    QString text;
    QString informativeText;
    Qt::TextFormat format = Qt::AutoText;
    Qt::TextFormat informativeFormat = Qt::AutoText;
    QStringList buttons;
    QString detailedText;
    int width = 0;
    int height = 0;
};

// Answers the next modal box with the button of that text once it is up, and records what it showed.
inline void answerNextBox(ModalBoxAnswer *seen, const QString &buttonText)
{
    QTimer::singleShot(0, [seen, buttonText] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        seen->title = box->windowTitle();
        seen->text = box->text();
        seen->informativeText = box->informativeText();
        seen->format = box->textFormat();
        if (QLabel *label = detailLabel(box))
            seen->informativeFormat = label->textFormat();
        seen->detailedText = box->detailedText();
        seen->width = box->frameGeometry().width();
        seen->height = box->frameGeometry().height();
        QAbstractButton *answer = nullptr;
        for (QAbstractButton *button : box->buttons()) {
            seen->buttons << button->text().remove(u'&');
            if (seen->buttons.last() == buttonText)
                answer = button;
        }
        // Never leave the box up: a test waiting on it would hang.
        if (answer)
            answer->click();
        else
            box->done(QMessageBox::Cancel);
    });
}
