#pragma once

#include "keys/FocusFrame.h"

#include <QLabel>

// A text label that reports a left click, as the links and the rules caption need.
// Given a link target it is a link for the keyboard too: Tab reaches it, Enter or Space opens it
// as a click does, and assistive technology sees a link to that target.
class ClickableLabel : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;

    void setLinkTarget(const QString &target);
    QString linkTarget() const { return m_linkTarget; }
    bool isLink() const { return !m_linkTarget.isEmpty(); }

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_linkTarget;
    // The focus frame is for a player who moves with the keyboard; a mouse player sees none.
    FocusFrame m_focusFrame { FocusFrame::WhenWindowReturns::Keep };
};
