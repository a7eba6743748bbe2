#pragma once

#include <QString>

class QAccessibleInterface;

// What a screen reader says of a window as the window comes up, after its name and role: the
// window's description and the labels inside it that label nothing, joined as they are spoken.
// Read by the rules of the Orca that comes with the Qt in use, Orca 43 with Qt 6.4 (Debian 12) and
// Orca 48 with Qt 6.8 (Debian 13), as their sources have them; words said twice come twice.
QString wordsHeardWithWindow(QAccessibleInterface *window);
