/*
 * The constructor builds the labels and links but leaves the fonts and the portrait until the
 * first showEvent, when layOutOnFirstShow() loads them and sizes the labels. A click on either
 * link goes through openLink(), which puts up the address if nothing opens it.
 */
#pragma once

#include <QFont>
#include <QList>
#include <QPair>
#include <QWidget>

class ClickableLabel;
class Picture;
class QFrame;
class QLabel;

// The about window: name, version, credits and the two links.
class TForm3 : public QWidget
{
    Q_OBJECT

public:
    TForm3();

    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    Picture *Image1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label5 = nullptr;
    ClickableLabel *Label1 = nullptr;
    QFrame *Bevel1 = nullptr;
    QLabel *Label6 = nullptr;
    QLabel *Label7 = nullptr;
    QLabel *Label8 = nullptr;
    ClickableLabel *Label9 = nullptr;

    void Label1Click();
    void Label9Click();

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void layOutOnFirstShow();
    void openLink(const QString &link, const QString &address);

    bool m_laidOut = false;
    // Filled by addLabel() and emptied at the first show; a label added later would never get its
    // font.
    QList<QPair<QLabel *, QFont>> m_labelFonts;

    template<typename LabelType = QLabel>
    LabelType *addLabel(const char *name, const QString &text, const QPoint &position, const QFont &font,
                        const QColor &colour = QColor());
};
