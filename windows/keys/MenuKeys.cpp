/*
 * Opens the menus of a menu bar by two routes that meet in open(). Shortcuts made in the
 * constructor serve the window; key presses that reach the bar itself go through the event filter,
 * where menuOpenedBy() looks for a matching title.
 */
#include "keys/MenuKeys.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenuBar>
#include <QShortcut>

MenuKeys::MenuKeys(QMenuBar *bar) : QObject(bar), m_bar(bar)
{
    // Shortcuts of the window, so they do nothing while it is locked, like the menu itself.
    QWidget *window = bar->window();
    auto *firstMenu = new QShortcut(QKeySequence(Qt::Key_F10), window);
    connect(firstMenu, &QShortcut::activated, this, [this] {
        if (!m_bar->actions().isEmpty())
            open(m_bar->actions().constFirst());
    });
    // These shortcuts are made once, from the actions present now, so the bar must be filled
    // before this object is created.
    for (QAction *menu : bar->actions()) {
        const QString title = menu->text();
        if (title.isEmpty())
            continue;
        // Qt's codes for Latin letters are those of the capitals: a title starting with 'o' gives
        // 'O', 0x4F, which is Qt::Key_O.
        const QKeySequence key(QKeyCombination(Qt::AltModifier, Qt::Key(title.front().toUpper().unicode())));
        auto *shortcut = new QShortcut(key, window);
        connect(shortcut, &QShortcut::activated, this, [this, menu] { open(menu); });
    }
    // An open menu hands the keys it does not know to its menu bar.
    bar->installEventFilter(this);
}

QAction *MenuKeys::menuOpenedBy(const QKeyEvent *event) const
{
    if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier)
        return nullptr;
    // When two titles share a first letter, the earlier one wins.
    for (QAction *menu : m_bar->actions()) {
        const QString title = menu->text();
        if (!title.isEmpty() && title.front().toUpper().unicode() == event->key())
            return menu;
    }
    return nullptr;
}

bool MenuKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_bar || event->type() != QEvent::KeyPress)
        return false;
    QAction *menu = menuOpenedBy(static_cast<QKeyEvent *>(event));
    if (!menu)
        return false;
    open(menu);
    return true;
}

void MenuKeys::open(QAction *menu)
{
    if (m_bar->isEnabled())
        m_bar->setActiveAction(menu);
}
