#include "Unit5.h"

#include "keys/ClickKeys.h"
#include "controls/ClickableLabel.h"
#include "look/Look.h"
#include "MainWindowProtocol.h"
#include "accessibility/SpokenNote.h"
#include "accessibility/TextCardAccessible.h"
#include "SecondaryWindow.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>

namespace {

const QSize kClientSize { 321, 305 };
const QRect kLabelGeometry { 104, 0, 77, 31 };
const QRect kMemoGeometry { 0, 48, 321, 257 };
enum : int { LabelFontPixels = 19, MemoFontPixels = 16 };

// Spaces included: they centre the lines on the card.
const QStringList kRulesLines {
    QStringLiteral("            Rules are very simple:"),
    QStringLiteral(" Click on a square. This square, top "),
    QStringLiteral("    square, left square, right square, "),
    QStringLiteral("         down square will change."),
    QString(),
    QString(),
    QStringLiteral("   You need to fill ALL the squares "),
    QStringLiteral("                     with balls."),
};

// The lines with words on them, as a reader walks the card line by line.
QStringList readerLines()
{
    QStringList lines;
    for (const QString &line : kRulesLines) {
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    }
    return lines;
}

} // namespace

TForm5::TForm5()
{
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("RULES"));
    SecondaryWindow::setUp(this, Qt::FramelessWindowHint);
    setFixedSize(kClientSize);
    Look::setBackground(this, Look::moneyGreen);
    setCursor(Qt::PointingHandCursor);

    Label1 = new ClickableLabel(QStringLiteral("RULES :"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(kLabelGeometry);
    Label1->setFont(Look::font(Look::handwriting, LabelFontPixels));
    Label1->setCursor(Qt::PointingHandCursor);
    connect(Label1, &ClickableLabel::clicked, this, &TForm5::FormClick);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(kMemoGeometry);
    Memo1->setPlainText(kRulesLines.join(u'\n'));
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Memo1->setLineWidth(1);
    Memo1->setTextInteractionFlags(Qt::NoTextInteraction);
    Memo1->setFocusPolicy(Qt::NoFocus);
    Look::setBackground(Memo1, Look::moneyGreen);
    Look::setBackground(Memo1->viewport(), Look::moneyGreen);
    Memo1->setCursor(Qt::PointingHandCursor);
    Memo1->viewport()->setCursor(Qt::PointingHandCursor);
    // The text area swallows mouse events; a click on it must still put the card away.
    Memo1->viewport()->installEventFilter(this);
    Memo1->installEventFilter(this);

    // Read aloud, the card is a dialog with one paragraph, not a text field to walk: a screen reader
    // reads it as the card's text as the card comes up, for it labels nothing (its two-word caption
    // is left out). The arrows then read it again line by line.
    readAsOneText(Memo1);
    m_note = new SpokenNote(this);
}

void TForm5::FormClick()
{
    MainWindowProtocol::bringBack(this);
    hide();
}

bool TForm5::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton
        && (watched == Memo1 || watched == Memo1->viewport())) {
        FormClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TForm5::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (putsAwayLikeAClick(event)) {
        FormClick();
    } else if (key == Qt::Key_Down || key == Qt::Key_Up) {
        const QStringList lines = readerLines();
        m_readerLine = qBound(0, key == Qt::Key_Down ? m_readerLine + 1 : m_readerLine - 1, int(lines.size()) - 1);
        m_note->say(lines.at(m_readerLine));
    } else {
        QWidget::keyPressEvent(event);
    }
}

void TForm5::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        FormClick();
}

void TForm5::showEvent(QShowEvent *event)
{
    // The text's bold handwriting face is loaded when the card is first wanted: loading it at start
    // cost more than the rest of the card.
    if (!Memo1->testAttribute(Qt::WA_SetFont))
        Memo1->setFont(Look::font(Look::handwriting, MemoFontPixels, true));
    m_readerLine = -1;
    QWidget::showEvent(event);
}
