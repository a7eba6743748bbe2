#include "Unit4.h"

#include "Assets.h"
#include "Picture.h"
#include "MainWindowProtocol.h"
#include "WindowPlacement.h"

#include <QCloseEvent>

namespace {
const QSize kClientSize { 670, 478 };
}

Tzastavka::Tzastavka()
{
    setObjectName(QStringLiteral("zastavka"));
    // A dialog-type window, so the window manager is told to keep it above the main window.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_QuitOnClose, false);
    setFixedSize(kClientSize);

    Image1 = new Picture(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setStretch(true);
    Image1->setGeometry(QRect(QPoint(0, 0), kClientSize));
    Image1->setPicture(Assets::picture(Assets::titlePicture));
    connect(Image1, &Picture::clicked, this, &Tzastavka::Image1Click);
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

void Tzastavka::showEvent(QShowEvent *event)
{
    WindowPlacement::makeTransientFor(this, MainWindowProtocol::mainWindow());
    WindowPlacement::centreOn(this, MainWindowProtocol::mainWindow());
    QWidget::showEvent(event);
}
