#pragma once

class QMenuBar;

// Draws the menu bar's current title highlighted while the bar has the keyboard (after Alt alone),
// as it is drawn while its menu is open. The toolkit's own look marks it only then, and a keyboard
// player could not see which title Enter or Down would open. Otherwise the bar looks as before.
void highlightTitleForKeyboard(QMenuBar *bar);
