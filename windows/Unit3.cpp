#include "Unit3.h"

#include "look/Assets.h"
#include "controls/ClickableLabel.h"
#include "look/Look.h"
#include "controls/Picture.h"
#include "ErrorBox.h"
#include "ShellExecute.h"
#include "MainWindowProtocol.h"
#include "SecondaryWindow.h"
#include "keys/ClickKeys.h"
#include "accessibility/PassingFocus.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QFrame>

namespace {

const QSize kClientSize { 399, 259 };
const QString kEmailAddress = QStringLiteral("kelvane@example.org");
const QString kHomePage = QStringLiteral("www.example.org/kelvane");

QString emailLink()
{
    return QStringLiteral("mailto:") + kEmailAddress;
}

QString homePageLink()
{
    return QStringLiteral("http://") + kHomePage;
}

} // namespace

template<typename LabelType>
LabelType *TForm3::addLabel(const char *name, const QString &text, const QPoint &position, const QFont &font,
                            const QColor &colour)
{
    auto *label = new LabelType(text, this);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    // The face is set when the window is first shown: set now, the toolkit would load every face
    // of the window at start-up, for a window most players never open.
    m_labelFonts.append({ label, font });
    if (colour.isValid())
        Look::setTextColour(label, colour);
    label->move(position);
    return label;
}

TForm3::TForm3()
{
    using Look::font;
    const QString &hand = Look::handwriting;
    const QString &sans = Look::sansSerif;
    enum : int { TitlePixels = 24, TextPixels = 13, SmallPixels = 11 };

    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("About The Kelvane"));
    // Its first link takes the keyboard as it comes up.
    PassingFocus::passReportsWhileForward(this);
    SecondaryWindow::setUp(this, Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                                     | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(kClientSize);
    Look::setBackground(this, Look::moneyGreen);

    Label3 = addLabel("Label3", QStringLiteral("Kelvane"), { 88, 24 }, font(hand, TitlePixels, true), Look::green);
    Label4 = addLabel("Label4", QStringLiteral("Version  2.0"), { 144, 64 }, font(hand, TextPixels));

    Image1 = new Picture(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->move(224, 0);
    Image1->setToolTip(QStringLiteral("The author of Kelvane"));

    Label2 = addLabel("Label2", QStringLiteral("Idea, pictures and program by the Kelvane author"), { 80, 144 },
                      font(hand, TextPixels));
    Label5 = addLabel("Label5", QStringLiteral("E-MAIL :"), { 80, 176 },
                      font(sans, Look::DefaultFontPixels, true), Look::red);
    Label1 = addLabel<ClickableLabel>("Label1", kEmailAddress, { 144, 176 },
                                      font(sans, Look::DefaultFontPixels, true, true), Look::blue);
    Label1->setCursor(Qt::PointingHandCursor);
    connect(Label1, &ClickableLabel::clicked, this, &TForm3::Label1Click);

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameStyle(QFrame::HLine | QFrame::Plain);
    Bevel1->setGeometry(8, 192, 385, 1);
    QPalette rule = Bevel1->palette();
    rule.setColor(QPalette::WindowText, Look::moneyGreen.darker(160));
    Bevel1->setPalette(rule);

    Label6 = addLabel("Label6", QStringLiteral("Thanks for help in creating this program :"), { 80, 200 },
                      font(sans, Look::DefaultFontPixels), Look::navy);
    Label7 = addLabel("Label7", QStringLiteral("every player who sent a puzzle"), { 232, 216 },
                      font(hand, SmallPixels));
    Label8 = addLabel("Label8", QStringLiteral("Ofiicial page of the game : "), { 8, 238 },
                      font(hand, SmallPixels, true));
    Label9 = addLabel<ClickableLabel>("Label9", kHomePage, { 176, 238 },
                                      font(sans, Look::DefaultFontPixels, true, true), Look::blue);
    Label9->setCursor(Qt::PointingHandCursor);
    connect(Label9, &ClickableLabel::clicked, this, &TForm3::Label9Click);

    // The two links work from the keyboard and tell a screen reader where they lead and, through
    // their captions, what they are.
    Label1->setLinkTarget(emailLink());
    Label9->setLinkTarget(homePageLink());
    Label5->setBuddy(Label1);
    Label8->setBuddy(Label9);
}

// A link nothing could open still leaves the player its address, to write to or type elsewhere.
void TForm3::openLink(const QString &link, const QString &address)
{
    if (!ShellExecuteA(link))
        showErrorMessage(tr("No program could open the link."), address);
}

void TForm3::Label1Click()
{
    openLink(emailLink(), Label1->text());
}

void TForm3::Label9Click()
{
    openLink(homePageLink(), Label9->text());
}

void TForm3::closeEvent(QCloseEvent *event)
{
    MainWindowProtocol::bringBack(this);
    event->accept();
}

// The window is created at start but seen later, if at all: its fonts and its portrait are only
// loaded when it is first shown, so they cost the start-up nothing.
void TForm3::layOutOnFirstShow()
{
    if (m_laidOut)
        return;
    m_laidOut = true;
    for (const auto &[label, font] : std::as_const(m_labelFonts))
        label->setFont(font);
    m_labelFonts.clear();
    for (QLabel *label : findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
        label->adjustSize();
    Image1->setPicture(Assets::picture(Assets::portrait));
}

bool TForm3::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    // The keyboard comes to the first link as the window comes up, the screen reader's focus going
    // from the menu to the main window to this one to the link within a few milliseconds; a reader
    // that takes so quick a run for noise drops the link. Once the activation is done it is told
    // again (a reader already on the link keeps quiet).
    if (event->type() == QEvent::WindowActivate)
        QMetaObject::invokeMethod(this, [this] {
            QWidget *focused = focusWidget();
            if (QAccessible::isActive() && (focused == Label1 || focused == Label9)) {
                QAccessibleEvent moved(focused, QAccessible::Focus);
                QAccessible::updateAccessibility(&moved);
            }
        }, Qt::QueuedConnection);
    return handled;
}

void TForm3::showEvent(QShowEvent *event)
{
    layOutOnFirstShow();
    QWidget::showEvent(event);
}

// Escape goes the way of the close button, as in the rules window and the table.
void TForm3::keyPressEvent(QKeyEvent *event)
{
    if (closesLikeEscape(event))
        close();
    else
        QWidget::keyPressEvent(event);
}
