/*
 * Draws a pixmap either stretched over the widget or at its own size from the top-left corner, and
 * reports a left click. The setters and the focus handlers ask for a repaint through update(), and
 * paintEvent() then reads the stored state. The focus frame needs both the keyboard focus and
 * m_focusFrameShown.
 */
#include "Picture.h"

#include <QMouseEvent>
#include <QPainter>

Picture::Picture(QWidget *parent)
    : QWidget(parent)
{
}

void Picture::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    if (!m_stretch)
        resize(m_picture.deviceIndependentSize().toSize());
    update();
}

void Picture::setStretch(bool stretch)
{
    m_stretch = stretch;
    update();
}

void Picture::setFocusFrameShown(bool shown)
{
    m_focusFrameShown = shown;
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

    if (hasFocus() && m_focusFrameShown) {
        enum : int { FocusFrameWidth = 3 };
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(255, 200, 40), FocusFrameWidth));
        painter.setBrush(Qt::NoBrush);
        // The pen straddles its path, so moving it in by 3 / 2.0 = 1.5 pixels keeps the whole
        // stroke inside the widget.
        const qreal inset = FocusFrameWidth / 2.0;
        painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 4, 4);
    }
}

void Picture::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    update();
}

void Picture::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}

void Picture::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}
