#pragma once

#include "keys/FocusFrame.h"

#include <QPixmap>
#include <QWidget>

// A picture control: shows its picture at its own size or stretched to the control, and reports clicks.
// It paints the picture as it is even when disabled: a disabled window must keep its look.
// When the keyboard brought the focus to it, it draws a frame, so a keyboard player sees where they are;
// focus that comes back with a window's activation draws none (keys/FocusFrame), so mouse players never see one.
class Picture : public QWidget
{
    Q_OBJECT

public:
    explicit Picture(QWidget *parent = nullptr);

    void setPicture(const QPixmap &picture);
    const QPixmap &picture() const { return m_picture; }

    // Off: the control takes the picture's size. On: the picture is drawn to the control's size.
    void setStretch(bool stretch);

    // The frame is up: the control has the focus and the keyboard put it there.
    bool showsFocusFrame() const { return hasFocus() && m_focusFrame.isUp() && m_focusFrameAllowed; }
    // Takes the focus, if needed, and puts the frame up.
    void showFocusFrame();
    // Takes the frame down; the focus stays.
    void dropFocusFrame();
    // On by default. Off for a picture that is its window's only control: the keyboard can be
    // nowhere else, and a frame would change the window's look.
    void setFocusFrameAllowed(bool allowed);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QPixmap m_picture;
    bool m_stretch = false;
    FocusFrame m_focusFrame { FocusFrame::WhenWindowReturns::Drop };
    bool m_focusFrameAllowed = true;
};
