#pragma once

#include <QObject>

// Each key press counts once, with a screen reader running as without one. While a screen reader
// runs, the toolkit's accessibility bridge holds every key a window is given back until the screen
// reader has seen it, then sends it to the window again. Two things then go wrong:
// - The toolkit offers that second copy to the shortcuts once more, and the menu bar takes that
//   offer of Alt for a new press: a tap of Alt put the menu bar in keyboard mode and took it out
//   again some 100 ms later, or did nothing. Here the second offer is answered as the focus
//   widget's, so the key goes on to its widget as it did the first time.
// - A shortcut is never held back, only the keys around it: Alt+O opens its menu at once, and the
//   Alt pressed before the O reaches the menu afterwards, where an Alt press closes the menu. An
//   Alt press sent again after a shortcut taken with it is dropped: it has done its work.
class ShortcutOfferedOnce : public QObject
{
    Q_OBJECT

public:
    explicit ShortcutOfferedOnce(QObject *parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool deliverSentAgain(QObject *window, QEvent *event);

    bool m_keySentAgain = false;     // while a key sent again goes from its window to its widget
    bool m_altTakenByShortcut = false;   // a shortcut took the Alt last pressed, before it came again
};
