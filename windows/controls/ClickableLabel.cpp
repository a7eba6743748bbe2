#include "controls/ClickableLabel.h"

#include "accessibility/AccessibleRebuild.h"
#include "keys/ClickKeys.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

void ClickableLabel::setLinkTarget(const QString &target)
{
    m_linkTarget = target;
    // Strong, not Tab only: a click moves the focus too, so no frame is left on another link.
    setFocusPolicy(isLink() ? Qt::StrongFocus : Qt::NoFocus);
    rebuildAccessibleInterface(this);
}

void ClickableLabel::mousePressEvent(QMouseEvent *event)
{
    m_focusFrame.drop();
    update();
    QLabel::mousePressEvent(event);
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void ClickableLabel::keyPressEvent(QKeyEvent *event)
{
    if (!isLink() || !pressesLikeAClick(event)) {
        QLabel::keyPressEvent(event);
        return;
    }
    // A key held down opens the link once, not once per repeat.
    if (!event->isAutoRepeat())
        emit clicked();
}

void ClickableLabel::focusInEvent(QFocusEvent *event)
{
    m_focusFrame.focusIn(event->reason());
    QLabel::focusInEvent(event);
    update();
}

void ClickableLabel::focusOutEvent(QFocusEvent *event)
{
    m_focusFrame.focusOut(event->reason());
    QLabel::focusOutEvent(event);
    update();
}

// A window shown again starts without a frame, however it was left.
void ClickableLabel::hideEvent(QHideEvent *event)
{
    m_focusFrame.drop();
    QLabel::hideEvent(event);
}

void ClickableLabel::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    if (!hasFocus() || !m_focusFrame.isUp())
        return;
    QStylePainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.backgroundColor = palette().color(backgroundRole());
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
}
