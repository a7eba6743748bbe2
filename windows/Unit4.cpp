#include "Unit4.h"

#include "look/Assets.h"
#include "keys/ClickKeys.h"
#include "MainWindowProtocol.h"
#include "controls/Picture.h"
#include "SecondaryWindow.h"

#include <QCloseEvent>
#include <QKeyEvent>

namespace {
const QSize kClientSize { 670, 478 };
}

Tzastavka::Tzastavka()
{
    setObjectName(QStringLiteral("zastavka"));
    SecondaryWindow::setUp(this, Qt::FramelessWindowHint);
    setFixedSize(kClientSize);

    Image1 = new Picture(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setStretch(true);
    Image1->setGeometry(QRect(QPoint(0, 0), kClientSize));
    Image1->setPicture(Assets::titlePicture());
    connect(Image1, &Picture::clicked, this, &Tzastavka::Image1Click);

    // Without a mouse or without sight: the window has a title to announce, and the picture is a
    // button that takes the keyboard when the window comes up, the only way into the game.
    setWindowTitle(QStringLiteral("Kelvane"));
    Image1->setFocusPolicy(Qt::TabFocus);
    Image1->setFocusFrameAllowed(false);
    Image1->setAccessibleName(QStringLiteral("Title picture"));
    Image1->setAccessibleDescription(
        QStringLiteral("Press Enter, Space or Escape, or click the picture, to start playing."));
}

void Tzastavka::Image1Click()
{
    MainWindowProtocol::handBack(this, MainWindowProtocol::Restore::FromMinimised);
    hide();
}

// Any other way of closing (Alt+F4) lets the player in as well.
void Tzastavka::closeEvent(QCloseEvent *event)
{
    MainWindowProtocol::handBack(this);
    event->accept();
}

void Tzastavka::keyPressEvent(QKeyEvent *event)
{
    if (putsAwayLikeAClick(event))
        Image1Click();
    else
        QWidget::keyPressEvent(event);
}

// Shown, the title picture takes the keyboard at once, even where the desktop gives a new window
// no focus of its own: without it a keyboard player could not get past it.
void Tzastavka::setVisible(bool visible)
{
    QWidget::setVisible(visible);
    if (visible) {
        activateWindow();
        Image1->setFocus(Qt::ActiveWindowFocusReason);
    }
}
