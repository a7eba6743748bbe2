#pragma once

#include <QObject>

// Each key press is offered to the shortcuts and the menu bar once, with a screen reader running
// as without one. While a screen reader runs, the toolkit's accessibility bridge holds every key
// back from the window until the screen reader has seen it, then sends it to the window again; the
// toolkit offers that second copy to the shortcuts once more. The menu bar takes that offer of Alt
// for a new press: a tap of Alt put the menu bar in keyboard mode at once and took it out again
// some 100 ms later, giving the keyboard back to the board, or did nothing. Here the second offer
// is answered as the focus widget's, so the key goes on to its widget as it did the first time.
class ShortcutOfferedOnce : public QObject
{
    Q_OBJECT

public:
    explicit ShortcutOfferedOnce(QObject *parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_keySentAgain = false;
};
