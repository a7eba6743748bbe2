#include "accessibility/DialogWords.h"

DialogWords::DialogWords(QWidget *parent)
    : QLabel(parent)
{
    setObjectName(QStringLiteral("DialogWords"));
    setTextFormat(Qt::PlainText);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Shown, for a screen reader reads only what shows, yet of no size: nothing to see.
    setGeometry(0, 0, 0, 0);
}
