#include "MainWindowProtocol.h"

#include "Forms.h"
#include "look/WindowPlacement.h"
#include "Unit1.h"

namespace MainWindowProtocol {

QWidget *mainWindow()
{
    return Form1;
}

void lock()
{
    if (Form1)
        Form1->setEnabled(false);
}

void handBack(const QWidget *from, Restore restore)
{
    if (!Form1 || !from->isVisible())
        return;
    Form1->setEnabled(true);
    if (restore == Restore::FromMinimised) {
        const Qt::WindowStates away = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;
        Form1->setWindowState(Form1->windowState() & ~away);
    }
    WindowPlacement::bringToFront(Form1);
}

void bringBack(const QWidget *from)
{
    if (Form1 && from->isVisible())
        WindowPlacement::bringToFront(Form1);
}

} // namespace MainWindowProtocol
