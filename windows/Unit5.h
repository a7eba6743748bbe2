#pragma once

#include <QWidget>

class ClickableLabel;
class QPlainTextEdit;
class SpokenNote;

// The rules: a borderless pale-green card; a click anywhere on it puts it away.
class TForm5 : public QWidget
{
    Q_OBJECT

public:
    TForm5();

    ClickableLabel *Label1 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;

    void FormClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    SpokenNote *m_note = nullptr;   // reads the card line by line to a screen-reader player
    int m_readerLine = -1;          // the line of the card last read, -1 before the first
};
