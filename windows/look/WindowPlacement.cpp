#include "look/WindowPlacement.h"

#include "accessibility/PassingFocus.h"

#include <QEvent>
#include <QMargins>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace WindowPlacement {

namespace {

// None while the frame is unknown. Before the window manager has told the frame's extents, Qt
// measures the frame from the window it was put into, which KWin sizes only later: a frame
// smaller than the window is that guess, not a frame.
QMargins knownFrameMargins(const QWidget *window)
{
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    const QMargins margins { client.left() - frame.left(), client.top() - frame.top(),
                             frame.right() - client.right(), frame.bottom() - client.bottom() };
    const bool outside = margins.left() >= 0 && margins.top() >= 0 && margins.right() >= 0 && margins.bottom() >= 0;
    return outside ? margins : QMargins();
}

} // namespace

QMargins frameMargins(const QWidget *window, const QWidget *framed)
{
    if (window->windowFlags() & Qt::FramelessWindowHint)
        return {};
    const QMargins own = knownFrameMargins(window);
    if (!own.isNull() || !framed)
        return own;
    return knownFrameMargins(framed);
}

namespace {

// Gives the window its outer size: on its first showing with the frame frameMargins() expects,
// then, once the window manager has framed it, with its real frame, once.
class OuterSizeKeeper : public QObject
{
public:
    OuterSizeKeeper(QWidget *window, const QSize &outerSize, const QWidget *framed)
        : QObject(window), m_window(window), m_outerSize(outerSize), m_framed(framed)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (watched != m_window || (type != QEvent::Move && type != QEvent::Resize && type != QEvent::Show))
            return false;
        const QSize frameExtra = m_window->frameGeometry().size() - m_window->geometry().size();
        // A title bar alone (no side or bottom borders, as mutter and KWin's usual theme draw it)
        // is a frame too, though it adds no width.
        const bool framed = !frameExtra.isNull() && frameExtra.width() >= 0 && frameExtra.height() >= 0;
        if (framed) {
            const QPoint position = m_window->frameGeometry().topLeft();
            m_window->removeEventFilter(this);
            m_window->resize(m_outerSize - frameExtra);
            m_window->move(position);
            deleteLater();
        } else if (type == QEvent::Show && m_framed) {
            // Seen before the window's own showEvent, so it is centred at this size.
            m_window->resize(m_outerSize.shrunkBy(frameMargins(m_window, m_framed)));
        }
        return false;
    }

private:
    QWidget *m_window;
    QSize m_outerSize;
    QPointer<const QWidget> m_framed;
};

// Puts the centre right when the window manager's frame turns out other than the one the window
// was centred with: the first guess is the owner's frame (a fixed-size window has no resize border,
// for one), and the window manager may tell the real one only once the window is up.
class CentreKeeper : public QObject
{
public:
    explicit CentreKeeper(QWidget *window) : QObject(window), m_window(window)
    {
        setObjectName(QLatin1String(kName));
        window->installEventFilter(this);
    }

    static CentreKeeper *of(QWidget *window)
    {
        QObject *keeper = window->findChild<QObject *>(QLatin1String(kName), Qt::FindDirectChildrenOnly);
        return keeper ? dynamic_cast<CentreKeeper *>(keeper) : new CentreKeeper(window);
    }

    void centredWith(const QWidget *owner, const QMargins &frame)
    {
        m_owner = owner;
        m_frame = frame;
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        // The frame is often known only by the first paint or activation, with no move in between.
        const bool mayKnowFrame = type == QEvent::Move || type == QEvent::Resize || type == QEvent::Paint
                                  || type == QEvent::WindowActivate;
        if (watched == m_window && mayKnowFrame && m_owner && m_window->isVisible()) {
            const QMargins known = knownFrameMargins(m_window);
            if (!known.isNull() && known != m_frame)
                centreOn(m_window, m_owner);
        }
        return false;
    }

private:
    static constexpr char kName[] = "centreKeeper";
    QWidget *m_window;
    QPointer<const QWidget> m_owner;
    QMargins m_frame;
};

} // namespace

void setOuterGeometry(QWidget *window, const QPoint &position, const QSize &outerSize, const QWidget *framed)
{
    window->resize(outerSize);
    window->move(position);
    new OuterSizeKeeper(window, outerSize, framed);
}

void centreOn(QWidget *window, const QWidget *owner)
{
    const QMargins margins = frameMargins(window, owner);
    if (!(window->windowFlags() & Qt::FramelessWindowHint)) {
        CentreKeeper::of(window)->centredWith(owner, margins);
    }
    const QRect ownerFrame = owner->frameGeometry();
    QRect frame = QRect(window->geometry().topLeft(), window->size()).marginsAdded(margins);
    frame.moveCenter(ownerFrame.center());

    const QScreen *screen = owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect available = screen->availableGeometry();
        frame.moveLeft(qBound(available.left(), frame.left(), qMax(available.left(), available.right() - frame.width() + 1)));
        frame.moveTop(qBound(available.top(), frame.top(), qMax(available.top(), available.bottom() - frame.height() + 1)));
    }
    window->move(frame.topLeft());
    // A window that already has its native handle would otherwise be placed by its client area.
    if (QWindow *handle = window->windowHandle())
        handle->setFramePosition(frame.topLeft());
}

void bringToFront(QWidget *window)
{
    PassingFocus::windowAskedForward(window);
    window->show();
    window->raise();
    window->activateWindow();
}

void makeTransientFor(QWidget *window, QWidget *owner)
{
    window->winId();
    if (!owner) {
        if (window->windowHandle())
            window->windowHandle()->setTransientParent(nullptr);
        return;
    }
    owner->winId();
    if (window->windowHandle() && owner->windowHandle())
        window->windowHandle()->setTransientParent(owner->windowHandle());
}

} // namespace WindowPlacement
