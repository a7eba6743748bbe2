#include "Unit4.h"

#include "Assets.h"
#include "Forms.h"
#include "Picture.h"
#include "Unit1.h"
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
    Image1->setPicture(Assets::titlePicture());
    connect(Image1, &Picture::clicked, this, &Tzastavka::Image1Click);
}

void Tzastavka::Image1Click()
{
    hide();
    Form1->setEnabled(true);
    Form1->setWindowState(Form1->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
    WindowPlacement::bringToFront(Form1);
}

// Any other way of closing (Alt+F4) lets the player in as well.
void Tzastavka::closeEvent(QCloseEvent *event)
{
    Form1->setEnabled(true);
    Form1->show();
    event->accept();
}

void Tzastavka::showEvent(QShowEvent *event)
{
    WindowPlacement::makeTransientFor(this, Form1);
    WindowPlacement::centreOn(this, Form1);
    QWidget::showEvent(event);
}
