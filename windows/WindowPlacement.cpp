/*
 * Places and sizes windows. setOuterGeometry() first applies the outer size as though there were
 * no frame, then leaves an OuterSizeKeeper listening to the window until a frame can be measured
 * and the size corrected. The other functions act at once and keep no state.
 */
#include "WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace WindowPlacement {

namespace {

// Waits for the window's first real frame, then shrinks the window so frame and all fit the outer size.
class OuterSizeKeeper : public QObject
{
public:
    OuterSizeKeeper(QWidget *window, const QSize &outerSize)
        : QObject(window), m_window(window), m_outerSize(outerSize)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (watched == m_window && (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show)) {
            const QSize frameExtra = m_window->frameGeometry().size() - m_window->geometry().size();
            // Without a measurable frame the keeper goes on waiting. With a frame adding 16 by 38,
            // an outer 400 by 300 leaves 384 by 262 inside.
            if (!frameExtra.isNull() && !frameExtra.isEmpty()) {
                const QPoint position = m_window->frameGeometry().topLeft();
                // Must come before resize() and move(): their events would otherwise re-enter this
                // filter.
                m_window->removeEventFilter(this);
                m_window->resize(m_outerSize - frameExtra);
                m_window->move(position);
                // Deferred, because the keeper is still running its own method.
                deleteLater();
            }
        }
        return false;
    }

private:
    QWidget *m_window;
    QSize m_outerSize;
};

} // namespace

void setOuterGeometry(QWidget *window, const QPoint &position, const QSize &outerSize)
{
    window->resize(outerSize);
    window->move(position);
    new OuterSizeKeeper(window, outerSize);
}

void centreOn(QWidget *window, const QWidget *owner)
{
    const QRect ownerFrame = owner->frameGeometry();
    QRect frame = window->frameGeometry();
    frame.moveCenter(ownerFrame.center());

    const QScreen *screen = owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect available = screen->availableGeometry();
        // On a screen spanning 0 to 1919, a frame 400 wide may start at 1520 at most. qMax keeps
        // the bounds in order for a frame wider than the screen, which then starts at the left
        // edge.
        frame.moveLeft(qBound(available.left(), frame.left(), qMax(available.left(), available.right() - frame.width() + 1)));
        frame.moveTop(qBound(available.top(), frame.top(), qMax(available.top(), available.bottom() - frame.height() + 1)));
    }
    window->move(frame.topLeft());
}

void bringToFront(QWidget *window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

void makeTransientFor(QWidget *window, QWidget *owner)
{
    // winId() forces the native window into being; until then windowHandle() may be null.
    window->winId();
    owner->winId();
    if (window->windowHandle() && owner->windowHandle())
        window->windowHandle()->setTransientParent(owner->windowHandle());
}

} // namespace WindowPlacement
