/*
 * Paints a pixmap and, over it, a rounded focus frame while showsFocusFrame() holds. Focus events
 * and showFocusFrame() change the shared m_focusFrame and lead to a repaint, where paintEvent()
 * reads the result. A null picture paints nothing, not even the frame.
 */
#include "controls/Picture.h"

#include <QMouseEvent>
#include <QPainter>

Picture::Picture(QWidget *parent)
    : QWidget(parent)
{
}

void Picture::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    // In logical pixels: an 80-pixel-wide pixmap of device pixel ratio 2 gives a width of 40.
    if (!m_stretch)
        resize(m_picture.deviceIndependentSize().toSize());
    update();
}

void Picture::setStretch(bool stretch)
{
    m_stretch = stretch;
    update();
}

void Picture::setFocusFrameAllowed(bool allowed)
{
    m_focusFrameAllowed = allowed;
    update();
}

void Picture::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    if (m_stretch)
        painter.drawPixmap(rect(), m_picture);
    else
        painter.drawPixmap(0, 0, m_picture);

    if (showsFocusFrame()) {
        enum : int { FocusFrameWidth = 3 };
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(255, 200, 40), FocusFrameWidth));
        painter.setBrush(Qt::NoBrush);
        // A pen is centred on its path, so half its width, 1.5, keeps the stroke inside the
        // control.
        const qreal inset = FocusFrameWidth / 2.0;
        painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 4, 4);
    }
}

void Picture::showFocusFrame()
{
    m_focusFrame.raise();
    // The Tab reason matters: focusInEvent() passes it on, and Qt::OtherFocusReason would take the
    // frame down again.
    if (hasFocus())
        update();
    else
        setFocus(Qt::TabFocusReason);
}

void Picture::dropFocusFrame()
{
    if (!m_focusFrame.isUp())
        return;
    m_focusFrame.drop();
    update();
}

void Picture::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    m_focusFrame.focusIn(event->reason());
    update();
}

void Picture::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    m_focusFrame.focusOut(event->reason());
    update();
}

void Picture::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}
