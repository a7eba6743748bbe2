#pragma once

#include <QObject>

class QAction;
class QKeyEvent;
class QMenuBar;

// The menus from the keyboard without underlined letters in their titles: F10 opens the first
// menu, as desktops do, and Alt with a title's first letter opens that menu, from the window or
// from another open menu (Alt+O moves from File to Options).
class MenuKeys : public QObject
{
    Q_OBJECT

public:
    explicit MenuKeys(QMenuBar *bar);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAction *menuOpenedBy(const QKeyEvent *event) const;
    void open(QAction *menu);

    QMenuBar *m_bar;
};
